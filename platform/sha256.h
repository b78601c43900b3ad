// SHA-256 through the system: CNG (bcrypt.dll, a system DLL) on Windows, OpenSSL's libcrypto on POSIX.
// Kept apart from os.h so that only the programs that show digests link a crypto library.
#pragma once

#include <string>

// The digest as 64 lower-case hexadecimal digits, as sha256sum prints it; empty if the system fails.
std::string sha256_hex(const std::string& bytes);

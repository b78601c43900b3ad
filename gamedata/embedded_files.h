// Writing out a file the running program embeds (see embedded_file_ids.h for the ids).
#pragma once

#include "gamedata/embedded_file_ids.h"

#include <string>

// Writes the embedded file id to full_path, replacing whatever file is there, read-only included.
// False, with nothing changed, when the id is unknown or the file cannot be written.
bool write_embedded_file(int id, const std::string& full_path);

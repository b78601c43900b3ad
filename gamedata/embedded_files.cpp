/*
 * Reads the embedded file, clears read-only on the target, then replaces it.
 */
#include "gamedata/embedded_files.h"

#include "platform/os.h"

bool write_embedded_file(int id, const std::string& full_path)
{
    std::string bytes;
    if (!read_embedded_file(id, bytes)) return false;
    make_writable(full_path);
    return replace_file(full_path, bytes);
}

/*
 * Words a FileError for the player and builds the one-sentence message that names the failed file.
 * Each fault with known words maps to a fixed phrase.
 */
#include "gamedata/file_failure.h"

std::string file_fault_reason(const FileError& error)
{
    switch (error.fault) {
    case FileFault::read_only: return "it is read-only";
    case FileFault::hidden_or_system: return "it is hidden or a system file";
    case FileFault::in_use: return "it is in use by another program";
    case FileFault::access_denied: return "access is denied";
    case FileFault::disk_full: return "the disk is full";
    case FileFault::directory_in_place: return "a directory is in its place";
    case FileFault::path_too_long: return "its path is longer than 259 characters";
    case FileFault::out_of_memory: return "there is not enough memory";
    case FileFault::not_recognised: return "its format is not recognised";
    case FileFault::foreign_archive: return "it is not a game archive this program can read";
    case FileFault::damaged: return "it is damaged";
    case FileFault::missing: return "it, or a folder on its way, is missing";
    case FileFault::exists: return "another file is in its place";
    default: break;
    }
    // Faults without words fall through to here and show the system's code: code 5 gives "the
    // system refused it, error 5".
    if (error.code == 0) return "the system gave no reason";
    return "the system refused it, error " + std::to_string(error.code);
}

std::string could_not_be(const char* verb, const FileFailure& failure)
{
    // A reading failure always says "read", whatever verb the caller passes.
    if (failure.reading) verb = "read";
    return "'" + failure.path + "' could not be " + verb + " (" + file_fault_reason(failure.error) + ").";
}

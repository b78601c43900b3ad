// The item file (.item): a FoodItem kept as text between runs of the editor and fed to the command
// line tool. The format is described, with an example, at the top of item_file.cpp.
#pragma once

#include "model/food_item.h"

#include <optional>
#include <string>

// Why a text could not be read as an item, and on which line (counted from 1).
struct ItemFileError {
    size_t line = 0;
    std::string reason;
};

// Why item cannot be written as an item file that reads back unchanged (a line break other than the
// description's CR LF, a field over its limit, a property line the reader would take for something
// else); nothing when it can.
std::optional<std::string> item_file_refusal(const FoodItem& item);

// The file's bytes: CR LF line ends, both sections, the last line ended too. Only for an item that
// item_file_refusal accepts.
std::string item_file_text(const FoodItem& item);

// Reads the file's bytes into item. On a fault, false with error naming the line; item is left alone.
bool parse_item_file(const std::string& text, FoodItem& item, ItemFileError& error);

// The two ends of the file system: read and parse, or check and write atomically. On a fault the
// message names the file and, where there is one, the line. With from_utf8, a file a UTF-8 editor
// wrote (is_utf8_text) is read in windows-1251, the code page of the game's texts; a character that
// code page lacks is a fault of its line.
bool load_item_file(const std::string& path, FoodItem& item, std::string& message, bool from_utf8 = false);
bool save_item_file(const std::string& path, const FoodItem& item, std::string& message);

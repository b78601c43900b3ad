// Taking one recorded item out of a game again: pure, from the bytes of the files as they are now to
// the bytes they must have afterwards, or a refusal when something the item added is no longer there
// as it was written.
#pragma once

#include "gamedata/item_record.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

// A file's bytes by game-relative path; nothing for a file that is missing (or is to be deleted).
using FileContents = std::map<std::string, std::optional<std::string>>;

struct RemovalChange {
    std::string relative_path;
    std::optional<std::string> bytes;  // new content; nothing: delete the file
};

struct RemovalPlan {
    std::vector<RemovalChange> changes;  // every file to write or delete, all in one commit
    std::string changed_file;         // refusal: the first file changed since; empty when the plan holds
};

// Where "CR LF + line" stands as a whole line within the list that header opens (any occurrence of
// the header), as a trader line was inserted; npos when it does not.
size_t trader_line_position(const std::string& text, const std::string& list, const std::string& line);

// Every file plan_item_removal looks at: items.ltx, the string table, each trade file once, each
// attachment target and the kept bytes of each file an attachment replaced.
std::vector<std::string> files_read_by_removal(const ItemRecord& record, const std::string& record_path);

// The changes that take out exactly what the record says the item added: its items.ltx block, its
// string table entry (putting back what followed the closing tag when nothing follows it now), each
// trader line, each attachment (deleted, or its kept previous bytes put back), and the record with
// its kept bytes. Checked in that order; the first file where the item's part is not found as
// written, or whose attachment bytes differ from the record, refuses the whole removal. current must
// hold every file of files_read_by_removal. An icon merged into the sheet is taken out of it
// (unmerge_icon), keeping the pixels of other_icons (the cells of the other items merged into it);
// the sheet goes when it is then the archive's sheet again. It may have changed since outside the
// item's units; a sheet no longer of the layout merged into refuses.
RemovalPlan plan_item_removal(const ItemRecord& record, const std::string& record_path, const FileContents& current,
                              const std::vector<IconCells>& other_icons = {});

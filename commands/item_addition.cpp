/*
 * Plans one item's addition or replacement into a single commit. It takes a store snapshot first,
 * then the entries in the configuration files already read, then the changed files and any
 * attachments, and last the record with the store.
 */
#include "commands/item_addition.h"

#include "package/attachments.h"

std::optional<FileFailure> plan_item_addition(FilePlan& plan, const GameDirectory& game_directory,
                                              std::vector<ConfigurationFile>& files, const ItemAddition& addition)
{
    // Taken before any entry changes, so changed_unkept_files can compare the files against it
    // afterwards.
    const StoreBefore before = store_before_item(game_directory, files);
    ItemRecord record = new_item_record(game_directory, addition.item, addition.how);
    // A replacement keeps, in its new record, the files the old item brought along.
    if (addition.replaces) record.attachments = addition.replaces->record.attachments;
    if (std::optional<FileFailure> failure =
            addition.replaces ? replace_item_entries(files, addition.item, addition.traders, addition.replaces->record, record)
                              : add_item_entries(files, addition.item, addition.traders, record))
        return failure;
    plan_changed_files(plan, files);
    std::vector<AttachmentFile> attachments;
    if (addition.attachments)
        if (std::optional<FileFailure> failure =
                plan_attachments(plan, game_directory, addition.item, *addition.attachments, attachments,
                                 addition.icon_merge))
            return failure;
    // The old record's path lets the new record take its place rather than stand beside it.
    return plan_item_store(plan, game_directory, std::move(record), attachments, changed_unkept_files(files, before),
                           addition.replaces ? &addition.replaces->relative_path : nullptr);
}

/*
 * Applies an ordered list of TextSplice edits to a text, either into one new string or as a
 * ByteSource. The ByteSource hands the unchanged stretches and the inserted texts to a writer in
 * order. for_each_piece does the walk for both.
 */
#include "gamedata/text_splices.h"

#include <utility>

// Gives each piece of the spliced text to take, in order; false as soon as take does.
template <typename Take>
static bool for_each_piece(std::string_view text, const std::vector<TextSplice>& splices, Take take)
{
    size_t from = 0;
    for (const TextSplice& splice : splices) {
        if (!take(text.substr(from, splice.at - from)) || !take(splice.inserted)) return false;
        from = splice.at + splice.replaced;
    }
    return take(text.substr(from));
}

std::string spliced_text(std::string_view text, const std::vector<TextSplice>& splices)
{
    std::string result;
    for_each_piece(text, splices, [&result](std::string_view piece) {
        result += piece;
        return true;
    });
    return result;
}

ByteSource spliced_source(std::string_view text, std::vector<TextSplice> splices)
{
    return [text, splices = std::move(splices)](const ByteSink& write, FileError&) {
        // Empty pieces are skipped rather than passed to write; a false from write stops the walk,
        // and the source reports failure.
        return for_each_piece(text, splices, [&write](std::string_view piece) { return piece.empty() || write(piece); });
    };
}

/*
 * Builds a GameFileReader whose two functions share one GameFiles view through a shared pointer,
 * so every copy of the reader uses the same archive index. Each lookup tries the loose file first
 * and the archives only after that. The first archive failure met is stored in the caller's
 * failure, and later ones leave it as it is.
 */
#include "gamedata/game_file_reader.h"

#include "gamedata/game_directory.h"
#include "gamedata/game_files.h"
#include "platform/os.h"

#include <memory>
#include <optional>

GameFileReader game_file_reader(const GameDirectory& game_directory, std::optional<FileFailure>& failure)
{
    auto view = std::make_shared<GameFiles>(open_game_files(game_directory));
    // A relative path too long for MAX_GAME_PATH maps to an empty string, which both functions
    // take as no loose file.
    auto loose_path = [game_directory](const std::string& relative_path) {
        return game_directory.file_within_limit(relative_path).value_or(std::string());
    };
    GameFileReader reader;
    reader.read = [loose_path, view, &failure](const std::string& relative_path, std::string& bytes) {
        std::string read;
        const std::string path = loose_path(relative_path);
        if (!path.empty() && read_file(path, read)) {
            // read_file leaves room to append to the file; the checker keeps hundreds of files whole,
            // so each is kept in a buffer of its own size.
            bytes.assign(read);
            return true;
        }
        std::optional<std::string> archived;
        if (std::optional<FileFailure> unreadable = read_game_file(*view, relative_path, archived)) {
            if (!failure) failure = unreadable;
            return false;
        }
        // With no failure and no bytes, the file is in neither place.
        if (!archived) return false;
        bytes = std::move(*archived);
        return true;
    };
    reader.exists = [loose_path, view, &failure](const std::string& relative_path) {
        const std::string path = loose_path(relative_path);
        // Anything at the loose path, even a directory, counts here.
        if (!path.empty() && path_exists(path)) return true;
        GameFileSource source;
        if (std::optional<FileFailure> unreadable = locate_game_file(*view, relative_path, source)) {
            if (!failure) failure = unreadable;
            return false;
        }
        return source.kind != GameFileSource::missing;
    };
    return reader;
}

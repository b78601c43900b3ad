// The installer's whole reading path on any package file: load and unscramble, every field, the item,
// each attachment, the description text, the model path checks, the item written again, and writing
// the attachments into a scratch game directory. The input is the package file as it lies on disk (scrambled).
#include "fuzz_support.h"

#include "model/item_text_rules.h"
#include "model/model_paths.h"
#include "package/attachments.h"
#include "package/package_format.h"

#include <filesystem>
#include <string_view>

static const AttachmentKind KINDS[] = {AttachmentKind::model, AttachmentKind::hud_model, AttachmentKind::icon_sheet};

// Independent of model_path_is_safe: false when \gamedata\meshes\<model> could name a file outside
// \gamedata\meshes as Windows or POSIX resolve it (a root, a drive or stream, or a component that
// Windows may read as the parent: two or more dots, blanks around them ignored).
static bool stays_in_meshes(std::string_view model)
{
    if (model.find(':') != std::string_view::npos) return false;
    if (!model.empty() && (model[0] == '\\' || model[0] == '/')) return false;
    int depth = 0;
    while (true) {
        size_t end = model.find_first_of("\\/");
        std::string_view component = model.substr(0, end);
        size_t dots = 0;
        bool only_dots_and_blanks = true;
        for (char c : component) {
            if (c == '.') ++dots;
            else if (c != ' ') only_dots_and_blanks = false;
        }
        if (only_dots_and_blanks && dots >= 2) --depth;
        else if (only_dots_and_blanks) {}  // "", "." and blanks stay where they are
        else ++depth;
        if (depth < 0) return false;
        if (end == std::string_view::npos) return true;
        model.remove_prefix(end + 1);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string file(reinterpret_cast<const char*>(data), size);
    const std::string& game = fuzz_game_directory();
    const std::string package_path = game + "/fuzz.zpk";
    write_whole_file(package_path, file);

    std::string package;
    bool loaded = load_package(package_path, package);
    FUZZ_CHECK(loaded == !file.empty());
    if (!loaded) return 0;
    FUZZ_CHECK(package.size() == file.size());
    for (size_t i = 0; i < size; ++i) FUZZ_CHECK((package[i] ^ file[i]) == static_cast<char>(size % 256));

    // The installer reads the file's bytes as they lie, unscrambling only what it takes.
    const PackageBytes stored = stored_package(file);
    for (size_t k = 1; k <= 16; ++k) {
        std::string field = package_field(package, k);
        FUZZ_CHECK(package_field(stored, k) == field);
        // 0x1B in a text field is read as 0xF2, the separator byte, which a field cannot hold as such.
        FUZZ_CHECK(field.find(SEPARATOR_STAND_IN) == std::string::npos && field.find('\0') == std::string::npos);
        FUZZ_CHECK(field.size() < package.size());
    }

    // The item never holds more than the record's limits.
    FoodItem item = package_item(package);
    FUZZ_CHECK(item.name.size() <= NAME_LIMIT && item.weight.size() <= WEIGHT_LIMIT &&
               item.cost.size() <= NUMBER_LIMIT && item.model.size() <= MODEL_LIMIT &&
               item.description.size() <= DESCRIPTION_LIMIT && item.grid_width.size() <= NUMBER_LIMIT &&
               item.grid_height.size() <= NUMBER_LIMIT && item.icon_x.size() <= NUMBER_LIMIT &&
               item.icon_y.size() <= NUMBER_LIMIT);
    size_t property_text = 0;
    for (const std::string& line : item.properties) {
        FUZZ_CHECK(line.size() <= PROPERTY_LINE_LIMIT && line != PROPERTIES_MARKER);
        property_text += line.size() + 1;
    }
    FUZZ_CHECK(property_text <= PROPERTY_TEXT_LIMIT);
    // Written again, the item reads back the same: every byte 0xF2 it holds travels as 0x1B.
    const FoodItem again = package_item(build_package(item, "", "", "", {}));
    FUZZ_CHECK(again.name == item.name && again.weight == item.weight && again.cost == item.cost &&
               again.model == item.model && again.description == item.description &&
               again.grid_width == item.grid_width && again.grid_height == item.grid_height &&
               again.icon_x == item.icon_x && again.icon_y == item.icon_y && again.properties == item.properties);

    bool carries_model = false;
    for (AttachmentKind kind : KINDS) {
        std::optional<std::string> attachment = extract_attachment(package, kind);
        FUZZ_CHECK(extract_attachment(stored, kind) == attachment);
        if (!attachment) continue;
        FUZZ_CHECK(attachment->size() < package.size());
        FUZZ_CHECK(package.find(*attachment) != std::string::npos);
        if (kind != AttachmentKind::icon_sheet) carries_model = true;
    }

    FUZZ_CHECK(package_description(package).size() <= 511);

    const FoundAttachments found = find_attachments(package);
    bool safe = package_attachments_are_safe(found, item);
    FUZZ_CHECK(safe == (!carries_model || model_path_is_safe(item.model)));
    // A package whose writes could leave the game directory is never written here: the run stops
    // first, so a hole in the check cannot write outside the scratch directory.
    if (model_path_is_safe(item.model)) FUZZ_CHECK(stays_in_meshes(item.model));
    // The installer checks the model path alone; the HUD model's path made from a valid one must be
    // valid too.
    std::optional<std::string> hud_model = hud_model_path(item.model);
    if (model_path_is_valid(item.model) && hud_model) FUZZ_CHECK(model_path_is_valid(*hud_model));
    if (!safe) return 0;
    FilePlan plan;
    std::vector<AttachmentFile> planned;
    if (!plan_attachments(plan, game, item, found, planned)) commit_plan(game, plan);
    FUZZ_CHECK(!temporary_file_left(game + "/gamedata/textures/ui"));
    FUZZ_CHECK(!temporary_file_left(game + "/gamedata"));
    std::filesystem::remove_all(game + "/gamedata/meshes");  // models named by earlier inputs would pile up
    return 0;
}

/*
 * Tests the attachment step of Install. Each test builds a package with build_package, scrambles
 * it to disk as Export would, loads it back, then runs plan_attachments and commit_plan into a
 * temporary game directory. The fixture gives each test an empty game folder, a downloads folder
 * and the three attachment byte strings. The checks cover which files land where and what each is
 * named. They also cover that a refusal while planning or committing leaves every target as it
 * was, the size and digest recorded for each written file, and when a model path is judged unsafe.
 */
#include "package/attachments.h"

#include "package/package_format.h"
#include "platform/os.h"
#include "test_support.h"

using namespace std::string_literals;

// The s suffix makes each literal a std::string with its full length, so the zero byte inside
// stays part of the value instead of ending it.
static const std::string MODEL = "OGF\0\xF2model\r\n"s;
static const std::string HUD_MODEL = "OGF\0hud\xF2"s;
static const std::string ICON_SHEET = "DDS \0\0\x01\xF2sheet"s;

static const char* const MODEL_FILE = "\\gamedata\\meshes\\weapons\\bred\\bred.ogf";
static const char* const HUD_MODEL_FILE = "\\gamedata\\meshes\\weapons\\bred\\bred_hud.ogf";
static const char* const ICON_SHEET_FILE = "\\gamedata\\textures\\ui\\ui_icon_equipment.dds";

// A valid food item whose model path is the only field the tests vary: that path decides the
// meshes folder and the file names of both model files.
static FoodItem bread(const std::string& model = "weapons\\bred\\bred.ogf")
{
    FoodItem item;
    item.name = "Bread";
    item.weight = "0.3";
    item.cost = "40";
    item.model = model;
    item.grid_width = "1";
    item.grid_height = "1";
    item.icon_x = "11";
    item.icon_y = "9";
    item.properties = {"eat_health = 0.05"};
    return item;
}

// A package file as Export leaves it; the scrambling is done here, apart from the code under test.
static std::string write_package(const TempDirectory& directory, const FoodItem& item,
                                 const PackageAttachments& attachments)
{
    std::string bytes = build_package(item, "me", "none", "bob", attachments);
    // Each byte is XORed with the package length modulo 256. XOR with the same key twice gives the
    // bytes back, so load_package has to undo this for any test below to see the item.
    const char key = static_cast<char>(bytes.size() % 256);
    for (char& c : bytes) c ^= key;
    directory.write("\\Bread.zpk", bytes);
    return directory.file("\\Bread.zpk");
}

// The attachments of the package at package_path alone, committed as Install commits them.
static std::optional<FileFailure> install_attachments(const std::string& game_directory, const FoodItem& item,
                                                      const std::string& package_path)
{
    std::string package;
    EXPECT_TRUE(load_package(package_path, package));
    FilePlan plan;
    std::vector<AttachmentFile> planned;
    // plan_attachments only adds writes to plan and fills planned. Nothing touches the disk until
    // commit_plan, so a failure found while planning returns with the game untouched.
    std::optional<FileFailure> failure = plan_attachments(plan, game_directory, item, find_attachments(package), planned);
    return failure ? failure : commit_plan(game_directory, plan);
}

class attachments_test : public testing::Test {
protected:
    TempDirectory game;
    TempDirectory downloads;
    // A null pointer in a PackageAttachments slot means the package carries no attachment of that
    // kind. The slots are model, HUD model and icon sheet, in that order.
    const PackageAttachments all{&MODEL, &HUD_MODEL, &ICON_SHEET};
};

TEST_F(attachments_test, model_pair_and_icon_sheet_replace_the_players_files)
{
    game.write(MODEL_FILE, "old model");
    game.write(ICON_SHEET_FILE, "old sheet");
    std::string package = write_package(downloads, bread(), all);

    // No FileFailure returned means every planned write was committed.
    EXPECT_FALSE(install_attachments(game.path(), bread(), package));
    EXPECT_EQ(game.read(MODEL_FILE), MODEL);
    EXPECT_EQ(game.read(HUD_MODEL_FILE), HUD_MODEL);
    EXPECT_EQ(game.read(ICON_SHEET_FILE), ICON_SHEET);
    // The listing holds just the two model files: the commit leaves no temporary file behind in
    // the target folder.
    EXPECT_EQ(game.listing("\\gamedata\\meshes\\weapons\\bred"), "bred.ogf bred_hud.ogf ");
    EXPECT_EQ(game.listing("\\gamedata\\textures\\ui"), "ui_icon_equipment.dds ");
}

TEST_F(attachments_test, model_of_any_size_is_written_with_the_digest_of_its_bytes)
{
    // Five mebibytes, 5 << 20 = 5,242,880 bytes, are filled with a changing pattern, so the size
    // and digest recorded for the committed file are checked against real content.
    std::string large(5 << 20, '\0');  // hashed beside its write, where a small one is not
    for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>((i * 2654435761u) >> 13);
    for (const std::string& model : {MODEL, large}) {
        SCOPED_TRACE(model.size());
        std::string package;
        ASSERT_TRUE(load_package(write_package(downloads, bread(), {&model, &HUD_MODEL, nullptr}), package));
        FilePlan plan;
        std::vector<AttachmentFile> planned;
        ASSERT_FALSE(plan_attachments(plan, game.path(), bread(), find_attachments(package), planned));
        ASSERT_FALSE(commit_plan(game.path(), plan));
        EXPECT_EQ(game.read(MODEL_FILE), model);
        // planned holds one entry per attachment in model, then HUD model order. written carries
        // the byte count and the SHA-256 hex digest of what was committed.
        ASSERT_EQ(planned.size(), 2u);  // the model, then the HUD model
        EXPECT_EQ(planned[0].written->size, model.size());
        EXPECT_EQ(planned[0].written->sha256, sha256_hex(model));
    }
}

TEST_F(attachments_test, missing_folders_are_made_so_the_model_the_item_names_is_there)
{
    game.make_directory("\\gamedata\\meshes");
    std::string package = write_package(downloads, bread(), all);

    EXPECT_FALSE(install_attachments(game.path(), bread(), package));
    EXPECT_EQ(game.read(MODEL_FILE), MODEL);
    EXPECT_EQ(game.read(HUD_MODEL_FILE), HUD_MODEL);
    EXPECT_EQ(game.read(ICON_SHEET_FILE), ICON_SHEET);
}

TEST_F(attachments_test, read_only_icon_sheet_stops_every_attachment)
{
    game.make_directory("\\gamedata\\meshes\\weapons\\bred");
    game.write(ICON_SHEET_FILE, "player's sheet");
    // The model folder is writable, yet its listing stays empty and the sheet keeps the player's
    // bytes: one target that cannot be written stops the whole plan.
    game.set_read_only(ICON_SHEET_FILE, true);
    std::string package = write_package(downloads, bread(), all);

    std::optional<FileFailure> failure = install_attachments(game.path(), bread(), package);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->path, game.file(ICON_SHEET_FILE));
    EXPECT_EQ(file_fault_reason(failure->error), "it is read-only");
    EXPECT_EQ(game.listing("\\gamedata\\meshes\\weapons\\bred"), "");
    EXPECT_EQ(game.read(ICON_SHEET_FILE), "player's sheet");
    EXPECT_EQ(game.listing("\\gamedata\\textures\\ui"), "ui_icon_equipment.dds ");
}

TEST_F(attachments_test, each_kind_is_installed_on_its_own)
{
    game.make_directory("\\gamedata\\meshes\\weapons\\bred");
    game.make_directory("\\gamedata\\textures\\ui");

    // Each kind is optional. The icon sheet alone writes no model file, and a later package with
    // only the two models adds them beside the sheet already there.
    std::string package = write_package(downloads, bread(), {nullptr, nullptr, &ICON_SHEET});
    EXPECT_FALSE(install_attachments(game.path(), bread(), package));
    EXPECT_EQ(game.listing("\\gamedata\\meshes\\weapons\\bred"), "");
    EXPECT_EQ(game.read(ICON_SHEET_FILE), ICON_SHEET);

    package = write_package(downloads, bread(), {&MODEL, &HUD_MODEL, nullptr});
    EXPECT_FALSE(install_attachments(game.path(), bread(), package));
    EXPECT_EQ(game.listing("\\gamedata\\meshes\\weapons\\bred"), "bred.ogf bred_hud.ogf ");
}

TEST_F(attachments_test, without_attachments_or_with_empty_ones_nothing_is_written)
{
    game.make_directory("\\gamedata\\meshes\\weapons\\bred");
    game.make_directory("\\gamedata\\textures\\ui");
    // An empty attachment counts as none: both the empty set and three empty strings leave both
    // target folders empty.
    const std::string empty;

    EXPECT_FALSE(install_attachments(game.path(), bread(), write_package(downloads, bread(), {})));
    EXPECT_FALSE(install_attachments(game.path(), bread(), write_package(downloads, bread(), {&empty, &empty, &empty})));
    EXPECT_EQ(game.listing("\\gamedata\\meshes\\weapons\\bred"), "");
    EXPECT_EQ(game.listing("\\gamedata\\textures\\ui"), "");
}

TEST_F(attachments_test, hud_model_follows_the_relative_model_path)
{
    struct {
        const char* name;
        const char* model;
        const char* directory;  // holds the model's directory under a game directory named my.ogf.game
        const char* expected_listing;
    } cases[] = {
        {"a .ogf in the game directory's name does not move the HUD target", "food\\pie.ogf",
         "\\my.ogf.game\\gamedata\\meshes\\food", "pie.ogf pie_hud.ogf "},
        {"a model without .ogf has no HUD target", "food\\pie.mdl", "\\my.ogf.game\\gamedata\\meshes\\food",
         "pie.mdl "},
    };
    // The game directory's own name holds .ogf, but the HUD name is taken from the relative model
    // path alone. So food\pie.ogf gives pie_hud.ogf, and food\pie.mdl gives no HUD file even
    // though the HUD bytes are carried.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        TempDirectory root;
        root.make_directory(row.directory);
        std::string package = write_package(downloads, bread(row.model), all);

        EXPECT_FALSE(install_attachments(root.file("\\my.ogf.game"), bread(row.model), package));
        EXPECT_EQ(root.listing(row.directory), row.expected_listing);
        // Nothing was written beside the game directory: the root still lists only my.ogf.game.
        EXPECT_EQ(root.listing(""), "my.ogf.game ");
    }
}

TEST_F(attachments_test, target_longer_than_259_characters_stops_every_attachment)
{
#ifdef _WIN32
    // On Windows the model's folder alone would already be too long to create, so the test cannot
    // set up its case there.
    GTEST_SKIP() << "the model's directory would itself be longer than Win32 file calls take";
#endif
    // The model path itself fits the record; with the game directory in front it does not.
    std::string directory = std::string(120, 'a') + "\\" + std::string(120, 'b');
    std::string model = directory + "\\pie.ogf";
    game.make_directory("\\gamedata\\meshes\\" + directory);
    game.make_directory("\\gamedata\\textures\\ui");
    ASSERT_GT(game.path().size() + std::string("\\gamedata\\meshes\\").size() + model.size(), MAX_GAME_PATH);
    std::string package = write_package(downloads, bread(model), all);

    std::optional<FileFailure> failure = install_attachments(game.path(), bread(model), package);
    ASSERT_TRUE(failure);
    // The path limit found on the model stops the icon sheet too: neither folder gets a file.
    EXPECT_EQ(file_fault_reason(failure->error), "its path is longer than 259 characters");
    EXPECT_EQ(game.listing("\\gamedata\\meshes\\" + directory), "");
    EXPECT_EQ(game.listing("\\gamedata\\textures\\ui"), "");
}

TEST_F(attachments_test, unsafe_model_path_is_found_only_when_a_model_is_carried)
{
    game.make_directory("\\gamedata\\meshes\\weapons\\bred");
    game.make_directory("\\gamedata\\textures\\ui");
    // Paths that climb with .., start at the root, name a drive or hold a stream colon; each one
    // makes a carried model unsafe.
    for (const char* model : {"..\\..\\evil.ogf", "weapons\\..\\..\\..\\evil.ogf", "\\evil.ogf", "C:\\evil.ogf",
                              "evil.ogf:stream"}) {
        SCOPED_TRACE(model);
        std::string package = write_package(downloads, bread(model), all);
        std::string loaded;
        ASSERT_TRUE(load_package(package, loaded));
        EXPECT_FALSE(package_attachments_are_safe(find_attachments(loaded), bread(model)));

        // Only the model path is at stake: an icon sheet alone installs whatever the model says.
        std::string icon_only = write_package(downloads, bread(model), {nullptr, nullptr, &ICON_SHEET});
        ASSERT_TRUE(load_package(icon_only, loaded));
        EXPECT_TRUE(package_attachments_are_safe(find_attachments(loaded), bread(model)));
    }
}

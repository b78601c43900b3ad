// The resources of both built programs, read from their .exe files without running them: every menu
// item's text and id and every dialog's control ids against the tables below (two commands that swap
// ids fail here), the application manifest and the version resource.
#include "ui_driver.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Windows-form paths of the two built programs, loaded by every test below.
const std::string EDITOR = windows_path(EDITOR_PROGRAM);
const std::string INSTALLER = windows_path(INSTALLER_PROGRAM);

// A program loaded for its resources only: nothing of it runs.
class ResourceModule {
public:
    // Loaded as a data file and image resource, the module is mapped only so its resources can be
    // read, and no code of it runs. A null handle means the file could not be loaded, which the
    // tests assert on.
    explicit ResourceModule(const std::string& path)
        : module_(LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE))
    {
    }
    ~ResourceModule()
    {
        if (module_ != nullptr) FreeLibrary(module_);
    }
    // Copying is forbidden, so each handle is freed by exactly one owner.
    ResourceModule(const ResourceModule&) = delete;
    ResourceModule& operator=(const ResourceModule&) = delete;

    HMODULE handle() const { return module_; }

    // The bytes of resource id of type; empty when there is none.
    std::string bytes(int id, const char* type) const
    {
        // A resource that is missing or cannot be locked gives an empty string, which the tests
        // treat as absent.
        HRSRC resource = FindResourceA(module_, MAKEINTRESOURCEA(id), type);
        if (resource == nullptr) return std::string();
        HGLOBAL loaded = LoadResource(module_, resource);
        const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
        if (data == nullptr) return std::string();
        // The size comes from SizeofResource. The bytes are copied out, so the string outlives the
        // module.
        return std::string(static_cast<const char*>(data), SizeofResource(module_, resource));
    }

private:
    HMODULE module_;
};

// One row of a flattened menu: the title of its popup and one item in it.
struct MenuEntry {
    std::string popup;
    std::string text;  // empty for a separator
    UINT id;           // 0 for a separator
    // Equality and the stream operator let gtest compare whole vectors of entries and print the
    // differing row.
    bool operator==(const MenuEntry& other) const
    {
        return popup == other.popup && text == other.text && id == other.id;
    }
};

std::ostream& operator<<(std::ostream& out, const MenuEntry& entry)
{
    return out << entry.popup << " > \"" << entry.text << "\" " << entry.id;
}

// The zeroed 128-byte buffer gives an empty string for an item without text, such as a separator.
// Longer texts are cut at the buffer's end.
std::string menu_text(HMENU menu, UINT position)
{
    char text[128] = {};
    GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
    return text;
}

// Every command of the menu bar, popup by popup, in their order.
std::vector<MenuEntry> menu_entries(HMENU bar)
{
    // Walks the bar by position. An entry with no submenu gives a null popup and adds nothing. A
    // separator comes out with empty text and id 0, as the expected table lists it.
    std::vector<MenuEntry> entries;
    for (int p = 0; p < GetMenuItemCount(bar); ++p) {
        HMENU popup = GetSubMenu(bar, p);
        for (int i = 0; popup != nullptr && i < GetMenuItemCount(popup); ++i)
            entries.push_back({menu_text(bar, p), menu_text(popup, i), GetMenuItemID(popup, i)});
    }
    return entries;
}

// Reads a DLGTEMPLATEEX as windres writes it (DS_SETFONT always set by its FONT statement).
class DialogReader {
public:
    // Holds only a reference to bytes, so the string must outlive the reader, as it does in each
    // test's full expression.
    explicit DialogReader(const std::string& bytes) : bytes_(bytes) {}

    // Only id, width and height are kept from each item.
    struct Control {
        int id;
        short width, height;
    };
    struct Dialog {
        DWORD style = 0;
        std::vector<Control> controls;
    };

    // Walks the fixed header and its three names, then the font block when the style asks for one,
    // then each item in turn.
    Dialog read()
    {
        Dialog dialog;
        // Skips the 12 bytes before the style: two words and two dwords.
        skip(2 + 2 + 4 + 4);  // version, signature, help id, extended style
        dialog.style = dword();
        // The item count follows the style and bounds the loop below.
        const WORD count = word();
        skip(4 * 2);  // x, y, cx, cy
        skip_name();  // menu
        skip_name();  // class
        skip_name();  // title
        if (dialog.style & (DS_SETFONT | DS_SHELLFONT)) {
            skip(2 + 2 + 1 + 1);  // point size, weight, italic, character set
            skip_name();          // typeface
        }
        // 24 bytes is the fixed part of an item (three dwords, four words and the id dword), so a
        // cut-short template ends the loop.
        for (WORD i = 0; i < count && at_ + 24 <= bytes_.size(); ++i) {
            // Each item starts on a 4-byte boundary: (at_ + 3) & ~3 rounds up, so 37 becomes 40
            // and 40 stays 40.
            at_ = (at_ + 3) & ~size_t(3);
            skip(4 + 4 + 4 + 2 + 2);  // help id, extended style, style, x, y
            const short width = static_cast<short>(word());
            const short height = static_cast<short>(word());
            // The id is a full dword in the extended template. A control without identifier holds
            // 0xFFFFFFFF, which casts to -1, the S of the tables.
            const int id = static_cast<int>(dword());
            skip_name();  // class
            skip_name();  // title
            // The word before the creation data gives its byte count, and that many bytes are
            // skipped.
            skip(word());  // creation data
            dialog.controls.push_back({id, width, height});
        }
        return dialog;
    }

private:
    // Past the end a read yields 0 but still advances, so the loop's bounds checks end the walk.
    WORD word()
    {
        WORD value = 0;
        if (at_ + 2 <= bytes_.size()) std::memcpy(&value, bytes_.data() + at_, 2);
        at_ += 2;
        return value;
    }
    DWORD dword()
    {
        DWORD value = 0;
        if (at_ + 4 <= bytes_.size()) std::memcpy(&value, bytes_.data() + at_, 4);
        at_ += 4;
        return value;
    }
    void skip(size_t count) { at_ += count; }
    // An empty name, an ordinal (0xFFFF and a number) or a wide string with its terminator.
    void skip_name()
    {
        const WORD first = word();
        if (first == 0xFFFF) {
            skip(2);
            return;
        }
        // Reads wide characters until the terminator or the end of the bytes.
        for (WORD c = first; c != 0 && at_ < bytes_.size();) c = word();
    }

    const std::string& bytes_;
    size_t at_ = 0;
};

std::vector<int> control_ids(const DialogReader::Dialog& dialog)
{
    std::vector<int> ids;
    for (const auto& control : dialog.controls) ids.push_back(control.id);
    return ids;
}

// A value of the version resource's string table (UK English, Windows-1252).
std::string version_string(const std::vector<char>& info, const char* name)
{
    char* value = nullptr;
    UINT length = 0;
    // The block name is the language and the code page in hex: 0809 and 04E4.
    const std::string path = std::string("\\StringFileInfo\\080904E4\\") + name;
    // A missing value or a zero length gives an empty string.
    if (!VerQueryValueA(info.data(), path.c_str(), reinterpret_cast<void**>(&value), &length) || length == 0)
        return std::string();
    // The length may count the terminator, and strnlen stops at it without reading past the
    // returned length.
    return std::string(value, strnlen(value, length));
}

}  // namespace

TEST(program_resources_test, editor_menu_has_every_command_with_its_text_and_id)
{
    ResourceModule editor(EDITOR);
    ASSERT_NE(editor.handle(), nullptr) << EDITOR;
    // LoadMenuA builds a menu that the caller owns, so it is destroyed at the end.
    HMENU bar = LoadMenuA(editor.handle(), MAKEINTRESOURCEA(4));
    ASSERT_NE(bar, nullptr);
    // Order, texts and ids are compared as one vector, so two commands that swap ids fail.
    const std::vector<MenuEntry> expected = {
        {"File", "Open Item...", 32791},
        {"File", "Open Item from Game...", 32796},
        {"File", "Save Item As...", 32792},
        {"File", "", 0},
        {"File", "Exit", 32771},
        {"Compile", "Cook Food", 1018},
        {"Compile", "Export Food", 1005},
        {"Settings", "Set Directory", 32783},
        {"Recovery", "Delete Local Content", 32781},
        {"Recovery", "Reset Game Items", 32777},
        {"Recovery", "Put Back Files...", 32797},
        {"Recovery", "Remove Item...", 32790},
        {"Recovery", "Auto Debug Item", 32779},
        {"Recovery", "Check Game...", 32793},
        {"Help", "Icons List", 32778},
        {"Help", "Pick Icon...", 32794},
        {"Help", "About", 32776},
    };
    EXPECT_EQ(menu_entries(bar), expected);
    DestroyMenu(bar);
}

TEST(program_resources_test, every_dialog_has_its_control_ids_in_template_order)
{
    const int S = -1;  // a control without identifier
    struct {
        const std::string& program;
        int dialog;
        std::vector<int> ids;
    } cases[] = {
        {EDITOR, 103, {1018, 1005, 1002, S, 1010, 1011, 1012, S, 1006, S, 1007, 1009, S, S, 1008, S, 1013,
                       S, 1014, S, 1015, S, 1016, S, 1017, S, 2, 109, S, 1050}},
        {EDITOR, 129, {1030, 1031, S, S, 1032, S, 1033, 1029}},
        {EDITOR, 130, {S, 1034, 1035, 1036, S, 1037, 1021, 1022}},
        {EDITOR, 135, {1022, 1025, S}},
        {EDITOR, 141, {1027}},
        {EDITOR, 142, {2, S, 1019}},
        {EDITOR, 150, {1040, 1041}},
        {EDITOR, 151, {1040, 1042}},
        {EDITOR, 152, {1055, 1054, 1, 2}},
        {INSTALLER, 103, {2, S, 1004, S, 1001, 1002, 1003, S, 1050}},
    };
    // Each case loads its program afresh. A missing dialog ends that case.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.program + " dialog " + std::to_string(row.dialog));
        ResourceModule program(row.program);
        const std::string bytes = program.bytes(row.dialog, MAKEINTRESOURCEA(5));  // RT_DIALOG
        ASSERT_FALSE(bytes.empty());
        DialogReader reader(bytes);
        // The comparison is by position, so a reordered or renumbered control fails.
        EXPECT_EQ(control_ids(reader.read()), row.ids);
    }
}

TEST(program_resources_test, both_main_windows_are_top_level_and_the_about_icon_keeps_its_size)
{
    for (const std::string& program : {EDITOR, INSTALLER}) {
        SCOPED_TRACE(program);
        ResourceModule module(program);
        const std::string main_window = module.bytes(103, MAKEINTRESOURCEA(5));
        // A top-level main dialog has no WS_POPUP in its style.
        EXPECT_EQ(DialogReader(main_window).read().style & WS_POPUP, 0u);
    }
    ResourceModule editor(EDITOR);
    const std::string about = editor.bytes(130, MAKEINTRESOURCEA(5));
    const DialogReader::Dialog dialog = DialogReader(about).read();
    // The count is checked before the fifth control is read. Its 20 by 20 size is in dialog units.
    ASSERT_EQ(dialog.controls.size(), 8u);
    EXPECT_EQ(dialog.controls[4].width, 20);
    EXPECT_EQ(dialog.controls[4].height, 20);
}

TEST(program_resources_test, both_programs_carry_their_manifest_and_version)
{
    struct {
        const std::string& program;
        const char* name;
        const char* description;
    } cases[] = {
        {EDITOR, "simmerlok", "Simmerlok item editor"},
        {INSTALLER, "simmerlok_installer", "Simmerlok item installer"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ResourceModule program(row.program);
        const std::string manifest = program.bytes(1, MAKEINTRESOURCEA(24));  // RT_MANIFEST
        // Each fragment is looked for as plain text anywhere in the manifest: common controls
        // version 6, no elevation, per-monitor DPI awareness and the supported system ids.
        for (const char* part : {
                 "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
                 "<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>",
                 ">true/pm</dpiAware>",
                 ">PerMonitorV2</dpiAwareness>",
                 "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  // Windows 7
                 "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  // Windows 8
                 "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  // Windows 8.1
                 "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  // Windows 10 and 11
             })
            EXPECT_NE(manifest.find(part), std::string::npos) << part;

        DWORD handle = 0;
        // The size call gives 0 when the file has no version resource. The vector is then empty,
        // which stops the case.
        std::vector<char> info(GetFileVersionInfoSizeA(row.program.c_str(), &handle));
        ASSERT_FALSE(info.empty());
        ASSERT_TRUE(GetFileVersionInfoA(row.program.c_str(), 0, static_cast<DWORD>(info.size()), info.data()));
        EXPECT_EQ(version_string(info, "ProductName"), "Simmerlok");
        EXPECT_EQ(version_string(info, "FileDescription"), row.description);
        EXPECT_EQ(version_string(info, "OriginalFilename"), std::string(row.name) + ".exe");
        EXPECT_EQ(version_string(info, "LegalCopyright"), "(c) 2024-25 Orvandel");
        // Both version strings must equal the build's PROJECT_VERSION.
        EXPECT_EQ(version_string(info, "FileVersion"), PROJECT_VERSION);
        EXPECT_EQ(version_string(info, "ProductVersion"), PROJECT_VERSION);
    }
}

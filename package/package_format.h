// The item package (.zpk): the file that carries one item from the editor to the installer. The byte
// layout is described, with an example, at the top of package_format.cpp.
#pragma once

#include "model/food_item.h"
#include "platform/os.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

// The reserved byte that ends every text field and surrounds every attached file.
constexpr char PACKAGE_SEPARATOR = '\xF2';

// A text field's byte 0xF2 (the Cyrillic letter "т" in Windows-1251) travels as this byte, which no
// text field holds otherwise: every text an item may hold refuses control bytes.
constexpr char SEPARATOR_STAND_IN = '\x1B';

// Ends the user name field and, alone in a field, the property block.
constexpr const char* PROPERTIES_MARKER = "[Food Properties]";

// Opening and closing marker texts of the three attachments.
constexpr const char* MODEL_ATTACHMENT_MARKER = "[Model Attachment]";
constexpr const char* HUD_MODEL_ATTACHMENT_MARKER = "[Model HUD Attachment]";
constexpr const char* ICON_SHEET_ATTACHMENT_MARKER = "[IconSheet Attachment]";

// Numbers (from 1) of the text fields package_field reads; the layout is in package_format.cpp.
constexpr size_t NAME_FIELD = 1;        // fields 1 to 9: the item's values in FoodItem's order
constexpr size_t COST_FIELD = 3;
constexpr size_t AUTHOR_FIELD = 10;
constexpr size_t WEBSITE_FIELD = 11;
constexpr size_t USER_NAME_FIELD = 12;  // directly followed by PROPERTIES_MARKER
constexpr size_t FIRST_PROPERTY_FIELD = 13;

enum class AttachmentKind { model, hud_model, icon_sheet };

// A package's bytes where they lie, unscrambled only as they are read: each byte XOR key. A package
// file's bytes are scrambled with its length (stored_package); a package in memory that was built
// or loaded (build_package, load_package) is unscrambled, key 0.
struct PackageBytes {
    std::string_view bytes;
    char key = 0;

    PackageBytes(std::string_view unscrambled = {}) : bytes(unscrambled) {}
    PackageBytes(const std::string& unscrambled) : bytes(unscrambled) {}
    PackageBytes(const char* unscrambled) : bytes(unscrambled) {}
    PackageBytes(std::string_view stored, char key) : bytes(stored), key(key) {}

    size_t size() const { return bytes.size(); }
    bool empty() const { return bytes.empty(); }
    char operator[](size_t at) const { return static_cast<char>(bytes[at] ^ key); }
    PackageBytes substr(size_t at, size_t count = std::string_view::npos) const { return {bytes.substr(at, count), key}; }
    // The first at most limit bytes, unscrambled.
    std::string text(size_t limit = std::string_view::npos) const;
};

// The bytes of a package file as they lie, for example mapped (map_file): scrambled with their length.
PackageBytes stored_package(std::string_view file_bytes);

// The bytes unscrambled, a piece of at most UNSCRAMBLE_CHUNK bytes at a time, each given to write in
// order: a large attachment goes to its file without a whole copy in memory. False as soon as
// write returns false.
constexpr size_t UNSCRAMBLE_CHUNK = 256 * 1024;
bool unscramble_in_pieces(PackageBytes bytes, const ByteSink& write);

// The characters after the last path separator (backslash or slash) up to the first "." after it:
// C:\mods\Pie-2.0.exe gives Pie-2. A file name without a dot is taken whole.
std::string file_base_name(const std::string& path);

// The package of an installer whose file's base name is base_name, in folder: base_name.zpk; else,
// for an installer saved again as "Pie (1).exe", Pie.zpk; else the one .zpk of the folder when there
// is exactly one. base_name.zpk, which is missing, when none is there.
std::string package_for_installer(const std::string& folder, const std::string& base_name);

// Where the installer looks for its package: in the current directory, named after its own
// executable (Pie.exe looks for Pie.zpk), as package_for_installer finds it.
std::string installer_package_path();

// The files a package carries. The model pair is attached only when both of its files are given.
struct PackageAttachments {
    const std::string* model = nullptr;       // the item's model file
    const std::string* hud_model = nullptr;   // its HUD model file
    const std::string* icon_sheet = nullptr;  // the game's equipment icon sheet
};

// The package bytes, unscrambled. Text fields are written as the item holds them, each byte 0xF2 as
// SEPARATOR_STAND_IN. Any length: nothing is cut.
std::string build_package(const FoodItem& item, const std::string& author, const std::string& website,
                          const std::string& user, const PackageAttachments& attachments);

// XORs every byte with the package length modulo 256. Its own inverse.
void scramble_package(std::string& bytes);

// Reads and unscrambles the package at path. False when it is missing, unreadable or empty.
bool load_package(const std::string& path, std::string& package);

// Maps the package file at path, to be read through stored_package(file.bytes()): nothing is copied
// or unscrambled ahead. False when it is missing, unreadable or empty.
bool map_package(const std::string& path, MappedFile& file);

// Field k (from 1) of the package's text, which ends at its first zero byte, each SEPARATOR_STAND_IN
// read as 0xF2; empty when the text has fewer than k separators.
std::string package_field(PackageBytes package, size_t k);

// True when the package's text ends before the twelve fields that come before its properties (fewer
// than twelve separators): a download cut short, which is never installed.
bool package_is_cut_short(PackageBytes package);

// The item the package carries, read as package_field reads: fields 1 to 9 cut to the record's
// limits, and the property lines from field 13 up to the end marker (or until the fields run out), each cut to PROPERTY_LINE_LIMIT,
// gathered while they fit into PROPERTY_TEXT_LIMIT counting a line feed per line.
FoodItem package_item(PackageBytes package);

// Every attachment of a package, indexed by AttachmentKind, found in place in one pass over it:
// nothing for a kind the package carries no complete attachment of.
using FoundAttachments = std::array<std::optional<PackageBytes>, 3>;
FoundAttachments find_attachments(PackageBytes package);

// The bytes of one attached file, unscrambled, or nothing when the package has no complete
// attachment of that kind.
std::optional<std::string> extract_attachment(PackageBytes package, AttachmentKind kind);


// The installer's text about the package: item name, price, author and website, at most 511 characters.
std::string package_description(PackageBytes package);

// inspect: a package opened for reading only, shown field by field, with Install's verdict.
#include "cli.h"
#include "commands.h"

#include "gamedata/game_directory.h"
#include "model/item_file.h"
#include "package/attachments.h"
#include "package/export.h"
#include "commands/install_command.h"
#include "package/package_format.h"
#include "platform/sha256.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace {

// kind is one of the three literals attachments_of passes, and bytes holds the extracted content
// that the size and the SHA-256 are taken from.
struct Attachment {
    const char* kind;
    std::string target;  // where Install puts it, relative to the game directory
    std::string bytes;
};

// The exporter's log-on name, which the package ends with the properties marker.
std::string exporter_name(const std::string& package)
{
    std::string field = package_field(package, USER_NAME_FIELD);
    const std::string marker = PROPERTIES_MARKER;
    // The size check keeps compare in range for a field shorter than the marker; only a trailing
    // copy of the marker is cut, so a name without one is shown whole.
    if (field.size() >= marker.size() && field.compare(field.size() - marker.size(), marker.size(), marker) == 0)
        field.erase(field.size() - marker.size());
    return field;
}

std::vector<Attachment> attachments_of(const std::string& package, const FoodItem& item)
{
    // The order is always model, hud_model, icon_sheet; a kind the package lacks is left out
    // rather than listed empty.
    std::vector<Attachment> found;
    if (auto model = extract_attachment(package, AttachmentKind::model))
        found.push_back({"model", MESHES_DIRECTORY + item.model, *model});
    if (auto hud_model = extract_attachment(package, AttachmentKind::hud_model))
        found.push_back({"hud_model", hud_model_relative_path(item.model).value_or(""), *hud_model});
    if (auto icon_sheet = extract_attachment(package, AttachmentKind::icon_sheet))
        found.push_back({"icon_sheet", ICON_SHEET_DDS, *icon_sheet});
    return found;
}

// Multi-line text shown on indented lines below its label.
std::string indented(const std::string& text)
{
    // A CR directly before an LF is dropped, and every LF is followed by four spaces, so "a\r\nb"
    // becomes "a\n    b"; a lone CR is kept.
    std::string shown;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        shown += text[i];
        if (text[i] == '\n') shown += "    ";
    }
    return shown;
}

void print_text(std::ostream& out, const std::string& path, const std::string& package, const FoodItem& item,
                const std::vector<Attachment>& attachments, const std::optional<std::string>& refusal)
{
    out << "Package:     " << path << "\n"
        << "Name:        " << item.name << "\n"
        << "Weight:      " << item.weight << "\n"
        << "Cost:        " << item.cost << "\n"
        << "Model:       " << item.model << "\n"
        << "Description: " << indented(item.description) << "\n"
        << "Grid:        " << item.grid_width << " x " << item.grid_height << "\n"
        << "Icon:        " << item.icon_x << ", " << item.icon_y << "\n"
        << "Author:      " << package_field(package, AUTHOR_FIELD) << "\n"
        << "Website:     " << package_field(package, WEBSITE_FIELD) << "\n"
        << "Exported by: " << exporter_name(package) << "\n"
        << "Properties:  " << item.properties.size() << "\n";
    for (const std::string& line : item.properties) out << "    " << line << "\n";
    out << "Attachments: " << attachments.size() << "\n";
    for (const Attachment& a : attachments)
        out << "    " << a.kind << " " << a.target << ", " << a.bytes.size() << " bytes, SHA-256 " << sha256_hex(a.bytes) << "\n";
    // PACKAGE_CUT_SHORT gets its own explanation; any other refusal only says it would be refused,
    // and its text follows on err from inspect_command.
    out << "Install:     " << (!refusal                        ? "would accept it"
                               : *refusal == PACKAGE_CUT_SHORT ? "would refuse it: the package ends before its fields do "
                                                                 "(damaged or incomplete)."
                                                               : "would refuse it")
        << "\n";
}

void print_json(std::ostream& out, const std::string& path, const std::string& package, const FoodItem& item,
                const std::vector<Attachment>& attachments, const std::optional<std::string>& refusal)
{
    // ordered_json keeps the keys in this order; install.message is the empty string when the
    // package would be accepted.
    nlohmann::ordered_json report = {
        {"package", path},
        {"name", item.name},
        {"weight", item.weight},
        {"cost", item.cost},
        {"model", item.model},
        {"description", item.description},
        {"grid_width", item.grid_width},
        {"grid_height", item.grid_height},
        {"icon_x", item.icon_x},
        {"icon_y", item.icon_y},
        {"author", package_field(package, AUTHOR_FIELD)},
        {"website", package_field(package, WEBSITE_FIELD)},
        {"exported_by", exporter_name(package)},
        {"properties", item.properties},
        {"attachments", nlohmann::ordered_json::array()},
        {"install", {{"accepted", !refusal}, {"message", refusal.value_or("")}}},
    };
    for (const Attachment& a : attachments)
        report["attachments"].push_back(
            {{"kind", a.kind}, {"target", a.target}, {"size", a.bytes.size()}, {"sha256", sha256_hex(a.bytes)}});
    // The package's text is in the exporter's ANSI code page; bytes that are not UTF-8 show as U+FFFD.
    out << report.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
}

}  // namespace

int inspect_command(const CommandLine& line, std::ostream& out, std::ostream& err)
{
    const std::string& path = line.positional[0];
    const bool json = line.has("--json");
    std::string package;
    if (!load_package(path, package)) {
        const std::string message = "The package " + path + " could not be read (missing, unreadable or empty).";
        // In JSON mode a read failure still puts one object with the error on out, so a JSON
        // reader always gets JSON, and the message also goes to err.
        if (json) out << nlohmann::ordered_json{{"package", path}, {"error", message}}.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
        err << message << "\n";
        return EXIT_REFUSED;
    }
    const FoodItem item = package_item(package);
    const std::vector<Attachment> attachments = attachments_of(package, item);
    // Install's own checks run first, and the cut-short check applies only when they pass, so a
    // package with both faults reports Install's refusal.
    std::optional<std::string> refusal = package_install_refusal(find_attachments(package), item);
    if (!refusal && package_is_cut_short(package)) refusal = PACKAGE_CUT_SHORT;
    if (json)
        print_json(out, path, package, item, attachments, refusal);
    else
        print_text(out, path, package, item, attachments, refusal);

    // The item file is written even when Install would refuse the package; a failed save returns 1
    // before the refusal reaches err.
    if (const auto item_path = line.option("--item")) {
        std::string message;
        if (!save_item_file(*item_path, item, message)) {
            err << message << "\n";
            return EXIT_REFUSED;
        }
    }
    // The full report is already printed, so a refused package still shows every field; only the
    // err line and the exit status differ.
    if (refusal) {
        err << *refusal << "\n";
        return EXIT_REFUSED;
    }
    return EXIT_DONE;
}

// Where an item's model lies and which model paths the programs take: every rule about a path under
// \gamedata\meshes in one place.
#pragma once

#include <optional>
#include <string>

constexpr const char* MESHES_DIRECTORY = "\\gamedata\\meshes\\";

// True when model, a path relative to \gamedata\meshes, names a file that Windows writes under that
// very name: no component is a device name (CON, PRN, AUX, NUL, COM0-9, LPT0-9, CONIN$, CONOUT$, in
// any case, with or without an extension) or ends in a dot or blank, the file name is not empty, and
// no byte is below 0x20 or one of < > : " | ? *. Backslash and slash separate components.
bool model_path_is_valid(const std::string& model);

// The HUD model of a model path: its first ".ogf" becomes "_hud.ogf" and the rest is dropped.
// Nothing when the path holds no ".ogf".
std::optional<std::string> hud_model_path(const std::string& model_path);

// False for a model path that could lead out of \gamedata\meshes: a leading backslash or slash, a
// colon anywhere (drive, stream), or a component of only dots and blanks with two or more dots.
bool model_path_is_safe(const std::string& model);

// The model file a section's visual names, as the game finds it: under meshes\, ".ogf" added when
// missing, slashes as backslashes.
std::string visual_model_file(std::string visual);

// The game-relative path whose existence the model check asks about: the meshes folder joined with
// the model text cut to 259 characters. An empty model names the meshes folder itself.
std::string auto_debug_model_path(const std::string& model_text);

// Who makes the programs.
#pragma once

// Web address written into every banner and opened by the programs' brand labels.
constexpr const char* MAKER_WEBSITE = "https://simmerlok.example.org/";

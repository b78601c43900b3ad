// The Icons List reference table: grid sizes and icon-sheet positions of the game's stock items.
#pragma once

// The table as the Icon List viewer shows it: four groups, CR LF line ends (the last line too), two
// empty lines between groups. 433 characters.
extern const char* const ICON_TABLE;

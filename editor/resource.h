// Resource ids of the editor.
#pragma once

#define IDD_MAIN 103
#define IDI_LARGE 107
#define IDI_SMALL 108

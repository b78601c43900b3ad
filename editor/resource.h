// Resource ids of the editor: dialogs, menu, icons and the controls of each dialog.
#pragma once

#include "win32ui/icon_ids.h"

#define IDR_MAIN_MENU 4
#define IDD_MAIN 103
#define IDD_EXPORT_OPTIONS 129
#define IDD_ABOUT 130
#define IDD_DIRECTORY_PROMPT 135
#define IDD_TEXT_VIEWER 141
#define IDD_COOK_OPTIONS 142
#define IDD_REMOVE_ITEM 150
#define IDD_OPEN_FROM_GAME 151
#define IDD_PICK_ICON 152

#ifndef IDC_STATIC
#define IDC_STATIC -1
#endif

// Main window (dialog 103). "Clear All" has id 2, the command the dialog manager sends for Escape.
#define IDC_CLEAR_ALL 2
#define IDC_CLEAR_PROPERTIES 109
#define IDC_PROPERTY_LIST 1002
#define IDC_EXPORT 1005
#define IDC_FOOD_NAME 1006
#define IDC_FOOD_WEIGHT 1007
#define IDC_FOOD_COST 1008
#define IDC_FOOD_MODEL 1009
#define IDC_PROPERTY_KEY 1010
#define IDC_PROPERTY_VALUE 1011
#define IDC_ADD_PROPERTY 1012
#define IDC_FOOD_DESCRIPTION 1013
#define IDC_GRID_WIDTH 1014
#define IDC_GRID_HEIGHT 1015
#define IDC_ICON_X 1016
#define IDC_ICON_Y 1017
#define IDC_ICON_PICTURE 1050
#define IDC_FREE_PLACE 1054
#define IDC_PICK_PLACE 1055
#define IDC_COOK 1018

// Menu commands of the main window ("Cook Food" and "Export Food" reuse the button ids).
#define IDM_EXIT 32771
#define IDM_ABOUT 32776
#define IDM_RESET_GAME_ITEMS 32777
#define IDM_ICONS_LIST 32778
#define IDM_AUTO_DEBUG 32779
#define IDM_DELETE_LOCAL_CONTENT 32781
#define IDM_SET_DIRECTORY 32783
#define IDM_REMOVE_ITEM 32790
#define IDM_OPEN_ITEM 32791
#define IDM_SAVE_ITEM_AS 32792
#define IDM_CHECK_GAME 32793
#define IDM_OPEN_FROM_GAME 32796
#define IDM_PUT_BACK 32797
#define IDM_PICK_ICON 32794

// Cook Options (dialog 142). Its "Cook" button has id 2, so Escape cooks too.
#define IDC_COOK_NOW 2
#define IDC_SUPPLY_TO_TRADERS 1019

// Directory prompt (dialog 135).
#define IDC_DIRECTORY_OK 1022
#define IDC_DIRECTORY_FIELD 1025

// Text viewer (dialog 141).
#define IDC_VIEWER_TEXT 1027

// Export Options (dialog 129). "Export" is not id 1 or 2, so Return and Escape do nothing there.
#define IDC_EXPORT_NOW 1029
#define IDC_EXPORT_MODEL 1030
#define IDC_EXPORT_ICON_SHEET 1031
#define IDC_EXPORT_AUTHOR 1032
#define IDC_EXPORT_WEBSITE 1033

// About (dialog 130); its labels from top to bottom are 1037, 1036, 1035, 1034.
#define IDC_ABOUT_WEBSITE 1034
#define IDC_ABOUT_EMAIL 1035
#define IDC_ABOUT_NOTICE 1036
#define IDC_ABOUT_PRODUCT 1037
#define IDC_LAUNCH_SITE 1021
#define IDC_SEE_YOU_LATER 1022

// Remove Item (dialog 150).
#define IDC_RECORD_LIST 1040
#define IDC_REMOVE_RECORD 1041
#define IDC_OPEN_RECORD 1042

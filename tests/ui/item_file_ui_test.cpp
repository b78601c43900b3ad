// The editor's File menu as a player uses it: the form saved as an item file through the Save dialog,
// opened again through the Open dialog, and a bad file refused without touching the form.
#include "editor_session.h"

#include <filesystem>

class item_file_ui_test : public EditorSession {
protected:
    // Scratch folder that the Save dialog writes into and the Open dialog reads from; each test
    // gets its own.
    TempDirectory items;

    // Fills the form with values that the file changes or keeps: a comma in the weight, leading
    // zeros in the cost, a line break and a backslash in the description, an icon row past the
    // signed 32-bit range, and one property. Grid height and icon column stay at the form's
    // starting values.
    void type_item()
    {
        set_control_text(main_window, IDC_FOOD_NAME, "Fresh Bread");
        set_control_text(main_window, IDC_FOOD_WEIGHT, "0,25");
        set_control_text(main_window, IDC_FOOD_COST, "0075");
        set_control_text(main_window, IDC_FOOD_MODEL, "food\\conserv1.ogf");
        set_control_text(main_window, IDC_FOOD_DESCRIPTION, "First line\r\nC:\\path");
        set_control_text(main_window, IDC_GRID_WIDTH, "2");
        set_control_text(main_window, IDC_ICON_Y, "3000000000");  // above 2^31: the file holds it signed
        // Clearing first makes the typed property the only entry, which the wait below counts.
        click_button(main_window, IDC_CLEAR_PROPERTIES);
        set_control_text(main_window, IDC_PROPERTY_KEY, "eat_alcohol");
        set_control_text(main_window, IDC_PROPERTY_VALUE, "0.1");
        click_button(main_window, IDC_ADD_PROPERTY);
        // Adding goes through the window's messages, so the test waits until the list shows
        // exactly one line before going on.
        ASSERT_TRUE(wait_until([&] { return list_box_items(main_window, IDC_PROPERTY_LIST).size() == 1; }));
    }
};

TEST_F(item_file_ui_test, saved_item_file_holds_the_form_and_opens_into_a_cleared_form)
{
    start_editor();
    type_item();
    // No extension typed: the dialog adds ".item".
    choose_file(IDM_SAVE_ITEM_AS, "Save As", windows_path(items.path()) + "\\fresh");
    // The file appears only once the editor has handled the dialog, so its existence is polled.
    ASSERT_TRUE(wait_until([&] { return items.exists("\\fresh.item"); }));
    // The cost loses its leading zeros (0075 is written as 75). The CRLF in the description is
    // written as \n and the backslash is doubled. 3000000000 is written as 3000000000 − 4294967296
    // = −1294967296. grid_height 1 and icon_x 11 come from the untouched form.
    EXPECT_EQ(items.read("\\fresh.item"),
              "[item]\r\n"
              "name = Fresh Bread\r\n"
              "weight = 0,25\r\n"
              "cost = 75\r\n"
              "model = food\\conserv1.ogf\r\n"
              "description = First line\\nC:\\\\path\r\n"
              "grid_width = 2\r\n"
              "grid_height = 1\r\n"
              "icon_x = 11\r\n"
              "icon_y = -1294967296\r\n"
              "\r\n"
              "[properties]\r\n"
              "eat_alcohol = 0.1\r\n");

    // Clears the form so that whatever appears next can only come from the file.
    click_button(main_window, IDC_CLEAR_ALL);
    ASSERT_TRUE(wait_until([&] { return control_text(main_window, IDC_FOOD_NAME).empty(); }));
    choose_file(IDM_OPEN_ITEM, "Open", windows_path(items.path()) + "\\fresh.item");
    ASSERT_TRUE(wait_until([&] { return control_text(main_window, IDC_FOOD_NAME) == "Fresh Bread"; }));
    EXPECT_EQ(control_text(main_window, IDC_FOOD_WEIGHT), "0,25");
    EXPECT_EQ(control_text(main_window, IDC_FOOD_COST), "75");
    EXPECT_EQ(control_text(main_window, IDC_FOOD_MODEL), "food\\conserv1.ogf");
    // Opening undoes the saved escapes: \n becomes CRLF again and the doubled backslash becomes
    // single.
    EXPECT_EQ(control_text(main_window, IDC_FOOD_DESCRIPTION), "First line\r\nC:\\path");
    EXPECT_EQ(control_text(main_window, IDC_GRID_WIDTH), "2");
    EXPECT_EQ(control_text(main_window, IDC_GRID_HEIGHT), "1");
    EXPECT_EQ(control_text(main_window, IDC_ICON_X), "11");
    // The stored negative value reads back as the unsigned 3000000000 that was typed.
    EXPECT_EQ(control_text(main_window, IDC_ICON_Y), "3000000000");
    EXPECT_EQ(list_box_items(main_window, IDC_PROPERTY_LIST), std::vector<std::string>{"eat_alcohol = 0.1"});
    // "ADD"'s key field is not part of the item and keeps what was typed.
    EXPECT_EQ(control_text(main_window, IDC_PROPERTY_KEY), "eat_alcohol");
}

TEST_F(item_file_ui_test, bad_item_file_is_refused_naming_file_and_line_and_the_form_stays)
{
    // The section header is the first line of the file, a known key the second, and the unknown
    // key the third, which the error must name.
    items.write("\\bad.item", "[item]\r\nname = Pie\r\ncolour = red\r\n");
    start_editor();
    const std::string path = windows_path(items.path()) + "\\bad.item";
    choose_file(IDM_OPEN_ITEM, "Open", path);
    // The box joins the full path with the failing line of the file and the key.
    EXPECT_EQ(answer_message_box(editor, "Error"),
              "The item file " + path + " is not valid: line 3: unknown key \"colour\".");
    // Bread, cost 40 and six properties are the form the editor starts with, so nothing of the bad
    // file reached it.
    EXPECT_EQ(control_text(main_window, IDC_FOOD_NAME), "Bread");
    EXPECT_EQ(control_text(main_window, IDC_FOOD_COST), "40");
    EXPECT_EQ(list_box_items(main_window, IDC_PROPERTY_LIST).size(), 6u);
}

TEST_F(item_file_ui_test, cancelled_dialogs_change_nothing)
{
    start_editor();
    for (int command : {IDM_SAVE_ITEM_AS, IDM_OPEN_ITEM}) {
        // Both commands open a standard file dialog. Cancelling must return without writing or
        // loading anything.
        HWND dialog = open_dialog(command, command == IDM_OPEN_ITEM ? "Open" : "Save As");
        ASSERT_NE(dialog, nullptr);
        click_button(dialog, IDCANCEL);
        EXPECT_TRUE(wait_for_window_closed(dialog));
    }
    // Waits the short absence time to show that no error box follows a cancel.
    EXPECT_EQ(wait_for_window(editor, "#32770", "Error", UI_ABSENCE_MS), nullptr);
    // An empty listing shows that the cancelled Save left no file in the scratch folder.
    EXPECT_EQ(items.listing("\\"), "");
    EXPECT_EQ(control_text(main_window, IDC_FOOD_NAME), "Bread");
}

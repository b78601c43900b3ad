// The store as a player meets it: Cook and Install keep what they replace, Remove Item takes one item
// out again, Reset puts back the game's own files, and stand-in files never reach a real game.
#include "editor_session.h"
#include "gamedata/game_lock.h"
#include "gamedata/traders.h"
#include "package/package_format.h"
#include "pair_install.h"
#include "tests/unit/stock_source.h"

#include <regex>

// Path of the built installer in Windows form. Each install copies it into the folder that holds
// its package.
static const std::string INSTALLER = windows_path(INSTALLER_PROGRAM);
static const char* const ITEMS = "\\gamedata\\config\\misc\\items.ltx";
static const char* const STRING_TABLE = "\\gamedata\\config\\text\\eng\\string_table_enc_equipment.xml";
static const char* const ICON_SHEET = "\\gamedata\\textures\\ui\\ui_icon_equipment.dds";
static const char* const AK74 = "\\gamedata\\meshes\\weapons\\wpn_ak74\\wpn_ak74.ogf";
// Prefix of the store's own folder in the keys of a tree listing. without_store matches it.
static const char* const STORE = "gamedata/simmerlok";

// A game tree without the store, for comparing what the player sees.
static std::map<std::string, std::string> without_store(std::map<std::string, std::string> tree)
{
    // rfind with start position 0 matches only at the front, so this erases every entry whose key
    // begins with STORE. erase returns the next iterator, so the loop advances in both branches.
    for (auto it = tree.begin(); it != tree.end();) it = it->first.rfind(STORE, 0) == 0 ? tree.erase(it) : std::next(it);
    return tree;
}

class item_store_ui_test : public EditorSession {
protected:
    // A real game: fsgame.ltx beside gamedata, its own configuration files (not the stand-ins), a
    // custom icon sheet and one of the game's own models.
    void put_players_game()
    {
        // fsgame.ltx beside gamedata is what makes this folder a game in these tests.
        game.write("\\fsgame.ltx", "$game_root$ = false| false| $fs_root$|\r\n");
        std::map<std::string, std::string> trade_files;
        // Several trader rows can share one file, so their headers are first gathered per path,
        // each preceded by CRLF.
        for (const TraderRow& row : TRADER_ROWS) trade_files[row.relative_path] += std::string("\r\n") + row.header;
        // Each trade file gets one comment line followed by all of its headers. These are the
        // player's own versions that Remove and Reset must bring back.
        for (const auto& [path, headers] : trade_files) game.write(path, "; the player's own trade file" + headers);
        // The player's own section in items.ltx, which every removal and reset must leave as it
        // is.
        game.write(ITEMS, "; the player's own items\r\n[bread]:identity_immunities\r\ninv_name = bread\r\ncost = 40");
        game.write(STRING_TABLE, "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<string_table>\r\n"
                                 "\t<string id=\"mine\">\r\n\t\t<text>Mine</text>\r\n\t</string>\r\n</string_table>\r\n");
        game.write(ICON_SHEET, "the player's icon sheet");
        // The game's own model, which the Rye Loaf package overwrites. The tree comparisons check
        // that it comes back.
        game.write(AK74, "the game's own ak74");
    }

    // Only name, model and description are typed. The other fields keep what the form already
    // holds.
    void fill_item(const std::string& name)
    {
        set_control_text(main_window, IDC_FOOD_NAME, name);
        set_control_text(main_window, IDC_FOOD_MODEL, "food\\conserv1.ogf");
        set_control_text(main_window, IDC_FOOD_DESCRIPTION, "Baked & sweet.");
    }

    // Cooks the form under name, with traders; Cook's box is titled title and says message.
    void cook(const std::string& name, const std::string& title = "Success", const std::string& message = "Cooking completed.")
    {
        fill_item(name);
        HWND options = open_dialog(IDC_COOK, "Cook Options");
        ASSERT_NE(options, nullptr);
        // Supplying to traders makes Cook also write trader lines, which Remove later has to take
        // out.
        set_checked(options, IDC_SUPPLY_TO_TRADERS, true);
        click_button(options, IDC_COOK_NOW);
        EXPECT_EQ(answer_message_box(editor, title), message);
        // The options dialog stays open after the answer, so it is closed by hand and its closing
        // is awaited before the next step.
        close_window(options);
        ASSERT_TRUE(wait_for_window_closed(options));
    }

    // Installs an item whose package replaces the icon sheet and the game's own ak74 model; the
    // installer's last box is titled title and says message, within timeout_ms.
    void install_rye_loaf(const TempDirectory& export_directory, const std::string& title = "Success",
                          const std::string& message = "Installation Completed.", int timeout_ms = UI_TIMEOUT_MS)
    {
        // Starts from the pie item and renames it, so its section, text and trader lines differ
        // from those of the cooked Apple Pie.
        FoodItem item = pie_item();
        item.name = "Rye Loaf";
        // Points the model at the game's own ak74 path, so the package replaces an existing file
        // rather than adding one.
        item.model = "weapons\\wpn_ak74\\wpn_ak74.ogf";
        const std::string model = "the author's ak74", hud_model = "the author's ak74 hud",
                          icon_sheet = "the author's whole icon sheet";
        // The attachments point at the local strings, which live until build_package returns.
        PackageAttachments attachments;
        attachments.model = &model;
        attachments.hud_model = &hud_model;
        attachments.icon_sheet = &icon_sheet;
        std::string package = build_package(item, "Vasya", "", "bob", attachments);
        scramble_package(package);
        export_directory.write("\\Rye.zpk", package);
        // The installer is copied into the folder that holds Rye.zpk, because install_pair starts
        // it there.
        ASSERT_TRUE(CopyFileA(INSTALLER.c_str(), export_directory.file("\\Rye.exe").c_str(), FALSE));
        // The timeout is passed through so that callers waiting on a lock can outlast its wait.
        EXPECT_EQ(install_pair(export_directory.file("\\Rye.exe"), export_directory.path(), title, timeout_ms), message);
    }

    HWND open_remove_item() { return open_dialog(IDM_REMOVE_ITEM, "Remove Item"); }

    // Selects the line of the list that starts with name + " (" and presses Remove; answers the
    // question with OK and returns the text of the box titled title that follows.
    std::string remove(HWND dialog, const std::string& name, const std::string& title)
    {
        // Lines read like "Rye Loaf (installed …)". The prefix name + " (" therefore picks one
        // item and skips a longer name that merely begins with it: "Apple Pie (" does not match
        // "Apple Pie Deluxe (".
        std::vector<std::string> lines = list_box_items(dialog, IDC_RECORD_LIST);
        size_t line = 0;
        while (line < lines.size() && lines[line].rfind(name + " (", 0) != 0) ++line;
        EXPECT_LT(line, lines.size()) << name << " not listed";
        // LB_SETCURSEL sets the selection without sending a notification. The dialog picks it up
        // when Remove is pressed.
        SendDlgItemMessageA(dialog, IDC_RECORD_LIST, LB_SETCURSEL, line, 0);
        click_button(dialog, IDC_REMOVE_RECORD);
        EXPECT_EQ(answer_message_box(editor, "Warning"),
                  "Remove '" + name + "' from the game? Its section, text and trader lines are taken out, and every "
                                      "file it replaced is put back.");
        // Answering the Warning with OK lets the removal run. Its outcome comes in a second box.
        return answer_message_box(editor, title);
    }
};

TEST_F(item_store_ui_test, cook_install_remove_both_and_reset_give_back_the_players_own_game)
{
    put_players_game();
    // Snapshot of every file before the editor touches the game. The final comparisons after both
    // removals and after the reset use it.
    const auto start = game.tree();
    start_editor();
    cook("Apple Pie");
    // Snapshot between cook and install. Removing only the Rye Loaf must return the game to it.
    const auto after_cook = game.tree();
    TempDirectory export_directory;
    install_rye_loaf(export_directory);
    // The install has replaced both existing files with the package's bytes.
    EXPECT_EQ(game.read(AK74), "the author's ak74");
    EXPECT_EQ(game.read(ICON_SHEET), "the author's whole icon sheet");

    HWND dialog = open_remove_item();
    ASSERT_NE(dialog, nullptr);
    std::vector<std::string> lines = list_box_items(dialog, IDC_RECORD_LIST);
    ASSERT_EQ(lines.size(), 2u);
    // The later record is listed first. Each line ends with its kind and a date and time stamp to
    // the minute.
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(Rye Loaf \(installed \d{4}-\d\d-\d\d \d\d:\d\d\))"))) << lines[0];
    EXPECT_TRUE(std::regex_match(lines[1], std::regex(R"(Apple Pie \(cooked \d{4}-\d\d-\d\d \d\d:\d\d\))"))) << lines[1];

    // Nothing selected: nothing happens.
    click_button(dialog, IDC_REMOVE_RECORD);
    // With no line selected, pressing Remove must not even ask the question.
    EXPECT_EQ(wait_for_window(editor, "#32770", "Warning", UI_ABSENCE_MS), nullptr);

    EXPECT_EQ(remove(dialog, "Rye Loaf", "Success"), "'Rye Loaf' was removed.");
    // The store keeps its own records, so it is left out of the comparison. Outside it, the ak74
    // model and the icon sheet are back to their values after the cook.
    EXPECT_EQ(without_store(game.tree()), without_store(after_cook));
    EXPECT_EQ(list_box_items(dialog, IDC_RECORD_LIST).size(), 1u);
    EXPECT_EQ(remove(dialog, "Apple Pie", "Success"), "'Apple Pie' was removed.");
    // After both removals, the game outside the store matches what the player had before the
    // editor started.
    EXPECT_EQ(without_store(game.tree()), without_store(start));
    EXPECT_TRUE(list_box_items(dialog, IDC_RECORD_LIST).empty());
    close_window(dialog);
    ASSERT_TRUE(wait_for_window_closed(dialog));

    // Reset over a new item: the player's own files come back, not the stand-ins the build carries.
    cook("Crisp Roll");
    // Reset after a fresh cook must restore the player's files written by put_players_game, not
    // the copies the build carries.
    choose_menu_item(main_window, IDM_RESET_GAME_ITEMS);
    EXPECT_EQ(answer_message_box(editor, "Warning"), "This will reset all Game Item Files back to their original state.");
    EXPECT_EQ(wait_for_window(editor, "#32770", "Error", UI_ABSENCE_MS), nullptr);
    EXPECT_EQ(without_store(game.tree()), without_store(start));
    // Reset also empties the store's item folder, so no record of Crisp Roll is left.
    EXPECT_EQ(game.listing("\\gamedata\\simmerlok\\items"), "");
}

// A game as installed from disc: gamedata.db0 holds the six files (some compressed, the table
// enciphered), gamedata.db1 a newer items.ltx, fsgame.ltx beside them, nothing loose.
TEST_F(item_store_ui_test, a_game_with_only_its_archives_gets_items_and_gives_them_back)
{
    // The installer runs before any editor, against a game that has archives only.
    write_archived_game(game);
    TempDirectory export_directory;
    install_rye_loaf(export_directory);
    // Loose copies of the archives' files hold the item; the newer archive's items.ltx is the one
    // changed, and the store keeps the archives' bytes as the game's own.
    EXPECT_EQ(game.read(ITEMS).rfind(newer_items_ltx(), 0), 0u);
    EXPECT_NE(game.read(ITEMS).find("[rye_loaf]:identity_immunities"), std::string::npos);
    EXPECT_NE(game.read(STRING_TABLE).find("enc_equipment_food_rye_loaf"), std::string::npos);
    // Counts the lines starting with rye_loaf over all trade files. Each search resumes one past
    // the last hit and re-reads the file. The test expects 24 such lines in total.
    size_t trader_lines = 0;
    for (const char* trade_file : TRADE_FILE_PATHS)
        for (size_t at = game.read(trade_file).find("\nrye_loaf"); at != std::string::npos; at = game.read(trade_file).find("\nrye_loaf", at + 1))
            ++trader_lines;
    EXPECT_EQ(trader_lines, 24u);
    // The kept original is the newer archive's items.ltx. Comparing with == keeps a failure from
    // printing both files.
    EXPECT_TRUE(game.read("\\gamedata\\simmerlok\\originals\\items.ltx") == newer_items_ltx());

    start_editor();
    HWND dialog = open_remove_item();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(remove(dialog, "Rye Loaf", "Success"), "'Rye Loaf' was removed.");
    close_window(dialog);
    ASSERT_TRUE(wait_for_window_closed(dialog));
    // After the removal, every stock file reads back byte for byte as the archive holds it.
    for (const StockGameFile& file : STOCK_GAME_FILES)
        EXPECT_TRUE(game.read(file.relative_path) == archived_game_file(file)) << file.relative_path;

    cook("Apple Pie");
    EXPECT_NE(game.read(ITEMS).find("[apple_pie]:identity_immunities"), std::string::npos);
    choose_menu_item(main_window, IDM_RESET_GAME_ITEMS);
    EXPECT_EQ(answer_message_box(editor, "Warning"), "This will reset all Game Item Files back to their original state.");
    // Reset is polled through the store's items folder becoming empty before the files are
    // compared.
    EXPECT_TRUE(wait_until([&] { return game.listing("\\gamedata\\simmerlok\\items").empty(); }));
    for (const StockGameFile& file : STOCK_GAME_FILES)
        EXPECT_TRUE(game.read(file.relative_path) == archived_game_file(file)) << file.relative_path;
}

TEST_F(item_store_ui_test, a_damaged_archive_stops_install_and_cook_with_nothing_changed)
{
    write_archived_game(game);
    // Cutting the newer archive down to its first 40 bytes leaves a file that exists but cannot be
    // read.
    game.write("\\gamedata.db1", game.read("\\gamedata.db1").substr(0, 40));
    const auto before = game.tree();
    // The same sentence ends both the installer's error and the editor's error, each with its own
    // prefix.
    const std::string unreadable = "'" + game.file("\\gamedata.db1") + "' could not be read (it is damaged). Nothing was changed.";
    TempDirectory export_directory;
    install_rye_loaf(export_directory, "Error", "The item was not installed: " + unreadable);
    start_editor();
    cook("Apple Pie", "Error", "The item was not cooked: " + unreadable);
    // Neither refusal changed any file, the cut archive included.
    EXPECT_EQ(game.tree(), before);
}

// The editor's Cook and the installer's Install while another program (this test) holds the game's
// lock: each waits its 10 seconds, then refuses and changes nothing; once the lock is free, Cook works.
TEST_F(item_store_ui_test, cook_and_install_wait_for_another_programs_lock_then_refuse)
{
    // The waits for the two error boxes must outlast the lock's own wait, so 20 seconds are added
    // to it.
    const int past_the_wait_ms = static_cast<int>(GAME_LOCK_WAIT_MILLISECONDS) + 20000;
    put_players_game();
    const auto before = game.tree();
    FileLock held;
    FileError error;
    // LockWait::not_at_all takes the lock at once or fails. held keeps the lock until it is
    // released, so both programs find the game busy.
    ASSERT_TRUE(lock_game(game.path(), LockWait::not_at_all, held, error));
    start_editor();
    fill_item("Apple Pie");
    HWND options = open_dialog(IDC_COOK, "Cook Options");
    ASSERT_NE(options, nullptr);
    set_checked(options, IDC_SUPPLY_TO_TRADERS, true);
    click_button(options, IDC_COOK_NOW);
    // The options dialog stays open after this error and is used again below.
    EXPECT_EQ(answer_message_box(editor, "Error", IDOK, past_the_wait_ms), game_busy_message(game.path()));
    expect_same_tree(game.tree(), before);

    TempDirectory export_directory;
    // The installer meets the same lock and gives the same busy message.
    install_rye_loaf(export_directory, "Error", game_busy_message(game.path()), past_the_wait_ms);
    expect_same_tree(game.tree(), before);

    // After the release, pressing Cook again in the still-open options dialog succeeds without
    // restarting the editor.
    held.release();
    click_button(options, IDC_COOK_NOW);
    EXPECT_EQ(answer_message_box(editor, "Success"), "Cooking completed.");
    close_window(options);
    ASSERT_TRUE(wait_for_window_closed(options));
}

TEST_F(item_store_ui_test, open_item_from_game_fills_the_form_with_an_item_of_ours_as_the_game_holds_it)
{
    put_players_game();
    start_editor();
    cook("Apple Pie");
    const int fields[] = {IDC_FOOD_NAME, IDC_FOOD_WEIGHT, IDC_FOOD_COST, IDC_FOOD_MODEL, IDC_FOOD_DESCRIPTION,
                          IDC_GRID_WIDTH, IDC_GRID_HEIGHT, IDC_ICON_X, IDC_ICON_Y};
    std::vector<std::string> cooked;
    // Captures what Cook left in the form. The opened item must reproduce it field by field.
    for (int field : fields) cooked.push_back(control_text(main_window, field));
    const std::vector<std::string> properties = list_box_items(main_window, IDC_PROPERTY_LIST);
    click_button(main_window, IDC_CLEAR_ALL);
    ASSERT_TRUE(wait_until([&] { return control_text(main_window, IDC_FOOD_NAME).empty(); }));

    HWND dialog = open_dialog(IDM_OPEN_FROM_GAME, "Open Item from Game");
    ASSERT_NE(dialog, nullptr);
    // Only the one cooked item is offered, so index 0 selects Apple Pie.
    ASSERT_EQ(list_box_items(dialog, IDC_RECORD_LIST).size(), 1u);
    SendDlgItemMessageA(dialog, IDC_RECORD_LIST, LB_SETCURSEL, 0, 0);
    click_button(dialog, IDC_OPEN_RECORD);
    // The dialog closes once the item is opened, and the form is read only after that.
    ASSERT_TRUE(wait_for_window_closed(dialog));
    std::vector<std::string> opened;
    for (int field : fields) opened.push_back(control_text(main_window, field));
    EXPECT_EQ(opened, cooked);
    EXPECT_EQ(list_box_items(main_window, IDC_PROPERTY_LIST), properties);
}

TEST_F(item_store_ui_test, remove_is_refused_after_a_hand_edit_inside_the_items_block)
{
    put_players_game();
    start_editor();
    cook("Apple Pie");
    std::string items = game.read(ITEMS);
    // "inv_name = Apple Pie" is exactly 20 characters, so only that text inside the cooked section
    // becomes the Tart version.
    items.replace(items.find("inv_name = Apple Pie"), 20, "inv_name = Apple Tart");
    game.write(ITEMS, items);
    const auto before = game.tree();

    HWND dialog = open_remove_item();
    ASSERT_NE(dialog, nullptr);
    // Remove notices that the cooked block in items.ltx differs from what was written and refuses,
    // naming that file.
    EXPECT_EQ(remove(dialog, "Apple Pie", "Error"),
              "'Apple Pie' cannot be removed automatically: '" + game.file(ITEMS) +
                  "' was changed after it was added. Nothing was changed.");
    EXPECT_EQ(game.tree(), before);
    // The refused item stays listed.
    EXPECT_EQ(list_box_items(dialog, IDC_RECORD_LIST).size(), 1u);
}

TEST_F(item_store_ui_test, stand_in_build_refuses_to_cook_into_a_real_game_without_its_files)
{
    // Only fsgame.ltx, with none of the game's configuration files, so anything Cook writes would
    // have to come from the build's own copies.
    game.write("\\fsgame.ltx", "$game_root$ = false| false| $fs_root$|\r\n");
    const auto before = game.tree();
    start_editor();
    fill_item("Apple Pie");
    HWND options = open_dialog(IDC_COOK, "Cook Options");
    ASSERT_NE(options, nullptr);
    // Traders are not ticked here, yet the refusal names a trade file.
    click_button(options, IDC_COOK_NOW);
    EXPECT_EQ(answer_message_box(editor, "Error"),
              "The item was not cooked: '" + game.file("\\gamedata\\config\\misc\\trade_barman.ltx") +
                  "' would be written from this program's stand-in copy, which must never go into a real game. "
                  "Please unpack the game's own configuration files first (or build Simmerlok with them, as its "
                  "README says). Nothing was changed.");
    EXPECT_EQ(game.tree(), before);
}

// The test-only stop ends the editor's test build after the k-th rename of the removal's commit; the
// next start of the editor rolls it back.
TEST_F(item_store_ui_test, interrupted_remove_is_rolled_back_at_the_next_start)
{
    put_players_game();
    start_editor();
    cook("Apple Pie");
    // The editor is closed so that the stoppable build can be started over the same game for each
    // k.
    close_window(main_window);
    DWORD exit_code = 0;
    ASSERT_TRUE(wait_for_exit(editor, exit_code));
    // Snapshot with Apple Pie cooked. Every interrupted removal must be rolled back to it.
    const auto before = game.tree();
    // Each k stops the removal after a different rename of its commit: the first one, a middle one
    // and a later one.
    for (int k : {1, 6, 13}) {
        SCOPED_TRACE(k);
        // Set only for this start so the child process inherits it. It is cleared right after, so
        // the recovering start runs without the stop.
        SetEnvironmentVariableA("SIMMERLOK_STOP_AFTER_MOVE", std::to_string(k).c_str());
        start_editor(STOPPABLE_EDITOR);
        SetEnvironmentVariableA("SIMMERLOK_STOP_AFTER_MOVE", nullptr);
        HWND dialog = open_remove_item();
        ASSERT_NE(dialog, nullptr);
        SendDlgItemMessageA(dialog, IDC_RECORD_LIST, LB_SETCURSEL, 0, 0);
        click_button(dialog, IDC_REMOVE_RECORD);
        // The warning's wording is not checked here. Answering it starts the removal that the stop
        // cuts short.
        EXPECT_FALSE(answer_message_box(editor, "Warning").empty());
        ASSERT_TRUE(wait_for_exit(editor, exit_code));
        // The stop ends the test build with exit code 3, unlike a normal close.
        EXPECT_EQ(exit_code, 3u);
        // The interrupted commit has left the game part-way changed.
        EXPECT_NE(game.tree(), before);

        start_editor();  // recovers on start
        // Recovery on a normal start returns the tree to the snapshot before the next k runs.
        EXPECT_EQ(game.tree(), before);
        close_window(main_window);
        ASSERT_TRUE(wait_for_exit(editor, exit_code));
    }
}

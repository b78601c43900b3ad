// A UI test over a temporary game directory that the game's registry value names while it runs.
#pragma once

#include "tests/unit/test_support.h"
#include "ui_driver.h"

class GameSession : public UiTest {
protected:
    TempDirectory game;

    void SetUp() override { set_registry_install_path(game.path()); }
    void TearDown() override
    {
        UiTest::TearDown();
        set_registry_install_path("");
        set_gog_path("", RegistryView::bits_32);
        set_steam_path("");
    }

    // GOG's record of the game, which its installer writes in the 32-bit view; empty removes it.
    static void set_gog_path(const std::string& path, RegistryView view)
    {
        set_registry_value(RegistryRoot::local_machine, "SOFTWARE\\GOG.com\\Games\\1207660573", "path", path, view);
    }

    // The user's Steam folder, as Steam writes it; empty removes it.
    static void set_steam_path(const std::string& path)
    {
        set_registry_value(RegistryRoot::current_user, "Software\\Valve\\Steam", "SteamPath", path);
    }
};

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
    }
};

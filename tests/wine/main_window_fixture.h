// Builds the real main window with every control, as start-up does, inside the test
// process, and pumps messages through the program's own loop step.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "app/toolkit/globals.h"
#include "app/toolkit/window_main.h"

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    CWINDOWMAIN& Main() { return *MainObject; }
    HWND MainHandle() { return MainObject->MainWindow.Handle(); }
};

// Handles every queued message the way the message loop does, until none is left.
void PumpMessages();
std::string WindowText(HWND window);
// Synthesised input, delivered through the system's input queue.
void PressKey(WORD key, bool up);
void RightClickAt(HWND window);

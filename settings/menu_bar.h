// The real menus of the main window, made from the menu layout once at start-up and
// destroyed at exit. CWINDOWMAIN::BuildMenuBar and CWINDOWMAIN::DestroyMenus live here.
#pragma once
#include "app/toolkit/window_main.h"
#include "settings/core/menu_layout.h"

// The member of the main object that holds a menu.
CMENU& MenuOf(CWINDOWMAIN& main, MenuId menu);

// The wave output devices counted when the menus were built, the wave mapper not included;
// the device items are greyed and checked from it.
extern int WaveOutputDeviceCount;

// The product names of the wave mapper (first) and of every output device.
std::vector<std::string> WaveOutputNames();

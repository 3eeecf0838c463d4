// What the main window is doing; the views draw only in Normal, the title shows the song
// only in Minimized.
#pragma once
#include <cstdint>

enum class AppWindowState : int32_t { Starting = 0, Normal = 1, Minimized = 2 };

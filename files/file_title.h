// The file title of a path: the file name without its directory, as the system's
// common dialogs give it. Song titles and play list titles fall back on it.
#pragma once
#include <string>

std::string FileTitle(const char* path);

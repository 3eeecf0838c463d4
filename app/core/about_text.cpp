#include "app/core/about_text.h"

std::string ComposeAboutText(const std::string& libraryDescription,
                             const std::string& libraryVersion) {
    std::string text = "Lumivox\r\nVersion 2.8.0\r\n\r\n";
    text += libraryDescription.empty() ? "SNESAPU.DLL" : libraryDescription;
    text += "\r\n";
    text += "Version ";
    text += libraryVersion.empty() ? "2.0 compatible" : libraryVersion;
    return text;
}

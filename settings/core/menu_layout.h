// The menu bar as data: the 21 menus, the order they are made in, and what each holds, item
// by item. The window code walks this to build the real menus, and the tests read the real
// menus back against it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "settings/core/menu_ids.h"

// In creation order: every submenu exists before the popup that receives it, and the bar
// comes last. The menus are destroyed at exit in this same order.
enum class MenuId : uint8_t {
    File,
    Device,
    Channels,
    Bits,
    Rate,
    Interpolation,
    Pitch,
    Separation,
    Feedback,
    Speed,
    Volume,
    Mute,
    Misc,
    PlayTime,
    Order,
    View,
    Priority,
    Options,
    PlaySelect,
    PlayList,
    Bar,
};
constexpr int kMenuCount = static_cast<int>(MenuId::Bar) + 1;

enum class MenuItemKind : uint8_t {
    Command,  // a plain item; its check mark, where it has one, is a tick
    Radio,    // drawn with a bullet as its check mark
    Separator,
    Popup,  // opens `submenu`; carries no command id of its own
};

struct MenuItem {
    MenuItemKind kind;
    uint32_t id;  // 0 for separators and popups
    std::string caption;
    MenuId submenu;  // popups only
};

// "&", the item's number (0 for the mapper), a tab, then the product name, of which the
// system's capability record holds at most 31 characters.
std::string DeviceCaption(int deviceIndex, const std::string& productName);

// The items of one menu in order. The device menu is built from the product names of the
// wave mapper (first) and of every output device.
std::vector<MenuItem> MenuItems(MenuId menu, const std::vector<std::string>& deviceNames = {});

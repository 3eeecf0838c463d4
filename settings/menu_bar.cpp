#include "settings/menu_bar.h"

#include <mmsystem.h>

int WaveOutputDeviceCount = 0;

namespace {

// In MenuId order, which is the order of creation and of destruction.
CMENU CWINDOWMAIN::*const kMenuMembers[kMenuCount] = {
    &CWINDOWMAIN::FileMenu,       &CWINDOWMAIN::DeviceMenu,     &CWINDOWMAIN::ChannelsMenu,
    &CWINDOWMAIN::BitsMenu,       &CWINDOWMAIN::RateMenu,       &CWINDOWMAIN::InterpolationMenu,
    &CWINDOWMAIN::PitchMenu,      &CWINDOWMAIN::SeparationMenu, &CWINDOWMAIN::FeedbackMenu,
    &CWINDOWMAIN::SpeedMenu,      &CWINDOWMAIN::VolumeMenu,     &CWINDOWMAIN::MuteMenu,
    &CWINDOWMAIN::MiscMenu,       &CWINDOWMAIN::PlayTimeMenu,   &CWINDOWMAIN::OrderMenu,
    &CWINDOWMAIN::ViewMenu,       &CWINDOWMAIN::PriorityMenu,   &CWINDOWMAIN::OptionsMenu,
    &CWINDOWMAIN::PlaySelectMenu, &CWINDOWMAIN::PlayListMenu,   &CWINDOWMAIN::MenuBar,
};

}  // namespace

CMENU& MenuOf(CWINDOWMAIN& main, MenuId menu) {
    return main.*kMenuMembers[static_cast<int>(menu)];
}

std::vector<std::string> WaveOutputNames() {
    const UINT devices = waveOutGetNumDevs();
    std::vector<std::string> names;
    for (int device = -1; device < static_cast<int>(devices); ++device) {
        WAVEOUTCAPSA caps{};
        const UINT id = device < 0 ? WAVE_MAPPER : static_cast<UINT>(device);
        waveOutGetDevCapsA(id, &caps, sizeof caps);
        caps.szPname[sizeof caps.szPname - 1] = 0;
        names.push_back(caps.szPname);
    }
    return names;
}

void CWINDOWMAIN::BuildMenuBar() {
    const std::vector<std::string> devices = WaveOutputNames();
    WaveOutputDeviceCount = static_cast<int>(devices.size()) - 1;
    for (int m = 0; m < kMenuCount; ++m) {
        const MenuId id = static_cast<MenuId>(m);
        CMENU& menu = MenuOf(*this, id);
        if (id == MenuId::Bar)
            menu.CreateBar();
        else
            menu.CreatePopup();
        for (const MenuItem& item : MenuItems(id, devices)) {
            switch (item.kind) {
            case MenuItemKind::Command: menu.AppendItem(item.id, item.caption.c_str()); break;
            case MenuItemKind::Radio:
                menu.AppendRadioItem(item.id, item.caption.c_str(), true);
                break;
            case MenuItemKind::Separator: menu.AppendSeparator(); break;
            case MenuItemKind::Popup:
                menu.AppendPopup(0, item.caption.c_str(), MenuOf(*this, item.submenu).Handle());
                break;
            }
        }
    }
    MainWindow.SetMenu(MenuBar.Handle());
    MainWindow.DrawMenuBar();
}

void CWINDOWMAIN::DestroyMenus() {
    for (int m = 0; m < kMenuCount; ++m) MenuOf(*this, static_cast<MenuId>(m)).Destroy();
}

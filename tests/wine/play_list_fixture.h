// The real main window with its list boxes, the library test double and the recorded
// device, plus ways to fill and read the play list and to hand it files as the desktop
// does.
#pragma once
#include <windows.h>
#include <shellapi.h>

#include <cstring>
#include <string>
#include <vector>

#include "files/core/spc_image.h"
#include "playback/core/playback_state.h"
#include "transport_fixture.h"

class PlayListTest : public TransportTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // n items "C:\songs\<i>.spc" titled "Song <i>".
    void FillList(int count);
    Lines Titles();
    Lines Paths();
    std::vector<int> Marks();
    int Selected();
    // An SPC file in the test's folder whose tag carries songTitle (none when empty).
    std::string MakeSpc(const std::string& name, const std::string& songTitle = "");
    // The item currently loaded, by its file name.
    std::string PlayingName();
};

// A drop handle as the shell hands one to WM_DROPFILES: a DROPFILES block in movable
// global memory with the names after it, the last followed by a second zero.
HDROP MakeDrop(const std::vector<std::string>& paths);
// Sets or clears Shift in this thread's keyboard state.
void HoldShift(bool held);

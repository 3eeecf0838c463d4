// The play orders: which item follows one that has ended, and how starting an item
// resets the Played marks of the others so that a pass runs the way the order says.
#pragma once
#include <cstdint>

#include "files/core/play_list_model.h"

// Values of Settings.PLAYTYPE, in the order of the "&Order" menu.
enum PlayOrder : uint32_t {
    OrderStop = 0,
    OrderDown = 1,
    OrderUp = 2,
    OrderRandom = 3,
    OrderShuffle = 4,
    OrderCurrent = 5,
};

// Down treats the items before the started one as played, Up the items after it; the
// other known orders start a fresh pass. Unknown orders leave the marks alone.
void MarkOthers(uint32_t order, int32_t index, PlayListMarks& list);
// The marking done when an item starts: its own mark, then MarkOthers when asked for.
void MarkStartedItem(uint32_t order, int32_t index, bool markOthers, PlayListMarks& list);

enum class AfterEnd {
    Stop,      // close the device
    Replay,    // close it and start the current file again
    PlayItem,  // start the item at NextItem::index, without MarkOthers
    PlayOn,    // an unknown order: nothing happens
};
struct NextItem {
    AfterEnd action;
    int32_t index;
};

// A uniform draw from 0 to range - 1 (the program passes its one generator).
using DrawBelow = uint32_t (*)(uint32_t range);

// What follows an ended item. Down, Up and Shuffle take an unplayed item; when every
// item has been played the marks are cleared and a new pass begins. The scratch list
// is left empty.
NextItem ChooseNextItem(uint32_t order, PlayListMarks& list, DrawBelow draw);

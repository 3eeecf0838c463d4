#include "files/core/play_order.h"

namespace {

void ClearAllMarks(PlayListMarks& list) {
    for (int32_t i = 0; i < list.Count(); ++i) list.SetPlayed(i, false);
}

// -1 when every item is played.
int32_t LowestUnplayed(const PlayListMarks& list) {
    for (int32_t i = 0; i < list.Count(); ++i)
        if (!list.Played(i)) return i;
    return -1;
}

int32_t HighestUnplayed(const PlayListMarks& list) {
    for (int32_t i = list.Count() - 1; i >= 0; --i)
        if (!list.Played(i)) return i;
    return -1;
}

// A uniform pick among the unplayed items, gathered in the scratch list in index order.
int32_t DrawUnplayed(PlayListMarks& list, DrawBelow draw) {
    list.ClearScratch();
    for (int32_t j = 0; j < list.Count(); ++j)
        if (!list.Played(j)) list.AddScratch(j);
    int32_t chosen = -1;
    const int32_t entries = list.ScratchCount();
    if (entries > 0) chosen = list.ScratchAt(static_cast<int32_t>(draw(entries)));
    list.ClearScratch();
    return chosen;
}

int32_t ChooseUnplayed(uint32_t order, PlayListMarks& list, DrawBelow draw) {
    switch (order) {
    case OrderDown: return LowestUnplayed(list);
    case OrderUp: return HighestUnplayed(list);
    default: return DrawUnplayed(list, draw);
    }
}

}  // namespace

void MarkOthers(uint32_t order, int32_t index, PlayListMarks& list) {
    if (order > OrderCurrent) return;
    for (int32_t i = 0; i < list.Count(); ++i) {
        if (i == index) continue;
        bool played = false;
        if (order == OrderDown) played = i < index;
        if (order == OrderUp) played = i > index;
        list.SetPlayed(i, played);
    }
}

void MarkStartedItem(uint32_t order, int32_t index, bool markOthers, PlayListMarks& list) {
    list.SetPlayed(index, true);
    if (markOthers) MarkOthers(order, index, list);
}

NextItem ChooseNextItem(uint32_t order, PlayListMarks& list, DrawBelow draw) {
    if (order == OrderStop) return {AfterEnd::Stop, -1};
    if (order == OrderCurrent) return {AfterEnd::Replay, -1};
    if (order > OrderCurrent) return {AfterEnd::PlayOn, -1};

    const int32_t count = list.Count();
    if (count == 0) return {AfterEnd::Stop, -1};
    if (count == 1) return {AfterEnd::PlayItem, 0};
    if (order == OrderRandom) return {AfterEnd::PlayItem, static_cast<int32_t>(draw(count))};

    int32_t next = ChooseUnplayed(order, list, draw);
    if (next < 0) {
        // The pass is over: every item counts as unplayed again.
        ClearAllMarks(list);
        next = ChooseUnplayed(order, list, draw);
    }
    return {AfterEnd::PlayItem, next};
}

#include "files/core/list_edits.h"

int32_t AddPosition(int mode, bool altButtons, int32_t selected, int32_t count) {
    const bool insert =
        (mode == kAddInsert || (mode == kAddByButton && altButtons)) && count > 0 && selected >= 0;
    return insert ? selected : count;
}

RemovalView ViewAfterRemoval(int32_t selected, int32_t firstVisible, int32_t count) {
    RemovalView view{firstVisible, selected};
    if (firstVisible > 0 && count - firstVisible < 11) view.firstVisible = count - 11;
    const int32_t last = count - 2;  // the last index once the item is gone
    if (view.selection > last) view.selection = last;
    if (view.selection < 0) view.selection = kNoItem;
    return view;
}

int32_t MoveTarget(int32_t selected, int32_t count, int32_t step) {
    if (selected < 0) return kNoItem;
    const int32_t target = selected + step;
    return target >= 0 && target < count ? target : kNoItem;
}

DropPlacement::DropPlacement(bool altButtons, int32_t selected, int32_t count)
    : insert_(altButtons && count > 0 && selected >= 0), selected_(selected), count_(count) {}

int32_t DropPlacement::NextInsertIndex() const {
    return insert_ ? selected_ + added_ : kNoItem;
}

void DropPlacement::ItemAdded() {
    ++added_;
    ++count_;
}

int32_t DropPlacement::SelectionAfter() const {
    if (added_ == 0) return kNoItem;
    return insert_ ? selected_ + added_ - 1 : count_ - 1;
}

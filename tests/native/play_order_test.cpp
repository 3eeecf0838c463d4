// The play orders over a list model: the sequences a user hears, and the marks behind them.
#include "files/core/play_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "app/core/random_draw.h"

namespace {

class MarksModel : public PlayListMarks {
public:
    explicit MarksModel(int count) : played_(count, false) {}
    int32_t Count() const override { return static_cast<int32_t>(played_.size()); }
    bool Played(int32_t index) const override { return played_.at(index); }
    void SetPlayed(int32_t index, bool played) override { played_.at(index) = played; }
    void ClearScratch() override { scratch_.clear(); }
    void AddScratch(int32_t index) override { scratch_.push_back(index); }
    int32_t ScratchCount() const override { return static_cast<int32_t>(scratch_.size()); }
    int32_t ScratchAt(int32_t entry) const override { return scratch_.at(entry); }

    std::vector<bool> played_;
    std::vector<int32_t> scratch_;
};

uint32_t DrawLast(uint32_t range) {
    return range - 1;
}

// `steps` items follow one another as each ends.
std::vector<int32_t> Continuing(uint32_t order, MarksModel& list, int steps,
                                DrawBelow draw = RandomBelow) {
    std::vector<int32_t> played;
    for (int i = 0; i < steps; ++i) {
        const NextItem next = ChooseNextItem(order, list, draw);
        EXPECT_EQ(next.action, AfterEnd::PlayItem);
        EXPECT_TRUE(list.scratch_.empty());
        if (next.action != AfterEnd::PlayItem) break;
        played.push_back(next.index);
        MarkStartedItem(order, next.index, false, list);
    }
    return played;
}

// The user starts `first` (with marking); then the items that follow.
std::vector<int32_t> Following(uint32_t order, MarksModel& list, int32_t first, int steps,
                               DrawBelow draw = RandomBelow) {
    MarkStartedItem(order, first, true, list);
    return Continuing(order, list, steps, draw);
}

TEST(PlayOrder, DownAndUpWrapAroundFromTheChosenItem) {
    MarksModel down(3), up(3), single(1);
    EXPECT_EQ(Following(OrderDown, down, 1, 5), (std::vector<int32_t>{2, 0, 1, 2, 0}));
    EXPECT_EQ(Following(OrderUp, up, 1, 5), (std::vector<int32_t>{0, 2, 1, 0, 2}));
    EXPECT_EQ(Following(OrderDown, single, 0, 3), (std::vector<int32_t>{0, 0, 0}));
}

TEST(PlayOrder, AnItemMarkedUnplayedAgainIsPlayedInThisPass) {
    MarksModel list(4);
    MarkStartedItem(OrderDown, 2, true, list);
    list.SetPlayed(0, false);  // as a move resets the mark of the moved item
    EXPECT_EQ(Continuing(OrderDown, list, 3), (std::vector<int32_t>{0, 3, 0}));
}

TEST(PlayOrder, ShufflePlaysEveryItemOncePerPass) {
    SeedRandom(2024);
    const int count = 7;
    MarksModel list(count);
    const std::vector<int32_t> played = Following(OrderShuffle, list, 3, 6 + count * 4);
    // The first pass began with item 3, chosen by the user.
    std::vector<int32_t> pass(played.begin(), played.begin() + 6);
    pass.push_back(3);
    std::sort(pass.begin(), pass.end());
    EXPECT_EQ(pass, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6}));
    std::set<std::vector<int32_t>> orders;
    for (int start = 6; start < static_cast<int>(played.size()); start += count) {
        std::vector<int32_t> whole(played.begin() + start, played.begin() + start + count);
        orders.insert(whole);
        std::sort(whole.begin(), whole.end());
        EXPECT_EQ(whole, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6})) << start;
    }
    EXPECT_GT(orders.size(), 1u);  // each pass draws its own order
}

TEST(PlayOrder, ShuffleDrawsAmongTheUnplayedInIndexOrder) {
    MarksModel list(5);
    MarkStartedItem(OrderShuffle, 4, true, list);
    list.SetPlayed(1, true);
    // Unplayed 0, 2, 3: the last entry drawn is item 3, then 2, then 0; then a new pass.
    EXPECT_EQ(Continuing(OrderShuffle, list, 4, DrawLast), (std::vector<int32_t>{3, 2, 0, 4}));
}

TEST(PlayOrder, RandomIgnoresTheMarksAndMayRepeat) {
    SeedRandom(99);
    MarksModel list(3);
    const std::vector<int32_t> played = Following(OrderRandom, list, 0, 300);
    int repeats = 0;
    for (size_t i = 1; i < played.size(); ++i) repeats += played[i] == played[i - 1];
    EXPECT_GT(repeats, 0);
    EXPECT_EQ(std::set<int32_t>(played.begin(), played.end()).size(), 3u);
    MarksModel full(3);
    for (int i = 0; i < 3; ++i) full.SetPlayed(i, true);
    EXPECT_EQ(ChooseNextItem(OrderRandom, full, DrawLast).index, 2);
    EXPECT_TRUE(full.Played(0));  // no new pass for RND
}

TEST(PlayOrder, OrdersWithoutAListChoice) {
    MarksModel empty(0), two(2);
    const struct {
        uint32_t order;
        MarksModel* list;
        AfterEnd action;
    } cases[] = {
        {OrderStop, &two, AfterEnd::Stop},
        {OrderCurrent, &two, AfterEnd::Replay},
        {6, &two, AfterEnd::PlayOn},
        {OrderDown, &empty, AfterEnd::Stop},
        {OrderShuffle, &empty, AfterEnd::Stop},
        {OrderCurrent, &empty, AfterEnd::Replay},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseNextItem(c.order, *c.list, DrawLast).action, c.action) << c.order;
}

TEST(PlayOrder, MarkOthersByOrder) {
    const struct {
        uint32_t order;
        std::vector<bool> marks;  // after starting item 2 of 5, all marks set before
    } cases[] = {
        {OrderDown, {true, true, true, false, false}},
        {OrderUp, {false, false, true, true, true}},
        {OrderStop, {false, false, true, false, false}},
        {OrderRandom, {false, false, true, false, false}},
        {OrderShuffle, {false, false, true, false, false}},
        {OrderCurrent, {false, false, true, false, false}},
        {9, {true, true, true, true, true}},
    };
    for (const auto& c : cases) {
        MarksModel list(5);
        list.played_.assign(5, true);
        list.SetPlayed(2, false);
        MarkStartedItem(c.order, 2, true, list);
        EXPECT_EQ(list.played_, c.marks) << c.order;
    }
    MarksModel list(3);
    MarkStartedItem(OrderDown, 2, false, list);  // without marking only the item changes
    EXPECT_EQ(list.played_, (std::vector<bool>{false, false, true}));
}

}  // namespace

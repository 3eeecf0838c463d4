// The play list as the window-free rules see it. The list itself lives only in the main
// window's list boxes; the rules reach its Played marks and the Shuffle scratch list
// through this interface, so the same code drives the real controls and the tests.
#pragma once
#include <cstdint>

// The list never holds more items: loading, dropping and adding all stop here.
constexpr int32_t MaxListItems = 1024;

class PlayListMarks {
public:
    virtual int32_t Count() const = 0;
    // An item's Played mark: set once it has been played in the current pass.
    virtual bool Played(int32_t index) const = 0;
    virtual void SetPlayed(int32_t index, bool played) = 0;

    // The Shuffle choice collects the unplayed indexes in a scratch list first.
    virtual void ClearScratch() = 0;
    virtual void AddScratch(int32_t index) = 0;
    virtual int32_t ScratchCount() const = 0;
    virtual int32_t ScratchAt(int32_t entry) const = 0;

protected:
    ~PlayListMarks() = default;
};

// The Learn scenes' walk through a Category: the position 1 … N that the next and previous
// buttons move, and, in random order, the Item drawn without repeats for each display. The walk
// never wraps: at either end a step changes nothing.
//
// Random order applies to the named Categories (4 to 10) only; letters and numbers are always
// walked in catalogue order, whatever the order setting says. Every step away from an Item flags
// the Item drawn for it as used (in catalogue order that is the unused index 0), so in random order
// every Item is shown once before any comes again, the previous button drawing a new Item too.
//
//   learn::ItemSequence sequence(which_Level, objectOrder);
//   if (sequence.isRandomOrder()) sequence.drawRandomItem();
//   show(sequence.shownItem());
//   if (sequence.step(+1)) ...   // false at the last position
#pragma once

#include "content/catalogue.h"

namespace learn {

class ItemSequence {
public:
    // `catalogueOrder` is the `objectOrder` setting. A Category out of range gives an empty walk
    // (no Items, every step refused) and a log line from the catalogue.
    ItemSequence(int category, bool catalogueOrder);
    ItemSequence() = default;   // no Category: an empty walk

    int category() const { return category_; }
    int itemCount() const { return draw_.itemCount(); }
    int itemPosition() const { return itemPosition_; }
    int randomItem() const { return randomItem_; }
    int usedCount() const { return draw_.usedCount(); }
    bool isRandomOrder() const { return randomOrder_; }
    bool isLetters() const { return content::isLetterCategory(category_); }

    // The Item on show: the drawn Item in random order, the position otherwise.
    int shownItem() const { return randomOrder_ ? randomItem_ : itemPosition_; }

    // Draws the next random Item among those not yet flagged (genRndmObj).
    void drawRandomItem();

    bool atFirst() const { return itemPosition_ <= 1; }
    bool atLast() const { return itemPosition_ >= itemCount(); }

    // Leaves the shown Item one step forward (+1) or back (−1): flags it as used and moves the
    // position. Refused, changing nothing, when the position is already at that end.
    bool step(int direction);

private:
    int category_ = 0;
    bool randomOrder_ = false;
    int itemPosition_ = 1;
    int randomItem_ = 0;
    content::RandomDraw draw_;
};

}   // namespace learn

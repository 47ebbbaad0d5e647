/*
 * Settles the order once, at construction, then keeps a position that bounds the walk and, beside
 * it, the drawn Item that a step flags as used.
 */
#include "learn/item_sequence.h"

namespace learn {

namespace {

bool takesRandomOrder(int category) { return category >= content::kColors && category <= content::kVegetables; }

}   // namespace

ItemSequence::ItemSequence(int category, bool catalogueOrder)
    : category_(category),
      randomOrder_(!catalogueOrder && takesRandomOrder(category)),
      draw_(content::itemCount(category)) {}

void ItemSequence::drawRandomItem() { randomItem_ = draw_.draw(); }

bool ItemSequence::step(int direction) {
    // With no Items, position 1 counts as both first and last.
    const bool refused = direction > 0 ? atLast() : atFirst();
    if (direction == 0 || refused) return false;
    itemPosition_ += direction > 0 ? 1 : -1;
    draw_.markUsed(randomItem_);
    return true;
}

}   // namespace learn

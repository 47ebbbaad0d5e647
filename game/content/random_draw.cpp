// The random draw without repeats over a Category's Items.
#include <utility>

#include "content/catalogue.h"
#include "content/range_check.h"
#include "engine/random.h"

namespace content {

namespace {

// A uniform source finds a free Item long before this many tries (with one Item of 26 free, the
// chance of missing it this often is below 1e-28). The bound only keeps a broken injected source
// from hanging the game; the scan that follows still gives a free Item.
constexpr int kTriesPerItem = 64;

}   // namespace

RandomDraw::RandomDraw(int itemCount, Source source) : source_(std::move(source)) { reset(itemCount); }

void RandomDraw::reset(int itemCount) {
    itemCount_ = detail::checkRange("RandomDraw", "item count", itemCount, 0, kMaxItemCount) ? itemCount : 0;
    usedCount_ = 0;
    usedItems_.fill(false);
}

std::uint32_t RandomDraw::nextRandom() { return source_ ? source_() : eng::random32(); }

int RandomDraw::draw() {
    if (itemCount_ == 0) return 0;
    if (usedCount_ >= itemCount_) {
        usedItems_.fill(false);
        usedCount_ = 0;
    }
    const auto count = static_cast<std::uint32_t>(itemCount_);
    int item = 0;
    for (int tries = 0; tries < kTriesPerItem * itemCount_; ++tries) {
        item = static_cast<int>(nextRandom() % count) + 1;
        if (!usedItems_[static_cast<std::size_t>(item)]) return item;
    }
    // Every flag was set by a counted use and fewer than N uses are counted, so an Item is free.
    for (int step = 0; step < itemCount_; ++step) {
        const int candidate = (item + step) % itemCount_ + 1;
        if (!usedItems_[static_cast<std::size_t>(candidate)]) return candidate;
    }
    return item;
}

void RandomDraw::markUsed(int item) {
    if (!detail::checkRange("RandomDraw::markUsed", "item", item, 0, itemCount_)) return;
    usedItems_[static_cast<std::size_t>(item)] = true;
    ++usedCount_;
}

bool RandomDraw::isUsed(int item) const {
    return item >= 0 && item <= itemCount_ && usedItems_[static_cast<std::size_t>(item)];
}

}   // namespace content

#include "engine/menu.h"

#include "engine/engine.h"
#include "engine/events.h"
#include "engine/trace.h"

namespace eng {

// --- MenuItem -------------------------------------------------------------------------------------

std::shared_ptr<MenuItem> MenuItem::create(const std::string& normalImage, const std::string& selectedImage,
                                           MenuCallback cb) {
    return eng::create<MenuItem>(normalImage, selectedImage, std::move(cb));
}

bool MenuItem::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool MenuItem::init(const std::string& normalImage, const std::string& selectedImage, MenuCallback cb) {
    init();
    callback_ = std::move(cb);
    setNormalImage(normalImage);
    setSelectedImage(selectedImage);
    return true;
}

std::string MenuItem::dumpExtra() const {
    return normalImage_ && !normalImage_->file().empty() ? " file=" + trace::quoted(normalImage_->file())
                                                         : std::string();
}

void MenuItem::setNormalImage(const std::string& file) {
    normalImage_ = Sprite::create(file);
    // The item's size, and with it the touch area, follows the normal image; setting the selected
    // one leaves it alone.
    setContentSize(normalImage_->getContentSize());
}

void MenuItem::setSelectedImage(const std::string& file) {
    selectedImage_ = file.empty() ? nullptr : Sprite::create(file);
}

void MenuItem::setSelected(bool s) { selected_ = s; }

void MenuItem::activate() {
    if (enabled_ && callback_) callback_(this);
}

void MenuItem::draw(DrawList& out, const Affine& world, Color4B color) {
    const Sprite* image = normalImage_.get();
    // An absent selected image, or one without a texture, falls back to the normal one, so
    // pressing does not blank the item.
    if (selected_ && selectedImage_ && selectedImage_->texture()) image = selectedImage_.get();
    if (!image || !image->texture()) return;
    // An image of another size than the item is centred on it.
    const Size item = getContentSize();
    const Size size = image->getContentSize();
    // A 110x44 image on a 100x40 item starts at (-5, -2), overhanging equally on opposite sides.
    const Vec2 origin{(item.width - size.width) / 2, (item.height - size.height) / 2};
    out.addQuad(image->texture().get(), Rect{origin, size}, world, color);
}

// --- Menu -----------------------------------------------------------------------------------------

std::shared_ptr<Menu> Menu::create(const std::vector<MenuItemPtr>& items) { return eng::create<Menu>(items); }

bool Menu::init() {
    Engine* e = Engine::current();
    setContentSize(e ? e->director().getWinSize() : Size{});
    setIgnoreAnchorForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool Menu::init(const std::vector<MenuItemPtr>& items) {
    init();
    for (const auto& item : items)
        if (item) addChild(item);
    return true;
}

// Item bounding boxes are in the menu's space, so the world point is brought there once and
// compared with them directly.
MenuItem* Menu::itemAt(Vec2 world) const {
    const Affine toWorld = nodeToWorldTransform();
    if (!toWorld.invertible()) return nullptr;   // collapsed: no touch lands on it
    const Vec2 local = toWorld.inverted().apply(world);
    const std::vector<Node*> order = sortedChildren();
    // Walked from last drawn to first, so of two overlapping items the one on top gets the touch.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isEnabled() && item->isVisible() && item->getBoundingBox().contains(local)) return item;
    }
    return nullptr;
}

bool Menu::shown() const {
    // itemAt() looks only at the item's own flag; a hidden menu or ancestor has to be caught here.
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

void Menu::onEnter() {
    Node::onEnter();
    // Listeners go when a node leaves, so each entry binds a fresh one.
    auto listener = std::make_shared<TouchListener>();
    listener->swallow = true;
    listener->onBegan = [this](const Touch& t) {
        // A touch whose end was dropped (the dispatch switch went off) leaves no item pressed.
        if (MenuItemPtr stale = claimed_.lock()) stale->setSelected(false);
        claimed_.reset();
        if (!enabled_ || !shown()) return false;
        MenuItem* item = itemAt(t.location);
        if (!item) return false;
        item->setSelected(true);
        claimed_ = std::static_pointer_cast<MenuItem>(item->shared_from_this());
        return true;
    };
    listener->onMoved = [this](const Touch& t) {
        if (MenuItemPtr item = claimed_.lock()) item->setSelected(itemAt(t.location) == item.get());
    };
    listener->onEnded = [this](const Touch& t) {
        // The local pointer keeps the item, and the callback stored in it, alive even if the
        // callback removes the item from the menu.
        MenuItemPtr item = claimed_.lock();
        claimed_.reset();
        if (!item) return;
        item->setSelected(false);
        // The callback may remove the menu: nothing of it is touched afterwards.
        if (enabled_ && itemAt(t.location) == item.get()) item->activate();
    };
    listener->onCancelled = [this](const Touch&) {
        if (MenuItemPtr item = claimed_.lock()) item->setSelected(false);
        claimed_.reset();
    };
    addTouchListener(listener);
}

}   // namespace eng

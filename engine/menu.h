// A menu of image items. The menu is a full-window node at the origin; its items are placed in
// its space. It claims and swallows only a touch that begins on one of its enabled, visible items,
// shows that item's selected image while the touch stays on it, and fires the item's callback when
// the touch ends on it; sliding onto another item neither selects nor fires that one. A menu that
// is not shown (it or an ancestor invisible, or collapsed to scale 0) claims nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/sprite.h"

namespace eng {

class MenuItem;
using MenuCallback = std::function<void(MenuItem* item)>;

class MenuItem : public Node {
public:
    static std::shared_ptr<MenuItem> create(const std::string& normalImage, const std::string& selectedImage,
                                            MenuCallback cb);
    bool init() override;
    bool init(const std::string& normalImage, const std::string& selectedImage, MenuCallback cb);
    std::string_view kind() const override { return "item"; }
    std::string dumpExtra() const override;

    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    void setSelected(bool s);
    bool isSelected() const { return selected_; }
    void activate();   // fires the callback
    void setNormalImage(const std::string& file);
    void setSelectedImage(const std::string& file);

    void draw(DrawList& out, const Affine& world, Color4B color) override;

private:
    // The images are held, not added as children: an item is one node in the tree and the dump.
    SpritePtr normalImage_, selectedImage_;
    MenuCallback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};
using MenuItemPtr = std::shared_ptr<MenuItem>;

class Menu : public Node {
public:
    static std::shared_ptr<Menu> create(const std::vector<MenuItemPtr>& items);
    bool init() override;
    bool init(const std::vector<MenuItemPtr>& items);
    std::string_view kind() const override { return "menu"; }
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    void onEnter() override;

private:
    MenuItem* itemAt(Vec2 world) const;
    bool shown() const;
    std::weak_ptr<MenuItem> claimed_;   // the item the claimed touch began on (it may be removed meanwhile)
    bool enabled_ = true;
};
using MenuPtr = std::shared_ptr<Menu>;

}   // namespace eng

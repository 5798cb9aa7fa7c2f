/*
 * Follows one touch at a time from the button it lands on to its end: claimTouch stores the item
 * in tracked_, moves switch its selected state, and the end or a cancel lets it go. While tracked_
 * is set, further touches are refused. Touches and keyboard focus ask the same of the menu:
 * enabled, running and shown with its parents.
 */
#include "engine/render/Menu.h"

#include "engine/core/Director.h"

namespace engine {

Menu* Menu::create() { return createAutoreleased<Menu>(); }

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    Menu* menu = create();
    if (menu == nullptr) return nullptr;
    for (MenuItem* item : items) {
        if (item != nullptr) menu->addChild(item);
    }
    return menu;
}

bool Menu::init() {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::shared().getVisibleSize());
    setPosition(0, 0);
    return true;
}

bool Menu::shownInFull() const {
    for (const Node* node = this; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

bool Menu::contains(const MenuItem& item, Vec2 worldPoint) {
    // Testing in the item's own space keeps the check a plain rectangle at the origin, wherever
    // the item and its parents are placed.
    return item.rect().containsPoint(item.convertToNodeSpace(worldPoint));
}

MenuItem* Menu::itemAt(Vec2 worldPoint) const {
    const auto& children = getChildren();
    // Last child first, so the later of two overlapping items wins; a hidden or disabled one lets
    // the touch through to the one beneath.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item != nullptr && item->isVisible() && item->isEnabled() && contains(*item, worldPoint))
            return item;
    }
    return nullptr;
}

std::vector<MenuItem*> Menu::focusableItems() const {
    std::vector<MenuItem*> items;
    if (!keyFocusable_ || !enabled_ || !isRunning() || !shownInFull()) return items;
    for (Node* child : getChildren()) {
        auto* item = dynamic_cast<MenuItem*>(child);
        if (item != nullptr && item->isVisible() && item->isEnabled()) items.push_back(item);
    }
    return items;
}

bool Menu::claimTouch(const Touch& touch) {
    if (tracked_ || !enabled_ || !isRunning() || !shownInFull()) return false;
    MenuItem* item = itemAt(touch.location);
    if (item == nullptr) return false;
    tracked_ = item;
    item->selected();
    return true;
}

void Menu::claimedTouchMoved(const Touch& touch) {
    if (!tracked_) return;
    const bool over = contains(*tracked_, touch.location);
    // Comparing with the current state calls the item only when the finger crosses its edge, not
    // on each move.
    if (over && !tracked_->isSelected()) tracked_->selected();
    if (!over && tracked_->isSelected()) tracked_->unselected();
}

void Menu::claimedTouchEnded(const Touch& touch) {
    if (!tracked_) return;
    const RefPtr<Menu> keepMenu(this);
    const RefPtr<MenuItem> item = tracked_;
    // Cleared before the handler runs: if that removes the menu, onExit finds nothing left to
    // unselect.
    tracked_.reset();
    const bool over = contains(*item, touch.location);
    item->unselected();
    if (over && item->isVisible() && item->isEnabled()) item->activate();
}

void Menu::claimedTouchCancelled(const Touch&) { dropTrackedItem(); }

void Menu::dropTrackedItem() {
    if (!tracked_) return;
    const RefPtr<MenuItem> item = tracked_;
    tracked_.reset();
    item->unselected();
}

void Menu::onExit() {
    // Without this the item would stay selected and tracked_ would refuse touches after the menu
    // is entered again.
    dropTrackedItem();
    Node::onExit();
}

}  // namespace engine

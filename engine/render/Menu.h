#pragma once
// A menu of buttons. It claims a touch that begins on one of its visible, enabled items (topmost item
// first), so the layers below never see that touch; the director offers a touch to the menus drawn on
// top first. While the finger is down the item shows its selected picture, and only while it is over
// the item; releasing on the item calls its handler, releasing elsewhere (or a cancelled touch) does
// nothing. Handlers may remove the item, the menu or the whole scene: both stay alive for the call.
//
// The menu's position places its bottom-left corner; it starts at (0, 0) with the visible size, so the
// items' positions are screen positions.
//
// Keys and gamepads reach menus through MenuFocus: the buttons of the topmost menu (and of the other
// menus of its layer) take a focus highlight that the arrows move and Enter presses. A menu that the
// keyboard reaches another way (the board's pause button, which P pauses) is kept out of it.

#include <initializer_list>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/MenuItem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Touch.h"

namespace engine {

class Menu final : public Node, public TouchClaimer {
public:
    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    bool init() override;

    void setEnabled(bool enabled) { enabled_ = enabled; }
    [[nodiscard]] bool isEnabled() const { return enabled_; }
    // The item being pressed, if any.
    [[nodiscard]] MenuItem* getSelectedItem() const { return tracked_.get(); }
    // Whether the keyboard's focus may come to this menu's items (true by default).
    void setKeyFocusable(bool focusable) { keyFocusable_ = focusable; }
    [[nodiscard]] bool isKeyFocusable() const { return keyFocusable_; }
    // The items the focus may come to, in child order: the visible, enabled items of a focusable menu
    // that would take a touch now (enabled, running, it and its parents shown). Empty otherwise.
    [[nodiscard]] std::vector<MenuItem*> focusableItems() const;

    TouchClaimer* asTouchClaimer() override { return this; }
    bool claimTouch(const Touch& touch) override;
    void claimedTouchMoved(const Touch& touch) override;
    void claimedTouchEnded(const Touch& touch) override;
    void claimedTouchCancelled(const Touch& touch) override;

    void onExit() override;
    [[nodiscard]] const char* typeName() const override { return "Menu"; }

    Menu() = default;

private:
    ~Menu() override = default;
    [[nodiscard]] MenuItem* itemAt(Vec2 worldPoint) const;
    [[nodiscard]] static bool contains(const MenuItem& item, Vec2 worldPoint);
    [[nodiscard]] bool shownInFull() const;
    void dropTrackedItem();

    RefPtr<MenuItem> tracked_;
    bool enabled_ = true;
    bool keyFocusable_ = true;
};

}  // namespace engine

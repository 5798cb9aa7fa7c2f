#pragma once
// The keyboard's and the gamepad's way through menus and popups, with no code of the game's: a
// highlight over one button of the topmost menu group, which is the menu drawn on top together with
// the other menus of its nearest layer (a popup may hold each of its buttons in a menu of its own).
// The arrows and the d-pad move the highlight to the nearest button that way, Tab to the next one, and
// Return, Keypad Enter, Space or the pad's A press it as a finger would: its selected picture while
// the key is held, its handler (and the click the handler plays) when the key is released over it.
//
// The highlight shows once keys are in use and goes at the next touch; the first key that shows it does
// nothing else. It follows the topmost group every frame, so a popup that opens over a focused menu
// takes the focus (its first button), and when the popup goes the menu below gets its button back.
// Menus that are not key-focusable (Menu::setKeyFocusable) are passed over.
//
// The director owns one: it offers every key to it before the layers, tells it of touches, and lets it
// follow after each frame's input, timers and actions.

#include <utility>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/MenuItem.h"
#include "engine/scene/Keys.h"

namespace engine {

class Node;
class Sprite;

class MenuFocus final {
public:
    // True when the key was the menus': it showed or moved the focus, or pressed or released the
    // focused button. Keys that mean nothing to a focus, and every key while no menu can take the
    // focus, are left to the layers.
    [[nodiscard]] bool handleKey(const KeyEvent& key, Node* scene);
    // Keys are in use: the highlight shows from the next follow on. A touch hides it until then.
    void keysInUse() { inUse_ = true; }
    void touchesInUse() { inUse_ = false; }
    void follow(Node* scene);
    // The button with the highlight on it, or null while none is shown.
    [[nodiscard]] MenuItem* focusedItem() const;
    // Lets go of everything (the director's reset).
    void reset();

private:
    struct Group {
        Node* scope = nullptr;  // the topmost menu's nearest layer, or the scene
        std::vector<MenuItem*> items;
    };
    [[nodiscard]] static Group topmostGroup(Node* scene);
    [[nodiscard]] MenuItem* neighbourOf(const Group& group, Navigation towards) const;
    // The focus onto this group: where it already is, the button it had there before, or the first.
    void settleOn(const Group& group);
    void focusOn(MenuItem* item);
    void showHighlight();
    void hideHighlight();
    void press(const KeyEvent& key);
    [[nodiscard]] bool release(const KeyEvent& key, Node* scene);
    void remember();
    void forgetWhatLeft();

    bool inUse_ = false;
    RefPtr<Node> scope_;
    RefPtr<MenuItem> focused_;
    RefPtr<Sprite> highlight_;
    RefPtr<MenuItem> pressed_;
    KeyEvent pressedKey_;
    // Keys whose press the menus took: their release is the menus' too.
    std::vector<KeyEvent> held_;
    // The button each group below had when a group above took the focus.
    std::vector<std::pair<RefPtr<Node>, RefPtr<MenuItem>>> remembered_;
};

}  // namespace engine

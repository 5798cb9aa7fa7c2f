#pragma once
// Layers receive input. All touches of one event arrive together; the back key arrives on its own, and
// so does each key or gamepad button the menus' focus did not take (engine/scene/Keys.h).
// A layer's position places its bottom-left corner; its content size is the visible design size and it
// scales and rotates around its centre.

#include <vector>

#include "engine/scene/Keys.h"
#include "engine/scene/Node.h"
#include "engine/scene/Touch.h"

namespace engine {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    [[nodiscard]] bool isTouchEnabled() const { return touchEnabled_; }
    void setKeypadEnabled(bool enabled) { keypadEnabled_ = enabled; }
    [[nodiscard]] bool isKeypadEnabled() const { return keypadEnabled_; }

    virtual void onTouchesBegan(const std::vector<Touch>& touches);
    virtual void onTouchesMoved(const std::vector<Touch>& touches);
    virtual void onTouchesEnded(const std::vector<Touch>& touches);
    virtual void onTouchesCancelled(const std::vector<Touch>& touches);
    virtual void onBackKey();
    // Keypad-enabled layers hear the keys and buttons that are not the back key, in every phase.
    virtual void onKey(const KeyEvent& key);
    // Keypad-enabled layers hear it when the window loses focus or is minimised (on a phone, when the
    // host pauses the game), just before the game goes to the background: the moment to pause.
    virtual void onFocusLost();

    [[nodiscard]] const char* typeName() const override { return "Layer"; }

private:
    bool touchEnabled_ = false;
    bool keypadEnabled_ = false;
};

}  // namespace engine

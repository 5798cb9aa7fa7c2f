// Keys and gamepads through menus: the highlight over the topmost menu group, how the arrows, Tab and
// Enter use it, popups taking the focus and giving it back, and what is left to the layers.

#include "engine/render/MenuFocus.h"

#include <gtest/gtest.h>

#include "engine/render/Menu.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::testing {
namespace {

// Records what the menus leave over. Both phases of a key are stored by name alone, so one full
// press that reaches the layer shows as two equal entries.
class KeyLayer final : public Layer {
public:
    static KeyLayer* create() {
        return createAutoreleased<KeyLayer>([](KeyLayer& layer) {
            if (!layer.init()) return false;
            layer.setKeypadEnabled(true);
            return true;
        });
    }
    void onKey(const KeyEvent& key) override { keys.push_back(key.name); }
    std::vector<std::string> keys;
};

// Puts a running scene with one KeyLayer in place. Tests hang their menus below that layer and
// send keys through the director, so a key missing from `layer->keys` was taken by a menu.
class MenuFocusTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        scene = runNewScene();
        layer = KeyLayer::create();
        scene->addChild(layer);
    }

    // The picture is 100 x 50, so a button reaches 50 units to each side of its position and 25
    // above and below it.
    static Sprite* block(Color4B color) {
        return Sprite::createWithTexture(
            Texture::createWithSurface(makePicture(100, 50, solid(color)), "block"));
    }
    // A button at `position` that writes its name into `pressed` when its handler runs.
    MenuItemImage* button(const std::string& name, Vec2 position) {
        MenuItemImage* item = MenuItemImage::createWithSprites(
            block(kRed), block(kGreen), [this, name](MenuItem*) { pressed.push_back(name); });
        item->setPosition(position);
        // The map doesn't own the items and only compares their addresses. Entries of buttons that
        // are gone stay behind; if an address is used again, this assignment replaces the old
        // name.
        names[item] = name;
        return item;
    }
    // Queues one event and runs one frame, so each phase is handled before the next one is sent.
    static void key(const char* name, KeyPhase phase = KeyPhase::Down,
                    KeyDevice device = KeyDevice::Keyboard) {
        director().queueKey(KeyEvent{device, name, phase});
        stepFrames(1);
    }
    static void press(const char* name) {
        key(name, KeyPhase::Down);
        key(name, KeyPhase::Up);
    }
    // Gives "none" while no focus shows and "unknown" for an item that wasn't made by `button`, so
    // a wrong focus fails with a readable name.
    [[nodiscard]] std::string focused() const {
        MenuItem* item = director().getMenuFocus().focusedItem();
        if (item == nullptr) return "none";
        const auto found = names.find(item);
        return found != names.end() ? found->second : "unknown";
    }

    Scene* scene = nullptr;
    KeyLayer* layer = nullptr;
    std::vector<std::string> pressed;
    std::map<const MenuItem*, std::string> names;
};

// A cross of buttons: up, left, middle, right, down.
TEST_F(MenuFocusTest, TheFirstKeyShowsTheFocusThenArrowsMoveToTheNearestButtonThatWay) {
    // "middle" is listed first because the first key puts the focus on the first button. "left"
    // and "down" are a little out of line, so a move can't depend on equal coordinates.
    layer->addChild(
        Menu::create({button("middle", {320, 480}), button("up", {320, 600}), button("left", {150, 470}),
                      button("right", {500, 500}), button("down", {300, 300})}));
    EXPECT_EQ(focused(), "none");
    press("Down");
    EXPECT_EQ(focused(), "middle") << "the first key only shows the focus, on the first button";
    press("Up");
    EXPECT_EQ(focused(), "up");
    press("Down");
    EXPECT_EQ(focused(), "middle");
    press("Left");
    EXPECT_EQ(focused(), "left");
    press("Left");
    EXPECT_EQ(focused(), "left") << "nothing further that way";
    press("Right");
    EXPECT_EQ(focused(), "middle");
    // From "middle" the Down phase already reaches "right" at x 500. The Repeat then finds nothing
    // further and must leave the focus there.
    key("Right", KeyPhase::Down);
    key("Right", KeyPhase::Repeat);
    EXPECT_EQ(focused(), "right") << "a held arrow repeats, up to the edge";
    key("Right", KeyPhase::Up);
    // Goes back to "middle", the nearer of the two buttons to the left, so that the d-pad's step
    // down starts above "down".
    press("Left");
    key("dpdown", KeyPhase::Down, KeyDevice::Pad);
    EXPECT_EQ(focused(), "down") << "the d-pad moves as the arrows do";
    EXPECT_TRUE(layer->keys.empty()) << "the menu took them all";
    EXPECT_TRUE(pressed.empty());
}

// The menus are added in the order b, a, c but have z-orders 2, 1, 3, so the expected a, b, c can
// only come from the drawing order.
TEST_F(MenuFocusTest, TabGoesThroughTheButtonsOfTheLayersMenusInDrawOrderAndRoundAgain) {
    // A popup whose buttons each have a menu of their own, as the cross-promotion's do.
    Layer* popup = Layer::create();
    layer->addChild(popup, 10);
    popup->addChild(Menu::create({button("b", {320, 300})}), 2);
    popup->addChild(Menu::create({button("a", {320, 500})}), 1);
    MenuItemImage* hidden = button("hidden", {100, 100});
    hidden->setVisible(false);
    MenuItemImage* disabled = button("disabled", {200, 100});
    disabled->setEnabled(false);
    // The hidden and the disabled button share a menu with "c", so they must be passed over one by
    // one and not by leaving out their whole menu.
    popup->addChild(Menu::create({hidden, disabled, button("c", {320, 100})}), 3);

    std::vector<std::string> order;
    // Five presses over three usable buttons: the first shows the focus on "a", the next two reach
    // "b" and "c", and the last two prove the wrap to "a" and "b".
    for (int i = 0; i < 5; ++i) {
        press("Tab");
        order.push_back(focused());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "a", "b"}));
}

TEST_F(MenuFocusTest, EnterPressesTheFocusedButtonAsAFingerWould) {
    MenuItemImage* ok = button("ok", {320, 480});
    layer->addChild(Menu::create({ok, button("cancel", {320, 300})}));
    press("Return");
    ASSERT_EQ(focused(), "ok");
    EXPECT_TRUE(pressed.empty()) << "the first key only shows the focus";

    key("Return", KeyPhase::Down);
    EXPECT_TRUE(ok->isSelected()) << "the selected picture while the key is held";
    render(*scene);
    // The point lies 10 below the centre, still within the button's y range of 455 to 505.
    EXPECT_COLOR_AT(kGreen, 320, 470);
    // Neither event may press the button: the Repeat belongs to the key that is already held, and
    // the Up comes from another key than the one that went down.
    key("Return", KeyPhase::Repeat);
    key("Space", KeyPhase::Up);
    EXPECT_TRUE(pressed.empty()) << "a held key presses once, on its own release";
    key("Return", KeyPhase::Up);
    EXPECT_EQ(pressed, std::vector<std::string>{"ok"});
    EXPECT_FALSE(ok->isSelected());

    // Moves from "ok" to "cancel" at y 300. The three keys that follow, Space, Keypad Enter and
    // the pad's "a", then add one "cancel" each.
    press("Down");
    for (const char* name : {"Space", "Keypad Enter"}) press(name);
    key("a", KeyPhase::Down, KeyDevice::Pad);
    key("a", KeyPhase::Up, KeyDevice::Pad);
    EXPECT_EQ(pressed, (std::vector<std::string>{"ok", "cancel", "cancel", "cancel"}));
}

TEST_F(MenuFocusTest, APopupThatOpensTakesTheFocusAndGivesItBackWhenItGoes) {
    layer->addChild(Menu::create({button("play", {320, 600}), button("help", {320, 400})}));
    // The first press shows the focus on "play" and the second moves it to "help", so the focus
    // that is given back later isn't just the first button.
    press("Down");
    press("Down");
    ASSERT_EQ(focused(), "help");

    // Opened by the help button's own handler, as a game's popup is.
    Layer* popup = Layer::create();
    popup->addChild(Menu::create({button("close", {320, 200}), button("next", {500, 200})}));
    layer->addChild(popup, 10);
    stepFrames(1);
    EXPECT_EQ(focused(), "close") << "the popup's first button, without a key";
    press("Right");
    EXPECT_EQ(focused(), "next");
    // "play" and "help" both lie higher than "next", so only the popup's hold on the focus keeps
    // this key from reaching them.
    press("Up");
    EXPECT_EQ(focused(), "next") << "the menu below the popup is out of reach";

    popup->removeFromParent();
    stepFrames(1);
    EXPECT_EQ(focused(), "help") << "back where it was";
}

// The popup takes the focus between the Down and the Up of one key. The release must press neither
// "exit", which is covered, nor "sure", which never saw the key go down.
TEST_F(MenuFocusTest, AButtonCoveredWhileItsKeyIsHeldIsNotPressed) {
    layer->addChild(Menu::create({button("exit", {320, 480})}));
    press("Return");
    key("Return", KeyPhase::Down);
    Layer* popup = Layer::create();
    popup->addChild(Menu::create({button("sure", {320, 300})}));
    layer->addChild(popup, 10);
    stepFrames(1);
    key("Return", KeyPhase::Up);
    EXPECT_TRUE(pressed.empty());
    EXPECT_EQ(focused(), "sure");
}

TEST_F(MenuFocusTest, KeysGoToTheLayersWhenNoMenuCanTakeTheFocus) {
    Menu* pauseButton = Menu::create({button("pause", {320, 830})});
    // This menu is visible and enabled but takes no part in key focus, so the three presses below
    // pass it by and arrive at the layer as six entries.
    pauseButton->setKeyFocusable(false);
    layer->addChild(pauseButton);
    press("Up");
    press("Return");
    press("P");
    EXPECT_EQ(focused(), "none");
    EXPECT_EQ(layer->keys, (std::vector<std::string>{"Up", "Up", "Return", "Return", "P", "P"}));

    // A focusable menu takes the moving keys and the presses, and leaves the others to the layers.
    layer->keys.clear();
    // "Up" now shows the focus on "resume" and is used up by that, while "P" still arrives in both
    // phases.
    layer->addChild(Menu::create({button("resume", {320, 480})}));
    press("Up");
    press("P");
    EXPECT_EQ(focused(), "resume");
    EXPECT_EQ(layer->keys, (std::vector<std::string>{"P", "P"}));
}

TEST_F(MenuFocusTest, ATouchHidesTheFocusAndTheNextKeyOnlyShowsItAgain) {
    layer->addChild(Menu::create({button("one", {320, 600}), button("two", {320, 400})}));
    press("Down");
    press("Down");
    ASSERT_EQ(focused(), "two");
    // The point (10, 10) is far from both buttons, so the touch hides the focus without pressing
    // anything.
    director().queueTouch(TouchPhase::Began, 0, {10, 10});
    director().queueTouch(TouchPhase::Ended, 0, {10, 10});
    stepFrames(1);
    EXPECT_EQ(focused(), "none");
    // The focus returns to "two", where it was before the touch, and doesn't move. The second "Up"
    // is the one that goes to "one".
    press("Up");
    EXPECT_EQ(focused(), "two");
    press("Up");
    EXPECT_EQ(focused(), "one");
}

TEST_F(MenuFocusTest, TheHighlightIsDrawnOverTheFocusedButton) {
    MenuItemImage* item = button("one", {320, 480});
    layer->addChild(Menu::create({item}));
    render(*scene);
    // x is 267, three units left of the button's edge at 270. The colour is read before any key,
    // so the test needs no knowledge of the highlight's own colour.
    const Color4B before = at(320 - 50 - 3, 480);
    press("Tab");
    ASSERT_EQ(focused(), "one");
    render(*scene);
    EXPECT_NE(at(320 - 50 - 3, 480), before) << "the frame stands just outside the button";
    EXPECT_COLOR_AT(kRed, 320, 480);
    director().queueTouch(TouchPhase::Began, 0, {10, 10});
    stepFrames(1);
    render(*scene);
    EXPECT_EQ(at(320 - 50 - 3, 480), before) << "and goes with a touch";
}

TEST_F(MenuFocusTest, TheFocusOfASceneThatWasReplacedIsLetGo) {
    layer->addChild(Menu::create({button("old", {320, 480})}));
    press("Tab");
    ASSERT_EQ(focused(), "old");
    Scene* next = Scene::create();
    KeyLayer* nextLayer = KeyLayer::create();
    next->addChild(nextLayer);
    nextLayer->addChild(Menu::create({button("new", {320, 300})}));
    // The old focus is showing when the scene changes, so after one frame it should stand on the
    // new scene's button without another key.
    director().replaceScene(next);
    stepFrames(1);
    EXPECT_EQ(focused(), "new");
}

}  // namespace
}  // namespace engine::testing

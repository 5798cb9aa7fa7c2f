/*
 * Sends queued touches through the director, one frame at a time, and checks which button claims a
 * touch, which picture it shows and when its handler runs. The layer under the menus counts the
 * touch calls it receives, so an unchanged count means that a menu kept the touch. Items that
 * count their living instances show that a handler may take its own menu, popup or scene apart and
 * that all of it is still freed later. The last test uses a button directly, without touches.
 */
#include "engine/render/Menu.h"

#include <gtest/gtest.h>

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::testing {
namespace {

// A layer that records the touches that reach it.
class RecordingLayer final : public Layer {
public:
    static RecordingLayer* create() { return createAutoreleased<RecordingLayer>(); }
    bool init() override {
        if (!Layer::init()) return false;
        setTouchEnabled(true);
        return true;
    }
    // Each counter grows by one per call, not per touch, so touches delivered together in one
    // vector count once.
    void onTouchesBegan(const std::vector<Touch>&) override { ++began; }
    void onTouchesMoved(const std::vector<Touch>&) override { ++moved; }
    void onTouchesEnded(const std::vector<Touch>&) override { ++ended; }
    int began = 0, moved = 0, ended = 0;
};

// A plain item that counts how many of its kind are alive.
class CountedItem final : public MenuItem {
public:
    static CountedItem* create(Size size, Handler handler) {
        return createAutoreleased<CountedItem>([&](CountedItem& item) {
            if (!item.init()) return false;
            item.setContentSize(size);
            // The item has no picture, so its touch area is just the size set above. The handler
            // is moved out of the parameter, which is empty or unspecified from here on.
            item.setHandler(std::move(handler));
            return true;
        });
    }
    CountedItem() { ++alive(); }
    // The count is shared by the whole process, so a test compares it with the value it read at
    // its start and not with zero.
    static int& alive() {
        static int count = 0;
        return count;
    }

private:
    // Being private, the destructor keeps tests from deleting an item or placing it on the stack.
    // Its life ends when the last reference is released.
    ~CountedItem() override { --alive(); }
};

class MenuTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        scene = runNewScene();
        layer = RecordingLayer::create();
        scene->addChild(layer);
    }

    static Sprite* block(Color4B color) {
        return Sprite::createWithTexture(
            Texture::createWithSurface(makePicture(100, 50, solid(color)), "block"));
    }
    // A red button (green while pressed) at `position`, counting its presses.
    MenuItemImage* button(Vec2 position, int* presses) {
        MenuItemImage* item = MenuItemImage::createWithSprites(block(kRed), block(kGreen),
                                                               [presses](MenuItem*) { ++*presses; });
        item->setPosition(position);
        return item;
    }
    // Uses finger 0 and runs one frame per event, so the effects of a phase can be checked before
    // the next phase is sent.
    static void touch(TouchPhase phase, Vec2 point) {
        director().queueTouch(phase, 0, point);
        stepFrames(1);
    }
    static void tap(Vec2 point) {
        touch(TouchPhase::Began, point);
        touch(TouchPhase::Ended, point);
    }

    Scene* scene = nullptr;
    RecordingLayer* layer = nullptr;
};

TEST_F(MenuTest, PressOnAButtonIsClaimedShowsTheSelectedPictureAndReleaseCallsTheHandler) {
    int presses = 0;
    MenuItemImage* item = button(Vec2(320, 480), &presses);
    Menu* menu = Menu::create({item});
    layer->addChild(menu, 1);
    // With the menu at the origin, the positions of its items are also positions in the layer, and
    // the tests can tap at the same numbers.
    EXPECT_EQ(menu->getPosition(), Vec2(0, 0));

    touch(TouchPhase::Began, Vec2(330, 490));
    EXPECT_TRUE(item->isSelected());
    EXPECT_EQ(menu->getSelectedItem(), item);
    render(*scene);
    EXPECT_COLOR_AT(kGreen, 320, 480);
    EXPECT_EQ(layer->began, 0) << "a claimed touch does not reach the layers";

    touch(TouchPhase::Ended, Vec2(331, 489));
    EXPECT_EQ(presses, 1);
    EXPECT_FALSE(item->isSelected());
    render(*scene);
    EXPECT_COLOR_AT(kRed, 320, 480);
    EXPECT_EQ(layer->ended, 0);
}

// The 100 x 50 button at (320, 480) spans x 270 to 370 and y 455 to 505. The first two taps hit
// opposite corners exactly; the other two miss by one unit, at x 269 and y 506, and go to the
// layer.
TEST_F(MenuTest, TheButtonsEdgesCount) {
    int presses = 0;
    layer->addChild(Menu::create({button(Vec2(320, 480), &presses)}));
    tap(Vec2(270, 455));
    tap(Vec2(370, 505));
    EXPECT_EQ(presses, 2);
    tap(Vec2(269, 480));
    tap(Vec2(320, 506));
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(layer->began, 2);
}

TEST_F(MenuTest, ReleasingElsewhereCancelsAndMovingBackReselects) {
    int presses = 0;
    MenuItemImage* item = button(Vec2(320, 480), &presses);
    layer->addChild(Menu::create({item}));
    touch(TouchPhase::Began, Vec2(320, 480));
    touch(TouchPhase::Moved, Vec2(500, 700));
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(layer->moved, 0) << "the claimed touch stays with the menu";
    touch(TouchPhase::Ended, Vec2(500, 700));
    EXPECT_EQ(presses, 0);

    touch(TouchPhase::Began, Vec2(320, 480));
    // Leaving the button only deselects it while the menu keeps the touch, so coming back to (325,
    // 485) selects it again and the release there counts.
    touch(TouchPhase::Moved, Vec2(500, 700));
    touch(TouchPhase::Moved, Vec2(325, 485));
    EXPECT_TRUE(item->isSelected());
    touch(TouchPhase::Ended, Vec2(325, 485));
    EXPECT_EQ(presses, 1);

    // The touch is cancelled while still over the button, so it is the phase and not the position
    // that keeps the count at 1.
    touch(TouchPhase::Began, Vec2(320, 480));
    touch(TouchPhase::Cancelled, Vec2(320, 480));
    EXPECT_EQ(presses, 1);
    EXPECT_FALSE(item->isSelected());
}

TEST_F(MenuTest, TouchesOffTheButtonsGoToTheLayers) {
    int presses = 0;
    layer->addChild(Menu::create({button(Vec2(320, 480), &presses)}));
    tap(Vec2(100, 100));
    EXPECT_EQ(layer->began, 1);
    EXPECT_EQ(layer->ended, 1);
    EXPECT_EQ(presses, 0);
}

TEST_F(MenuTest, HiddenOrDisabledButtonsAndHiddenMenusClaimNothing) {
    struct Case {
        const char* what;
        std::function<void(Node* holder, Menu* menu, MenuItem* item)> apply;
    };
    // Each case changes one of the three nodes and leaves the other two usable, so every one of
    // these states must be enough on its own to let the touch through.
    const Case cases[] = {
        {"hidden button", [](Node*, Menu*, MenuItem* item) { item->setVisible(false); }},
        {"disabled button", [](Node*, Menu*, MenuItem* item) { item->setEnabled(false); }},
        {"hidden menu", [](Node*, Menu* menu, MenuItem*) { menu->setVisible(false); }},
        {"hidden parent of the menu", [](Node* holder, Menu*, MenuItem*) { holder->setVisible(false); }},
        {"disabled menu", [](Node*, Menu* menu, MenuItem*) { menu->setEnabled(false); }},
    };
    for (const Case& c : cases) {
        int presses = 0;
        Node* holder = Node::create();
        MenuItemImage* item = button(Vec2(320, 480), &presses);
        Menu* menu = Menu::create({item});
        holder->addChild(menu);
        layer->addChild(holder);
        c.apply(holder, menu, item);
        // The layer's count goes on growing from case to case, so each case checks for one more
        // than it found.
        const int before = layer->began;
        tap(Vec2(320, 480));
        EXPECT_EQ(presses, 0) << c.what;
        EXPECT_EQ(layer->began, before + 1) << c.what;
        // Takes this case's button away, so the next case has the spot to itself.
        holder->removeFromParent();
    }
}

// The lower button spans x 270 to 370 and y 455 to 505, the upper one x 280 to 380 and y 445 to
// 495. The point (325, 475) lies on both, while (275, 500) lies on the lower one only.
TEST_F(MenuTest, WhenMenusOverlapTheOneDrawnOnTopWins) {
    int lowerPresses = 0;
    int upperPresses = 0;
    Layer* popup = Layer::create();
    layer->addChild(Menu::create({button(Vec2(320, 480), &lowerPresses)}), 1);
    layer->addChild(popup, 10);
    popup->addChild(Menu::create({button(Vec2(330, 470), &upperPresses)}));
    tap(Vec2(325, 475));
    EXPECT_EQ(upperPresses, 1);
    EXPECT_EQ(lowerPresses, 0);
    // Outside the upper button but on the lower one.
    tap(Vec2(275, 500));
    EXPECT_EQ(lowerPresses, 1);

    // Added later but drawn below: z-order, not the order of adding, decides.
    int underPresses = 0;
    // This button stands exactly where the popup's does, so nothing but the z-order of -5 can
    // decide between them.
    layer->addChild(Menu::create({button(Vec2(330, 470), &underPresses)}), -5);
    tap(Vec2(325, 475));
    EXPECT_EQ(upperPresses, 2);
    EXPECT_EQ(underPresses, 0);
}

// The buttons overlap from x 290 to 370. The second is added later at the same z-order, so it is
// drawn on top and takes the tap at 330.
TEST_F(MenuTest, WithinAMenuTheTopmostButtonWins) {
    int first = 0;
    int second = 0;
    layer->addChild(Menu::create({button(Vec2(320, 480), &first), button(Vec2(340, 480), &second)}));
    tap(Vec2(330, 480));
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 0);
}

TEST_F(MenuTest, AHandlerMayRemoveItsOwnMenu) {
    const int before = CountedItem::alive();
    int presses = 0;
    Menu* menu = Menu::create();
    menu->addChild(CountedItem::create(Size(100, 50), [&](MenuItem* pressed) {
        ++presses;
        // Takes the menu out of the tree while the menu is still handling the touch that led here.
        // The checks below need both the menu and the item to live until the handler returns.
        pressed->getParent()->removeFromParent();
        // Both are still usable for the rest of the handler.
        EXPECT_EQ(pressed->getParent(), menu);
        EXPECT_FALSE(pressed->isSelected());
    }));
    menu->getChildren()[0]->setPosition(320, 480);
    layer->addChild(menu);
    tap(Vec2(320, 480));
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(layer->getChildren().empty());
    // The count is compared only after further frames, since the objects may be held a little
    // longer than the handler runs.
    stepFrames(2);
    EXPECT_EQ(CountedItem::alive(), before) << "the menu and its item are released afterwards";
}

TEST_F(MenuTest, AHandlerMayRemoveItsPopupOrTheWholeScene) {
    const int before = CountedItem::alive();
    int presses = 0;
    Layer* popup = Layer::create();
    Layer* content = Layer::create();
    Menu* menu = Menu::create();
    CountedItem* item = CountedItem::create(Size(100, 50), [&](MenuItem* pressed) {
        ++presses;
        // The popup layer holding the button's menu, two levels up.
        pressed->getParent()->getParent()->getParent()->removeFromParent();
    });
    item->setPosition(320, 480);
    menu->addChild(item);
    content->addChild(menu);
    popup->addChild(content);
    layer->addChild(popup, 10);
    tap(Vec2(320, 480));
    EXPECT_EQ(presses, 1);
    stepFrames(1);
    EXPECT_EQ(CountedItem::alive(), before);

    CountedItem* leave = CountedItem::create(Size(100, 50), [&](MenuItem*) {
        ++presses;
        // The harder case: the handler asks for another scene and empties the running one, all
        // while the button that called it is still in use.
        director().replaceScene(Scene::create());
        director().getRunningScene()->removeAllChildren();
    });
    leave->setPosition(100, 100);
    layer->addChild(Menu::create({leave}));
    tap(Vec2(100, 100));
    EXPECT_EQ(presses, 2);
    stepFrames(2);
    EXPECT_EQ(CountedItem::alive(), before);
}

TEST_F(MenuTest, AMenuTakesOneTouchAtATime) {
    int presses = 0;
    MenuItemImage* item = button(Vec2(320, 480), &presses);
    layer->addChild(Menu::create({item}));
    director().queueTouch(TouchPhase::Began, 0, Vec2(320, 480));
    // The second finger lands on the same button, which the first already holds, so it passes to
    // the layer. Lifting it must not press the button; only finger 0 can, through `touch` below.
    director().queueTouch(TouchPhase::Began, 1, Vec2(330, 480));
    stepFrames(1);
    EXPECT_EQ(layer->began, 1) << "the second finger is not the menu's";
    director().queueTouch(TouchPhase::Ended, 1, Vec2(330, 480));
    stepFrames(1);
    EXPECT_EQ(presses, 0);
    touch(TouchPhase::Ended, Vec2(320, 480));
    EXPECT_EQ(presses, 1);
}

TEST_F(MenuTest, AMenuLeavingTheSceneWhilePressedLetsGo) {
    int presses = 0;
    MenuItemImage* item = button(Vec2(320, 480), &presses);
    // The extra reference keeps the menu alive after it leaves the layer, so its state can still
    // be read.
    RefPtr<Menu> menu(Menu::create({item}));
    layer->addChild(menu.get());
    touch(TouchPhase::Began, Vec2(320, 480));
    EXPECT_TRUE(item->isSelected());
    menu->removeFromParent();
    // Checked without a frame in between: leaving the scene drops the selection at once, not at
    // the next update.
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    touch(TouchPhase::Ended, Vec2(320, 480));
    EXPECT_EQ(presses, 0);
}

TEST_F(MenuTest, ButtonsFromFramesAndFilesUseTheirNormalPictureSize) {
    TempDir dir;
    const std::string normal = savePicture(dir, "n.png", 60, 30, solid(kRed));
    const std::string selected = savePicture(dir, "s.png", 60, 30, solid(kGreen));
    MenuItemImage* item = MenuItemImage::create(normal, selected, nullptr);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), Size(60, 30));
    EXPECT_TRUE(item->getNormalImage()->isVisible());
    EXPECT_FALSE(item->getSelectedImage()->isVisible());
    // Only visibility changes between the two pictures. The button's size stays that of the normal
    // picture, 60 x 30.
    item->selected();
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    item->activate();  // no handler: nothing happens
}

}  // namespace
}  // namespace engine::testing

// The continue or new-game popup and the new-game confirmation, tapped where they are drawn on a
// design-size and a tall screen: what is offered with and without a saved game, what each button
// does to the saved game on disk, and the back key closing either popup.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "app/Modes.h"
#include "engine/render/LabelTTF.h"
#include "engine/render/Menu.h"
#include "engine/render/MenuItem.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "tests/menu/MenuFixture.h"

namespace {

using menutest::MenuFixture;
using menutest::StoredEntries;
using menutest::StoredValue;

// Drives a real menu scene by touches at design points and reads back what happened. A test first
// puts in the settings store what its case needs, then runs a menu, lets its entrances finish and
// taps a mode button, which raises the continue popup. The next tap or back press is judged by the
// popup the menu reports, the layers left on it, the settings file, the click effects and the
// scene queued in the director. A started game is only queued by the tap, so one more frame is
// stepped before asking whether it runs.
class ContinuePopupTest : public MenuFixture {
protected:
    // A menu at rest, then the Classic button; the popup's entrance is over.
    MenuScene* openClassicPopup(engine::Size frame = {640, 960}) {
        MenuScene* menu = startMenu(frame);
        // gtest's ASSERT macros need a function returning void, so a failed start is handed back
        // as null and the calling test asserts on it.
        if (menu == nullptr) return nullptr;
        settle();
        tap(at(320, 500));
        step(menutest::kScaleInFrames);
        // The Classic button's own click is dropped here, so a test's effects() begin with its
        // first action inside the popup.
        clearRecords();
        return menu;
    }

    void saveClassic(int level, int score, int progress) {
        store().setInt("GLINTMERE_CLASSIC_SAVED_LEVEL", level);
        store().setInt("GLINTMERE_CLASSIC_SAVED_SCORES", score);
        store().setInt("GLINTMERE_CLASSIC_SAVED_PROGRESS", progress);
        // onDisk() reads the file through a second store, so values left in memory would be absent
        // from a test's snapshot. A failed flush marks the test as failed but returns only from
        // this helper.
        ASSERT_TRUE(store().flush());
    }

    // The popup layers now on the menu (z 10, not the main menu's).
    [[nodiscard]] int popupLayers() const {
        int count = 0;
        for (const engine::Node* child : menu()->getChildren())
            count += child->getLocalZOrder() == 10 ? 1 : 0;
        return count;
    }
};

// Relies on a popup layer holding exactly two children, the dimming picture at z 0 and the content
// at z 1, so the last one is the content. Gives null with no popup or any other number of
// children, which callers assert on.
engine::Node* contentOf(const MenuScene& menu) {
    engine::Layer* popup = menu.getPopupLayer();
    if (popup == nullptr || popup->getChildren().size() != 2) return nullptr;
    return popup->getChildren().back();
}

// Finds a sprite by comparing texture pointers, which works because the shared cache hands out one
// texture per file. The null check keeps a picture that failed to load from matching a sprite that
// has no texture. Only direct children are searched.
const engine::Sprite* pictureIn(const engine::Node& parent, const std::string& file) {
    const engine::Texture* texture = engine::TextureCache::shared().addImage(file);
    for (const engine::Node* child : parent.getChildren()) {
        const auto* sprite = dynamic_cast<const engine::Sprite*>(child);
        if (sprite != nullptr && texture != nullptr && sprite->getTexture() == texture) return sprite;
    }
    return nullptr;
}

struct PopupCase {
    const char* name;
    engine::Size frame;
    bool saved;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of PopupCase.
// Failures then show the case's name instead of its raw bytes.
void PrintTo(const PopupCase& c, std::ostream* out) { *out << c.name; }

// WithParamInterface adds GetParam() to a fixture that already derives from gtest's Test, so the
// helpers above remain usable in the parameterised test.
class ContinuePopupLayout : public ContinuePopupTest, public ::testing::WithParamInterface<PopupCase> {};

// Opens the popup by hand instead of through openClassicPopup(), which would step past the
// entrance whose scale is measured here.
TEST_P(ContinuePopupLayout, StandsWhereTheDesignPlacesItAndItsNewGameButtonIsTappedThere) {
    const PopupCase& c = GetParam();
    if (c.saved) saveClassic(2, 0, 0);
    MenuScene* menu = startMenu(c.frame);
    ASSERT_NE(menu, nullptr);
    settle();
    tap(at(320, 500));
    // Read after startMenu(), which sets extraSize from the frame. Expected positions add it by
    // hand, while taps get the same offset from at().
    const float half = extraSize.height / 2;

    engine::Layer* popup = menu->getPopupLayer();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getParent(), menu);
    EXPECT_EQ(popup->getLocalZOrder(), 10);
    const engine::Sprite* dimming = pictureIn(*popup, "semi_trans_bg.png");
    ASSERT_NE(dimming, nullptr);
    EXPECT_EQ(dimming->getPosition(), engine::Vec2(320, half + 480));
    EXPECT_EQ(dimming->getLocalZOrder(), 0);
    engine::Node* content = contentOf(*menu);
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->getLocalZOrder(), 1);
    EXPECT_EQ(content->getPosition(), engine::Vec2(0, 0));
    const engine::Sprite* background = pictureIn(*content, "menu_popup_bg.png");
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getPosition(), engine::Vec2(320, half + 480));

    // The entrance: from nothing up to 1.2 in 0.4 s, then back to 1 in 0.1 s.
    EXPECT_EQ(content->getScale(), 0);
    step(24);
    EXPECT_NEAR(content->getScale(), 1.2f, 1e-4);
    step(6);
    EXPECT_NEAR(content->getScale(), 1.0f, 1e-4);

    ASSERT_NE(menu->getContinueItem(), nullptr);
    EXPECT_EQ(menu->getContinueItem()->isVisible(), c.saved);
    EXPECT_EQ(menu->getContinueItem()->getPosition(), engine::Vec2(320, half + 540));
    ASSERT_NE(menu->getNewGameItem(), nullptr);
    // With nothing saved Continue is hidden and the other two close the gap: New game rises by 50,
    // from 450 to 500, and Main by half of that, from 360 to 385.
    const float shift = c.saved ? 0 : 50;
    EXPECT_EQ(menu->getNewGameItem()->getPosition(), engine::Vec2(320, half + 450 + shift));
    bool mainFound = false;
    for (engine::Node* node : menu->getNewGameItem()->getParent()->getChildren()) {
        // Main is recognised by its picture: buttonFrame() gives an empty string for an item
        // showing another one, and that item is passed over.
        if (menutest::buttonFrame(*dynamic_cast<engine::MenuItem*>(node), {"menu_button_main_on.png"})
                .empty())
            continue;
        mainFound = true;
        EXPECT_EQ(node->getPosition(), engine::Vec2(320, half + 360 + shift / 2));
    }
    // Without this the loop would pass having checked nothing if no item showed the Main picture.
    EXPECT_TRUE(mainFound);

    tap(at(320, 450 + shift));
    if (c.saved) {
        EXPECT_EQ(menu->shownPopup(), MenuPopup::NewGame);
    } else {
        EXPECT_NE(director().getNextScene(), nullptr) << "nothing saved: the game starts at once";
    }
}

// gtest appends this to the test's name, so case names must be unique and made of letters, digits
// or underscores, without spaces.
std::string popupCaseName(const ::testing::TestParamInfo<PopupCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Screens, ContinuePopupLayout,
                         ::testing::Values(PopupCase{"DesignSaved", {640, 960}, true},
                                           PopupCase{"DesignNothingSaved", {640, 960}, false},
                                           PopupCase{"TallSaved", {720, 1280}, true},
                                           PopupCase{"TallNothingSaved", {720, 1280}, false}),
                         popupCaseName);

// Continue needs a higher level, a score or a progress; New game starts at once only over a blank saved
// game (level 1 or less, score and progress exactly 0), so a negative stored score still asks first.
TEST_F(ContinuePopupTest, ContinueNeedsASavedGameAndNewGameAsksFirstUnlessTheSavedGameIsBlank) {
    // buttonY picks the mode button to tap: 500 is Classic, 390 Arcade and 280 Time Attack. The
    // two flags are separate because the negative score tells them apart: -5 is not offered for
    // continuing, yet New game still asks first.
    struct SavedCase {
        const char* name;
        int mode;
        float buttonY;
        StoredEntries saved;
        bool offered;
        bool asksFirst;
    };
    const SavedCase cases[] = {
        {"Classic, nothing", MODE_CLASSIC, 500, {}, false, false},
        {"Classic, a score", MODE_CLASSIC, 500, {{"GLINTMERE_CLASSIC_SAVED_SCORES", 5}}, true, true},
        {"Classic, a negative score",
         MODE_CLASSIC,
         500,
         {{"GLINTMERE_CLASSIC_SAVED_SCORES", -5}},
         false,
         true},
        {"Classic, level 0", MODE_CLASSIC, 500, {{"GLINTMERE_CLASSIC_SAVED_LEVEL", 0}}, false, false},
        {"Arcade, level 3 score 0", MODE_ARCADE, 390, {{"GLINTMERE_ARCADE_SAVED_LEVEL", 3}}, true, true},
        {"Time Attack, level 1 score 0 progress 10",
         MODE_TIME_ATTACK,
         280,
         {{"GLINTMERE_TIME_ATTACK_SAVED_LEVEL", 1}, {"GLINTMERE_TIME_ATTACK_SAVED_PROGRESS", 10}},
         true,
         true},
        {"Time Attack, another mode's game",
         MODE_TIME_ATTACK,
         280,
         {{"GLINTMERE_CLASSIC_SAVED_LEVEL", 4}},
         false,
         false},
    };
    for (const SavedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one store, so a score of 5 from one row would leak into the next. Each
        // key the table writes is put back to blank, level 1 and the rest 0, before the row's own
        // entries go in. A row using another key needs that key added here.
        for (const char* key : {"GLINTMERE_CLASSIC_SAVED_LEVEL", "GLINTMERE_CLASSIC_SAVED_SCORES",
                                "GLINTMERE_ARCADE_SAVED_LEVEL", "GLINTMERE_TIME_ATTACK_SAVED_LEVEL",
                                "GLINTMERE_TIME_ATTACK_SAVED_PROGRESS"}) {
            store().setInt(key, std::string(key).ends_with("LEVEL") ? 1 : 0);
        }
        apptest::storeEntries(store(), c.saved);
        MenuScene* menu = startMenu();
        ASSERT_NE(menu, nullptr);
        settle();
        tap(at(320, c.buttonY));
        step(menutest::kScaleInFrames);
        ASSERT_NE(menu->getContinueItem(), nullptr);
        EXPECT_EQ(menu->getContinueItem()->isVisible(), c.offered);

        // The item's position already includes the E/2 offset, so it goes to tap() without at().
        tap(menu->getNewGameItem()->getPosition());
        // A game that starts at once leaves the continue popup standing until the scene changes,
        // so Continue is the expected answer there.
        EXPECT_EQ(menu->shownPopup(), c.asksFirst ? MenuPopup::NewGame : MenuPopup::Continue);
        EXPECT_EQ(director().getNextScene() != nullptr, !c.asksFirst);
    }
}

TEST_F(ContinuePopupTest, NewGameWithNothingSavedStartsAtOnceKeepingTheBestAndRewritingTheSavedKeys) {
    store().setInt("GLINTMERE_CLASSIC_BEST_SCORES", 700);
    store().setInt("GLINTMERE_CLASSIC_BEST_LEVEL", 3);
    ASSERT_TRUE(store().flush());
    ASSERT_NE(openClassicPopup(), nullptr);

    // With nothing saved New game stands at 500, not 450.
    tap(at(320, 500));
    const StoredEntries expected = {
        {"GLINTMERE_CLASSIC_BEST_SCORES", 700},  {"GLINTMERE_CLASSIC_BEST_LEVEL", 3},
        {"GLINTMERE_CLASSIC_SAVED_SCORES", 0},   {"GLINTMERE_CLASSIC_SAVED_LEVEL", 1},
        {"GLINTMERE_CLASSIC_SAVED_PROGRESS", 0},
    };
    // Comparing the whole map also catches a key that should not have been written. The saved keys
    // appear as 0, 1 and 0 though none was stored before.
    EXPECT_EQ(onDisk(), expected);
    EXPECT_EQ(effects(), std::vector<std::string>{"click"}) << "one click: OK's, not New game's as well";
    step();
    EXPECT_TRUE(gameIsRunning());
}

// The two bests are raised independently: score 1500 beats 1200 and replaces it, while saved level
// 3 is below 5 and leaves it alone.
TEST_F(ContinuePopupTest, OkOfTheConfirmationRaisesTheBestToTheSavedGameClearsItAndStarts) {
    store().setInt("GLINTMERE_CLASSIC_BEST_SCORES", 1200);
    store().setInt("GLINTMERE_CLASSIC_BEST_LEVEL", 5);
    saveClassic(3, 1500, 40);
    MenuScene* menu = openClassicPopup();
    ASSERT_NE(menu, nullptr);

    tap(at(320, 450));
    EXPECT_EQ(menu->shownPopup(), MenuPopup::NewGame);
    EXPECT_TRUE(menu->popupShowing());
    EXPECT_EQ(popupLayers(), 1) << "the continue popup has gone";
    engine::Node* content = contentOf(*menu);
    ASSERT_NE(content, nullptr);
    // Since the content is at full size immediately, the confirmation's buttons can be tapped
    // without stepping through an entrance first.
    EXPECT_EQ(content->getScale(), 1.0f) << "no entrance";
    const engine::LabelTTF* text = nullptr;
    for (engine::Node* node : content->getChildren()) {
        if (auto* label = dynamic_cast<engine::LabelTTF*>(node)) text = label;
    }
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "Are you sure begin a new game? Your saved data will be cleared.");
    EXPECT_EQ(text->getFontName(), "Arial");
    EXPECT_EQ(text->getFontSize(), 40);
    EXPECT_EQ(text->getDimensions(), engine::Size(510, 200));
    EXPECT_EQ(text->getPosition(), engine::Vec2(320, extraSize.height / 2 + 490));
    const engine::Sprite* background = pictureIn(*content, "confirm_popup_bg.png");
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getScaleY(), 0.8f);
    EXPECT_EQ(onDisk()["GLINTMERE_CLASSIC_SAVED_SCORES"], StoredValue(1500)) << "nothing cleared yet";

    tap(at(200, 390));
    const StoredEntries expected = {
        {"GLINTMERE_CLASSIC_BEST_SCORES", 1500}, {"GLINTMERE_CLASSIC_BEST_LEVEL", 5},
        {"GLINTMERE_CLASSIC_SAVED_SCORES", 0},   {"GLINTMERE_CLASSIC_SAVED_LEVEL", 1},
        {"GLINTMERE_CLASSIC_SAVED_PROGRESS", 0},
    };
    EXPECT_EQ(onDisk(), expected);
    // New game's click and then OK's, against the single click when no confirmation is shown.
    EXPECT_EQ(effects(), (std::vector<std::string>{"click", "click"}));
    step();
    EXPECT_TRUE(gameIsRunning());
}

TEST_F(ContinuePopupTest, CancelOfTheConfirmationLeavesABareMenuWhoseButtonsWorkAgain) {
    saveClassic(4, 950, 300);
    MenuScene* menu = openClassicPopup();
    ASSERT_NE(menu, nullptr);
    tap(at(320, 450));
    // Cancel stands at 440 and OK at 200 on the same height. Cancelling goes back to the menu
    // itself, not to the continue popup.
    tap(at(440, 390));
    EXPECT_FALSE(menu->popupShowing());
    EXPECT_EQ(menu->shownPopup(), MenuPopup::None);
    EXPECT_EQ(popupLayers(), 0);
    EXPECT_EQ(onDisk()["GLINTMERE_CLASSIC_SAVED_LEVEL"], StoredValue(4));
    EXPECT_EQ(effects(), (std::vector<std::string>{"click", "click"}));

    // The same point a covered menu would not answer; selectedMode then shows that the tap reached
    // Arcade and replaced the Classic choice.
    tap(at(320, 390));
    EXPECT_EQ(menu->shownPopup(), MenuPopup::Continue) << "the Arcade button works again";
    EXPECT_EQ(selectedMode, MODE_ARCADE);
}

TEST_F(ContinuePopupTest, ContinueStartsTheSavedGameAsItStands) {
    saveClassic(4, 950, 300);
    ASSERT_NE(openClassicPopup(), nullptr);
    const StoredEntries before = onDisk();
    tap(at(320, 540));
    // Checked before the next frame, so it covers what the tap itself wrote and nothing the
    // running game might store.
    EXPECT_EQ(onDisk(), before);
    EXPECT_EQ(effects(), std::vector<std::string>{"click"});
    step();
    EXPECT_TRUE(gameIsRunning());
}

TEST_F(ContinuePopupTest, MainClosesThePopupAndChangesNothing) {
    saveClassic(4, 950, 300);
    MenuScene* menu = openClassicPopup();
    ASSERT_NE(menu, nullptr);
    const StoredEntries before = onDisk();
    tap(at(320, 360));
    EXPECT_FALSE(menu->popupShowing());
    EXPECT_EQ(popupLayers(), 0);
    EXPECT_EQ(onDisk(), before);
    EXPECT_EQ(effects(), std::vector<std::string>{"click"});
    // No scene is queued, so the menu stays the running one.
    EXPECT_EQ(director().getNextScene(), nullptr);
}

TEST_F(ContinuePopupTest, TheBackKeyClosesEitherPopupWithoutCountingTowardsTheRateRequest) {
    saveClassic(4, 950, 300);
    MenuScene* menu = openClassicPopup();
    ASSERT_NE(menu, nullptr);
    const StoredEntries before = onDisk();
    back();
    EXPECT_FALSE(menu->popupShowing());
    EXPECT_EQ(popupLayers(), 0);

    tap(at(320, 500));
    step(menutest::kScaleInFrames);
    tap(at(320, 450));
    // Fatal on purpose: if the confirmation were not open, the next back press would merely close
    // the continue popup a second time and prove nothing new.
    ASSERT_EQ(menu->shownPopup(), MenuPopup::NewGame);
    back();
    EXPECT_FALSE(menu->popupShowing());
    EXPECT_EQ(popupLayers(), 0);
    // The snapshot predates both back presses, so one comparison covers the two.
    EXPECT_EQ(onDisk(), before) << "neither the saved game nor the rate counter";
    // In order: the first back, the Classic button, New game and the second back. Closing by the
    // back key therefore clicks as a button does.
    EXPECT_EQ(effects(), (std::vector<std::string>{"click", "click", "click", "click"}));
    EXPECT_EQ(director().getNextScene(), nullptr);
}

}  // namespace

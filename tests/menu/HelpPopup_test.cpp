// The help popup on a tall screen, tapped where it is drawn: six pages in a cycle, and always page 1
// when it opens again.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/MenuItem.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "tests/menu/MenuFixture.h"

namespace {

using menutest::MenuFixture;

class HelpPopupTest : public MenuFixture {
protected:
    // A 720 x 1280 frame is taller in proportion than 640 x 960 (1.78 against 1.5), so the points
    // below also depend on the extra height. The menu settles first because the bottom row is
    // revealed late, and the records are cleared before the tap so that its own click stays in
    // them. The popup has only begun to scale in on return, so callers step on before they tap
    // inside it.
    MenuScene* openHelp() {
        MenuScene* menu = startMenu({720, 1280});
        if (menu == nullptr) return nullptr;
        settle();
        clearRecords();
        tap(bottomRow(470));
        return menu;
    }

    // The content layer (tag 100) of the open popup.
    [[nodiscard]] engine::Node* content() const {
        engine::Layer* popup = menu()->getPopupLayer();
        return popup != nullptr ? popup->getChildByTag(100) : nullptr;
    }

    // The pages shown, by tag.
    [[nodiscard]] std::vector<int> pagesShown() const {
        // Needs an open popup, as content() is used unchecked. The whole list is returned so that
        // a test also notices two pages shown at once or none.
        std::vector<int> shown;
        for (int tag = 1; tag <= 6; ++tag) {
            const engine::Node* page = content()->getChildByTag(tag);
            if (page != nullptr && page->isVisible()) shown.push_back(tag);
        }
        return shown;
    }

    // Taps the left of the popup's two buttons, the one that turns the page. The buttons reach
    // this place only when the content has its full scale, so the entrance must be over.
    void next() { tap(at(200, 150)); }
};

TEST_F(HelpPopupTest, OpensOnPageOneOfSixTaggedPagesAndScalesIn) {
    MenuScene* menu = openHelp();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->shownPopup(), MenuPopup::Help);
    EXPECT_EQ(menu->getHelpPage(), 1);
    EXPECT_EQ(effects(), std::vector<std::string>{"click"});
    ASSERT_NE(content(), nullptr);
    EXPECT_EQ(menu->getPopupLayer()->getLocalZOrder(), 10);
    for (int tag = 1; tag <= 6; ++tag) {
        const auto* page = dynamic_cast<const engine::Sprite*>(content()->getChildByTag(tag));
        ASSERT_NE(page, nullptr) << tag;
        EXPECT_EQ(page->getTexture(),
                  engine::TextureCache::shared().addImage("help_page_" + std::to_string(tag) + ".png"));
        EXPECT_EQ(page->getPosition(), at(320, 485));
        EXPECT_EQ(page->getLocalZOrder(), 2);
    }
    EXPECT_EQ(pagesShown(), std::vector<int>{1});

    // Right after the opening tap the entrance has not moved yet. At 60 frames a second 24 frames
    // are the 0.4 s up to 1.2, and 6 more are the 0.1 s back to 1.
    EXPECT_EQ(content()->getScale(), 0);
    step(24);
    EXPECT_NEAR(content()->getScale(), 1.2f, 1e-4);
    step(6);
    EXPECT_NEAR(content()->getScale(), 1.0f, 1e-4);
    std::vector<engine::Vec2> buttons;
    for (engine::MenuItem* item : otherButtons()) buttons.push_back(item->getPosition());
    // Comparing the whole list fixes the number of buttons and their order too.
    EXPECT_EQ(buttons, (std::vector<engine::Vec2>{at(200, 150), at(440, 150)}));
}

TEST_F(HelpPopupTest, NextStepsThroughTheSixPagesAndFromTheSixthBackToTheFirst) {
    MenuScene* menu = openHelp();
    ASSERT_NE(menu, nullptr);
    step(menutest::kScaleInFrames);
    clearRecords();
    // Seven taps: the sixth wraps from page 6 to 1, and the seventh shows that the cycle goes on
    // from there.
    for (int expected : {2, 3, 4, 5, 6, 1, 2}) {
        next();
        EXPECT_EQ(menu->getHelpPage(), expected);
        EXPECT_EQ(pagesShown(), std::vector<int>{expected});
    }
    EXPECT_EQ(effects(), std::vector<std::string>(7, "click"));
}

TEST_F(HelpPopupTest, LeftOnPageFourItOpensAgainOnPageOne) {
    struct LeaveCase {
        const char* name;
        bool byBackKey;
    };
    // Each way of leaving gets a newly started menu, so the second round does not begin with the
    // page left by the first.
    for (const LeaveCase& c : {LeaveCase{"back key", true}, LeaveCase{"Exit", false}}) {
        SCOPED_TRACE(c.name);
        MenuScene* menu = openHelp();
        ASSERT_NE(menu, nullptr);
        step(menutest::kScaleInFrames);
        // Three taps lead from page 1 to page 4, far enough from 1 to tell a kept page from a
        // reset one.
        for (int i = 0; i < 3; ++i) next();
        ASSERT_EQ(menu->getHelpPage(), 4);
        clearRecords();

        if (c.byBackKey) {
            back();
        } else {
            tap(at(440, 150));
        }
        EXPECT_FALSE(menu->popupShowing());
        EXPECT_EQ(menu->getPopupLayer(), nullptr);
        EXPECT_EQ(menu->getHelpPage(), 4) << "kept until the help opens again";
        EXPECT_EQ(effects(), std::vector<std::string>{"click"});

        // The same menu opens the help again, so page 1 must come from the opening itself. No wait
        // is needed, as only the page number and the visible flags are read, not the scale.
        tap(bottomRow(470));
        EXPECT_EQ(menu->getHelpPage(), 1);
        EXPECT_EQ(pagesShown(), std::vector<int>{1});
    }
}

}  // namespace

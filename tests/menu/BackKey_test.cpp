// The back key in the main menu, pressed for real: the exit advertisement until the rate counter has
// reached the period, then the rate request, whose answers change the period and end the game; and
// what the menu makes of the exit advertisement's reports.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "app/Modes.h"
#include "platform/AccountConfig.h"
#include "platform/NativeUtils.h"
#include "promotion/CrossPromotionManager.h"
#include "tests/menu/MenuFixture.h"

namespace {

using menutest::MenuFixture;
using menutest::StoredValue;

// The counter rises by one for a back press that shows the exit advertisement and stops at the
// period; a press that finds it there asks for a rating instead.
constexpr const char* kRateCounter = "GLINTMERE_RATE_SETTING_KEY";
constexpr const char* kRatePeriod = "GLINTMERE_RATE_PERIOD_SETTING_KEY";
// Category, action, label and value joined by slashes; the label between the last two is empty
// here.
constexpr const char* kExitAdShown = "Cross promotion: Exit Ads/Show//0";

// The expected record of the call that ends the game, compared whole with host->calls(), so class,
// method, JNI signature and argument must all match.
HostCall exitGameCall() {
    return {
        NativeUtils::kActivityClass, "exitGame", "(Ljava/lang/String;)V", {HostArg(std::string("Confirm"))}};
}

HostCall openUrlCall(const std::string& url) {
    return {NativeUtils::kActivityClass, "openURL", "(Ljava/lang/String;)V", {HostArg(url)}};
}

class BackKeyTest : public MenuFixture {
protected:
    // Settles the menu, then clears the records, so that a test sees just what its own presses
    // cause. A failed start returns null for the caller to assert on, since gtest's fatal
    // assertions need a function returning void.
    MenuScene* startSettledMenu() {
        MenuScene* menu = startMenu({720, 1280});
        if (menu == nullptr) return nullptr;
        settle();
        clearRecords();
        return menu;
    }

    // The tests call this before startSettledMenu, so the menu starts with both values already
    // stored. A failed ASSERT here leaves this helper but not the calling test.
    void setRate(int counter, int period) {
        store().setInt(kRateCounter, counter);
        store().setInt(kRatePeriod, period);
        ASSERT_TRUE(store().flush());
    }

    // Looking up an absent key with [] yields a default value, so a test for absence uses count()
    // instead.
    [[nodiscard]] StoredValue counterOnDisk() const { return onDisk()[kRateCounter]; }

    // Layers at z 10 on the menu: its own popup or the exit advertisement.
    [[nodiscard]] int popupLayers() const {
        int count = 0;
        // Children at any other z are ignored. A result of 2 would mean that a popup had opened
        // over the advertisement.
        for (const engine::Node* child : menu()->getChildren())
            count += child->getLocalZOrder() == 10 ? 1 : 0;
        return count;
    }

    // A back press that shows the exit advertisement, then its No button.
    void exitAdThenNo(MenuScene& menu) {
        openExitAd();
        EXPECT_TRUE(menu.exitAdShowing());
        // The advertisement counts as a popup too, so popupShowing() alone cannot tell it from the
        // rate request.
        EXPECT_TRUE(menu.popupShowing());
        EXPECT_EQ(popupLayers(), 1);
        tapExitAdNo();
        EXPECT_FALSE(menu.exitAdShowing());
        EXPECT_FALSE(menu.popupShowing());
        EXPECT_EQ(popupLayers(), 0);
    }
};

TEST_F(BackKeyTest, ThreeBackPressesShowTheExitAdvertisementAndTheFourthAsksToRateUntilAnswered) {
    MenuScene* menu = startSettledMenu();
    ASSERT_NE(menu, nullptr);
    for (int press = 1; press <= 3; ++press) {
        SCOPED_TRACE(press);
        exitAdThenNo(*menu);
        EXPECT_EQ(counterOnDisk(), StoredValue(press));
    }
    EXPECT_EQ(events(), (std::vector<std::string>{kExitAdShown, kExitAdShown, kExitAdShown}));
    clearRecords();

    // The counter is now 3, equal to the period, so this press asks and leaves the counter alone.
    back();
    EXPECT_EQ(menu->shownPopup(), MenuPopup::Rate);
    EXPECT_FALSE(menu->exitAdShowing());
    EXPECT_EQ(counterOnDisk(), StoredValue(3));
    EXPECT_EQ(effects(), std::vector<std::string>{"click"});
    // Closed by the back key, the request changes nothing and comes again with the next press.
    back();
    EXPECT_FALSE(menu->popupShowing());
    EXPECT_EQ(popupLayers(), 0);
    back();
    EXPECT_EQ(menu->shownPopup(), MenuPopup::Rate);
    EXPECT_EQ(counterOnDisk(), StoredValue(3));
    // The period was never written, so the 3 that applied here is the default.
    EXPECT_EQ(onDisk().count(kRatePeriod), 0u);
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(host->calls(), std::vector<HostCall>{});
}

TEST_F(BackKeyTest, UnderTheExitAdvertisementTheBackKeyOnlyCountsAndNoLetsTheMenuWorkAtOnce) {
    MenuScene* menu = startSettledMenu();
    ASSERT_NE(menu, nullptr);
    openExitAd();
    // Opening the advertisement was press 1, so the loop goes on at 2 and the stored counter reads
    // 2, 3, 3, 3.
    for (int press = 2; press <= 5; ++press) {
        back();
        EXPECT_TRUE(menu->exitAdShowing());
        EXPECT_EQ(popupLayers(), 1) << "nothing more opens";
        EXPECT_EQ(counterOnDisk(), StoredValue(std::min(press, 3))) << "counted only up to the period";
    }
    // One click for the press that opened the advertisement and four for the presses under it.
    EXPECT_EQ(effects(), (std::vector<std::string>(5, "click")));

    tapExitAdNo();
    // There is no settling between No and this tap: it opens the continue popup only if the menu
    // takes input again immediately.
    tap(at(320, 500));
    EXPECT_EQ(menu->shownPopup(), MenuPopup::Continue);
    EXPECT_EQ(selectedMode, MODE_CLASSIC);
}

TEST_F(BackKeyTest, CancelOfTheRateRequestAsksOnePressLaterAndEndsTheGame) {
    // With the counter already at the period, the first back press asks.
    setRate(3, 3);
    MenuScene* menu = startSettledMenu();
    ASSERT_NE(menu, nullptr);
    back();
    ASSERT_EQ(menu->shownPopup(), MenuPopup::Rate);
    clearRecords();

    tap(at(440, 400));
    EXPECT_FALSE(menu->popupShowing());
    EXPECT_EQ(popupLayers(), 0);
    // Cancel raises the period from 3 to 4 and puts the counter back to 0, which gives four
    // advertisements before the next request.
    EXPECT_EQ(onDisk()[kRatePeriod], StoredValue(4));
    EXPECT_EQ(counterOnDisk(), StoredValue(0));
    // The host merely records the call, so the test can carry on after the game has "ended".
    EXPECT_EQ(host->calls(), std::vector<HostCall>{exitGameCall()});
    EXPECT_EQ(effects(), std::vector<std::string>{"click"}) << "the click even though the game ends";

    // The next run: four presses count up and show the exit advertisement, the fifth asks again.
    menu = startSettledMenu();
    ASSERT_NE(menu, nullptr);
    for (int press = 1; press <= 4; ++press) {
        SCOPED_TRACE(press);
        exitAdThenNo(*menu);
        EXPECT_EQ(counterOnDisk(), StoredValue(press));
    }
    back();
    EXPECT_EQ(menu->shownPopup(), MenuPopup::Rate);
}

TEST_F(BackKeyTest, CancelAtTheLargestStoredPeriodKeepsItThere) {
    // Adding one to this period would overflow int, which is undefined for signed values, so the
    // period has to stay at its limit.
    constexpr int kLargest = std::numeric_limits<int>::max();
    setRate(kLargest, kLargest);
    MenuScene* menu = startSettledMenu();
    ASSERT_NE(menu, nullptr);
    back();
    ASSERT_EQ(menu->shownPopup(), MenuPopup::Rate);

    tap(at(440, 400));
    EXPECT_EQ(onDisk()[kRatePeriod], StoredValue(kLargest)) << "one more than the largest is the largest";
    EXPECT_EQ(counterOnDisk(), StoredValue(0));
}

TEST_F(BackKeyTest, OkOfTheRateRequestOpensTheStorePageEndsTheGameAndNeverAsksAgain) {
    setRate(3, 3);
    MenuScene* menu = startSettledMenu();
    ASSERT_NE(menu, nullptr);
    back();
    ASSERT_EQ(menu->shownPopup(), MenuPopup::Rate);
    clearRecords();

    tap(at(200, 400));
    EXPECT_FALSE(menu->popupShowing());
    // A period of -1 turns the request off. The counter of 3 is above it, yet the presses below
    // still show the advertisement, so -1 is not treated as an ordinary limit.
    EXPECT_EQ(onDisk()[kRatePeriod], StoredValue(-1));
    const std::string storePage = accountConfig().getString("GAME_STORE_URL", "");
    ASSERT_FALSE(storePage.empty());
    // The order counts: the store page is opened before the game is told to end.
    EXPECT_EQ(host->calls(), (std::vector<HostCall>{openUrlCall(storePage), exitGameCall()}));
    EXPECT_EQ(effects(), std::vector<std::string>{"click"});

    for (int press = 1; press <= 5; ++press) {
        SCOPED_TRACE(press);
        exitAdThenNo(*menu);
        EXPECT_EQ(counterOnDisk(), StoredValue(3)) << "the counter is no longer changed";
    }
}

TEST_F(BackKeyTest, TheRateRequestStandsWhereTheDesignPlacesIt) {
    setRate(3, 3);
    MenuScene* menu = startSettledMenu();
    ASSERT_NE(menu, nullptr);
    back();
    ASSERT_NE(menu->getPopupLayer(), nullptr);
    EXPECT_EQ(menu->getPopupLayer()->getLocalZOrder(), 10);
    const engine::Node* content = menu->getPopupLayer()->getChildren().back();
    // Read straight after the press without settling, so an entrance that scaled the content up
    // would show here.
    EXPECT_EQ(content->getScale(), 1.0f) << "no entrance";
    std::vector<engine::Vec2> buttons;
    for (engine::MenuItem* item : otherButtons()) buttons.push_back(item->getPosition());
    // OK comes first, then Cancel. The other tests tap these same points, so moving a button means
    // changing their taps too.
    EXPECT_EQ(buttons, (std::vector<engine::Vec2>{at(200, 400), at(440, 400)}));
}

TEST_F(BackKeyTest, TheMenuLogsTheExitAdvertisementAndTheIconAsTheyAreShownAndChosen) {
    MenuScene* menu = startSettledMenu();
    ASSERT_NE(menu, nullptr);
    // No promoted game in this run: the events carry no label and value 0.
    ASSERT_EQ(CrossPromotionManager::getInstance()->promotedPackage(), "");

    openExitAd();
    tap(at(320, 490));
    const std::string developerPage = accountConfig().getString("DEVELOPER_STORE_URL", "");
    EXPECT_EQ(events(), (std::vector<std::string>{kExitAdShown, "Cross promotion: Exit Ads/Clicked//0"}));
    // With no promoted game the banner opens the developer's page, then leaves through "exit",
    // which takes no argument, unlike the rate request's "exitGame".
    EXPECT_EQ(host->calls(), (std::vector<HostCall>{openUrlCall(developerPage),
                                                    {NativeUtils::kActivityClass, "exit", "()V", {}}}));
    EXPECT_TRUE(menu->exitAdShowing()) << "the banner leaves the game; the popup stays";

    clearRecords();
    // Yes can be tapped because the banner left the popup open; it leads to the same "exit"
    // without opening a page.
    tap(at(240, 200));
    EXPECT_EQ(host->calls(), (std::vector<HostCall>{{NativeUtils::kActivityClass, "exit", "()V", {}}}));
    EXPECT_TRUE(events().empty()) << "Yes is not logged";

    clearRecords();
    // The icon's reports are driven by direct calls rather than a tap, and showing and choosing it
    // log one event each.
    CrossPromotionManager::getInstance()->showIconAd(menu, 100, 100);
    menu->onCrossIconAdSelected();
    EXPECT_EQ(events(), (std::vector<std::string>{"Cross promotion: Icon Ads/Show//0",
                                                  "Cross promotion: Icon Ads/Clicked//0"}));
}

}  // namespace

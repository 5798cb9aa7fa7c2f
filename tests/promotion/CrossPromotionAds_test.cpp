// The interstitial, the exit advertisement and the icon on a headless scene: what each shows where,
// the slide from the left, the reports, and what the player's taps open, with real touches through the
// director and the host calls recorded.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/render/Menu.h"
#include "engine/render/MenuItem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "promotion/CrossPromotionManager.h"
#include "tests/promotion/PromotionFixture.h"
#include "tests/support/RecordingHost.h"

namespace {

using engine::Vec2;
using promotiontest::entry;
using promotiontest::logContains;

// Thirty frames for half a second means sixty frames to the second. Half of them catch the slide
// midway, and all of them bring the content to rest, which a test needs before it taps a button at
// its final place.
constexpr int kSlideFrames = 30;  // 0.5 s
// Ends in the package name that promoteOneGame() puts in the catalogue; the two must change
// together, since the host's requests are compared as whole strings.
constexpr const char* kStoreLink = "https://play.google.com/store/apps/details?id=com.example.one";
constexpr const char* kDeveloperPage = "https://play.google.com/store/apps/developer?id=Kestrilo";

// The layer starts empty in a running scene, so whatever a test finds in it was put there by the
// manager or by the test itself.
class CrossPromotionAdsTest : public promotiontest::PromotionFixture {
protected:
    // The base fixture is set up first because the scene comes from its helper. The layer has to
    // hang in the running scene, or queued touches and stepped frames would not reach what is
    // shown on it.
    void SetUp() override {
        PromotionFixture::SetUp();
        scene = runNewScene();
        layer = engine::Layer::create();
        scene->addChild(layer);
    }

    // One promoted game with all three pictures cached.
    void promoteOneGame() {
        // The pictures and the catalogue must be on the site before the fetch, which downloads
        // both. A failed ASSERT below returns from this helper alone, so the calling test still
        // runs on.
        writePictures("one");
        writeCatalogue({entry("com.example.one").pictures("one")});
        startServer();
        fetchCatalogue();
        ASSERT_TRUE(manager->interstitialAdReady());
        ASSERT_TRUE(manager->exitAdReady());
        ASSERT_TRUE(manager->iconAdReady());
    }

    // A tap is a press and a release of the same touch, delivered on separate frames, because a
    // menu picks its item on the press and activates it on the release. The point is in screen
    // coordinates, so a popup's own offset must be added to the item's position.
    static void tap(Vec2 point) {
        director().queueTouch(engine::TouchPhase::Began, 0, point);
        stepFrames(1);
        director().queueTouch(engine::TouchPhase::Ended, 0, point);
        stepFrames(1);
    }

    // The popup the manager added last, and its content layer.
    [[nodiscard]] engine::Node* popup() const {
        return layer->getChildren().empty() ? nullptr : layer->getChildren().back();
    }
    // Relies on the order in which the popup gets its two children, the dimming first and the
    // content second. Any other count gives null instead of the wrong node.
    [[nodiscard]] engine::Node* content() const {
        engine::Node* p = popup();
        return p != nullptr && p->getChildren().size() == 2 ? p->getChildren()[1] : nullptr;
    }
    // The one item of each menu in the content layer, in the order they were added.
    [[nodiscard]] std::vector<engine::MenuItemImage*> buttons() const {
        // Needs a popup on the layer, as content() is used unchecked. The menus are expected at
        // (0, 0) so that an item's position can be read directly as its place in the content
        // layer. An item of another type goes into the list as null.
        std::vector<engine::MenuItemImage*> items;
        for (engine::Node* child : content()->getChildren()) {
            if (auto* menu = dynamic_cast<engine::Menu*>(child)) {
                EXPECT_EQ(menu->getChildren().size(), 1u);
                EXPECT_EQ(menu->getPosition(), Vec2(0, 0));
                items.push_back(dynamic_cast<engine::MenuItemImage*>(menu->getChildren().front()));
            }
        }
        return items;
    }

    // "openURL(link)" and "exit()", as the host was asked.
    [[nodiscard]] std::vector<std::string> hostRequests() const {
        // Other host calls are left out, so a test can compare the whole list and catch an extra
        // link or exit as well as a missing one. The order of the calls is kept.
        std::vector<std::string> requests;
        for (const HostCall& call : host->calls()) {
            if (call.method == "openURL") {
                requests.push_back("openURL(" +
                                   std::get<std::optional<std::string>>(call.args.at(0)).value() + ")");
            } else if (call.method == "exit") {
                requests.emplace_back("exit()");
            }
        }
        return requests;
    }

    // Takes null so that the result of a failed cast can be passed straight in and counts as not
    // showing the frame.
    static bool showsFrame(const engine::Sprite* sprite, const char* frame) {
        return sprite != nullptr &&
               sprite->isFrameDisplayed(engine::SpriteFrameCache::shared().getSpriteFrameByName(frame));
    }

    // The file stays in place with text for its content, while the manager's ready flag remains
    // set. That separates a picture that is missing from one that fails when it is read for
    // showing.
    void breakCachedFile(const std::string& path) {
        std::ofstream(path, std::ios::trunc) << "no longer a JPEG";
    }

    engine::Scene* scene = nullptr;
    engine::Layer* layer = nullptr;
    // As a member it is in place before SetUp() runs and is released after TearDown(), so it
    // covers all that a test does.
    ScopedRecordingHost host;
};

TEST_F(CrossPromotionAdsTest, AnInterstitialThatIsNotReadyShowsNothing) {
    manager->showInterstitialAd(layer, 0, 40);
    EXPECT_TRUE(layer->getChildren().empty());
    // Comparing the whole list also proves that a refused showing reports once.
    EXPECT_EQ(listener.reports, std::vector<std::string>{"showCrossInterstitialAd(false)"});
    EXPECT_FALSE(logContains("SHOWING MENU ADS!"));
}

TEST_F(CrossPromotionAdsTest, TheInterstitialSlidesInFromTheLeftOverADimmedScreen) {
    promoteOneGame();
    manager->showInterstitialAd(layer, 0, 40);
    EXPECT_EQ(listener.reports, std::vector<std::string>{"showCrossInterstitialAd(true)"});
    EXPECT_TRUE(logContains("SHOWING MENU ADS!"));

    ASSERT_EQ(layer->getChildren().size(), 1u);
    engine::Node* shown = popup();
    EXPECT_EQ(shown->getLocalZOrder(), 10);
    EXPECT_EQ(shown->getPosition(), Vec2(0, 40));
    ASSERT_EQ(shown->getChildren().size(), 2u);
    engine::Node* dimming = shown->getChildren()[0];
    // The centre of a 640 by 960 screen, in the popup's coordinates.
    EXPECT_EQ(dimming->getPosition(), Vec2(320, 480));
    EXPECT_EQ(dimming->getLocalZOrder(), 0);
    EXPECT_EQ(content()->getLocalZOrder(), 1);
    // The content starts one screen width to the left, so its 640 wide picture begins just outside
    // the screen. The popup itself stays at the asked position; the slide moves the content inside
    // it.
    EXPECT_EQ(content()->getPosition(), Vec2(-640, 0));

    const auto items = buttons();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->getPosition(), Vec2(320, 480));
    // The texture is named after the file it was loaded from, which shows that the cached copy is
    // used. The same texture serves the pressed state, as there is no second picture for it.
    EXPECT_EQ(items[0]->getNormalImage()->getTexture()->getName(), manager->getCurrentGame()->intersAdPath);
    EXPECT_EQ(items[0]->getSelectedImage()->getTexture(), items[0]->getNormalImage()->getTexture());
    EXPECT_EQ(items[0]->getContentSize(), engine::Size(640, 960));
    EXPECT_EQ(items[1]->getPosition(), Vec2(585, 860));
    EXPECT_TRUE(showsFrame(items[1]->getNormalImage(), "promotion_exit.png"));
    EXPECT_TRUE(showsFrame(items[1]->getSelectedImage(), "promotion_exit_selected.png"));
    for (engine::Node* menu : content()->getChildren()) EXPECT_EQ(menu->getLocalZOrder(), 2);

    // Halfway from -640 to 0 is -320; the tolerance of 1 allows for rounding in the summed frame
    // times. After the other half the position must be exact.
    stepFrames(kSlideFrames / 2);
    EXPECT_NEAR(content()->getPositionX(), -320, 1);
    stepFrames(kSlideFrames / 2);
    EXPECT_EQ(content()->getPosition(), Vec2(0, 0));

    // The flag stays: the same interstitial can come again.
    manager->showInterstitialAd(layer, 0, 40);
    EXPECT_EQ(listener.reports.back(), "showCrossInterstitialAd(true)");
}

TEST_F(CrossPromotionAdsTest, SelectingTheInterstitialOpensTheStoreAndClosingItOpensNothing) {
    promoteOneGame();
    struct Case {
        Vec2 tap;
        std::vector<std::string> requests;
        const char* report;
    };
    // The popup is shown at (0, 40), so the picture at (320, 480) is tapped at (320, 520) and the
    // close button at (585, 860) is tapped at (585, 900). The full-screen picture lies under the
    // close button too and both menus have z-order 2, so the second case also proves that the
    // button added later gets the touch.
    for (const Case& c :
         {Case{{320, 520}, {std::string("openURL(") + kStoreLink + ")"}, "onCrossIntersitialAdSelected()"},
          Case{{585, 900}, {}, "onCrossAdCloseSelected()"}}) {
        // Both records pile up across showings, so they are emptied to let this pass compare
        // complete lists.
        host->clear();
        listener.reports.clear();
        manager->showInterstitialAd(layer, 0, 40);
        stepFrames(kSlideFrames);
        tap(c.tap);
        // Either choice takes the popup down, which also gives the next pass an empty layer.
        EXPECT_TRUE(layer->getChildren().empty()) << c.report;
        EXPECT_EQ(hostRequests(), c.requests) << c.report;
        EXPECT_EQ(listener.reports, (std::vector<std::string>{"showCrossInterstitialAd(true)", c.report}));
    }
}

TEST_F(CrossPromotionAdsTest, AnInterstitialWhoseCachedFileNoLongerDecodesIsNotShown) {
    promoteOneGame();
    // Broken after the ready check has passed, so the refusal has to come from reading the file at
    // showing time. No part of a popup may be left on the layer.
    breakCachedFile(manager->getCurrentGame()->intersAdPath);
    manager->showInterstitialAd(layer, 0, 0);
    EXPECT_TRUE(layer->getChildren().empty());
    EXPECT_EQ(listener.reports, std::vector<std::string>{"showCrossInterstitialAd(false)"});
}

TEST_F(CrossPromotionAdsTest, TheExitAdvertisementHoldsItsPicturesWhereTheyBelong) {
    promoteOneGame();
    manager->showExitAd(layer, 0, 40);
    EXPECT_EQ(listener.reports, std::vector<std::string>{"showCrossExitAd(true)"});
    ASSERT_NE(content(), nullptr);
    EXPECT_EQ(popup()->getLocalZOrder(), 10);
    EXPECT_EQ(popup()->getPosition(), Vec2(0, 40));
    EXPECT_EQ(content()->getPosition(), Vec2(-640, 0));

    struct Shown {
        Vec2 position;
        int z;
    };
    // These sprites are looked up by the frame they show, so the test does not depend on the order
    // in which they are added among the menus.
    std::vector<std::pair<const char*, Shown>> frames = {{"promotion_popup_bg.png", {{320, 480}, 1}},
                                                         {"promotion_title.png", {{320, 740}, 1}},
                                                         {"promotion_confirm_text.png", {{320, 255}, 1}}};
    for (const auto& [frame, where] : frames) {
        bool found = false;
        for (engine::Node* child : content()->getChildren()) {
            const auto* sprite = dynamic_cast<engine::Sprite*>(child);
            // A menu is no sprite, so the cast gives null and the child is skipped.
            if (!showsFrame(sprite, frame)) continue;
            found = true;
            EXPECT_EQ(sprite->getPosition(), where.position) << frame;
            EXPECT_EQ(sprite->getLocalZOrder(), where.z) << frame;
        }
        EXPECT_TRUE(found) << frame;
    }
    const auto items = buttons();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->getPosition(), Vec2(320, 490));
    EXPECT_EQ(items[0]->getNormalImage()->getTexture()->getName(), manager->getCurrentGame()->exitAdPath);
    EXPECT_EQ(items[0]->getParent()->getLocalZOrder(), 1);
    EXPECT_EQ(items[1]->getPosition(), Vec2(240, 200));
    EXPECT_TRUE(showsFrame(items[1]->getNormalImage(), "promotion_yes.png"));
    EXPECT_TRUE(showsFrame(items[1]->getSelectedImage(), "promotion_yes_selected.png"));
    // The answers sit at z-order 2, above the background, the texts and the promoted picture,
    // which are all at 1.
    EXPECT_EQ(items[1]->getParent()->getLocalZOrder(), 2);
    EXPECT_EQ(items[2]->getPosition(), Vec2(400, 200));
    EXPECT_TRUE(showsFrame(items[2]->getNormalImage(), "promotion_no.png"));
    EXPECT_TRUE(showsFrame(items[2]->getSelectedImage(), "promotion_no_selected.png"));
    EXPECT_EQ(items[2]->getParent()->getLocalZOrder(), 2);

    stepFrames(kSlideFrames);
    EXPECT_EQ(content()->getPosition(), Vec2(0, 0));
    // The promoted game's picture leads to its store page, and the game ends; the popup stays.
    tap({320, 530});
    // The link must be asked for before the exit. The host just records the exit, so the test can
    // go on to look at the popup.
    EXPECT_EQ(hostRequests(),
              (std::vector<std::string>{std::string("openURL(") + kStoreLink + ")", "exit()"}));
    EXPECT_EQ(listener.reports.back(), "onCrossExitAdSelected()");
    EXPECT_EQ(layer->getChildren().size(), 1u);
}

// Without the promoted game's exit picture (no catalogue, or a cached file that no longer decodes) the
// built-in banner stands in, and leads to the maker's page.
TEST_F(CrossPromotionAdsTest, WithoutItsPictureTheExitAdvertisementShowsTheBuiltInBanner) {
    // The pass without a catalogue has to come first, since promoteOneGame() leaves the manager
    // with a game.
    for (bool catalogue : {false, true}) {
        if (catalogue) {
            promoteOneGame();
            breakCachedFile(manager->getCurrentGame()->exitAdPath);
        }
        host->clear();
        listener.reports.clear();
        manager->showExitAd(layer, 0, 0);
        // The report tells whether the promoted game's picture is shown, not whether a popup
        // appeared: here it is false although the popup is up and works.
        EXPECT_EQ(listener.reports, std::vector<std::string>{"showCrossExitAd(false)"});
        const auto items = buttons();
        ASSERT_EQ(items.size(), 3u);
        EXPECT_TRUE(showsFrame(items[0]->getNormalImage(), "promotion_banner.png"));
        stepFrames(kSlideFrames);
        tap({320, 490});
        EXPECT_EQ(hostRequests(),
                  (std::vector<std::string>{std::string("openURL(") + kDeveloperPage + ")", "exit()"}));
        EXPECT_EQ(listener.reports.back(), "onCrossExitAdSelected()");
        // Choosing the picture leaves the popup standing, so it is cleared for the next pass,
        // where it would otherwise lie in the same place as the new one.
        layer->removeAllChildren();
    }
}

TEST_F(CrossPromotionAdsTest, YesEndsTheGameAndNoClosesTheExitAdvertisement) {
    // No catalogue is fetched: the popup's questions have to work without a promoted game. With an
    // offset of (0, 0) the tap points equal the items' positions.
    manager->showExitAd(layer, 0, 0);
    stepFrames(kSlideFrames);
    tap({240, 200});
    EXPECT_EQ(hostRequests(), std::vector<std::string>{"exit()"}) << "Yes opens no link";
    EXPECT_EQ(listener.reports.back(), "onCrossExitYesSelected()");

    // Emptied by hand so that the empty layer checked below can be the work of No alone.
    layer->removeAllChildren();
    host->clear();
    manager->showExitAd(layer, 0, 0);
    stepFrames(kSlideFrames);
    tap({400, 200});
    EXPECT_TRUE(layer->getChildren().empty());
    EXPECT_TRUE(hostRequests().empty());
    EXPECT_EQ(listener.reports.back(), "onCrossExitNoSelected()");
}

TEST_F(CrossPromotionAdsTest, TheIconShowsWhereAskedUntilItIsSelectedOrHidden) {
    manager->showIconAd(layer, 100, 200);
    EXPECT_TRUE(layer->getChildren().empty());
    EXPECT_FALSE(manager->iconAdShowing());
    EXPECT_EQ(listener.reports, std::vector<std::string>{"showCrossIconAd(false)"});
    // Nothing is showing, so this call must simply do nothing.
    manager->hideIconAd();

    promoteOneGame();
    manager->showIconAd(layer, 100, 200);
    EXPECT_TRUE(manager->iconAdShowing());
    EXPECT_EQ(listener.reports.back(), "showCrossIconAd(true)");
    ASSERT_EQ(layer->getChildren().size(), 1u);
    engine::Node* menu = layer->getChildren().front();
    EXPECT_EQ(menu, manager->getIconAdMenu());
    EXPECT_EQ(menu->getLocalZOrder(), 10);
    EXPECT_EQ(menu->getPosition(), Vec2(0, 0));
    ASSERT_EQ(menu->getChildren().size(), 1u);
    // The menu stays at the origin and its item carries the asked position, so a tap on the icon
    // goes to that very point.
    EXPECT_EQ(menu->getChildren().front()->getPosition(), Vec2(100, 200));

    // A second showing replaces the first; hiding twice removes it once.
    manager->showIconAd(layer, 300, 400);
    EXPECT_EQ(layer->getChildren().size(), 1u);
    manager->hideIconAd();
    EXPECT_TRUE(layer->getChildren().empty());
    EXPECT_FALSE(manager->iconAdShowing());
    // An unrelated child stands where the icon was, so a repeated hide that removed a child by its
    // place or by an outdated pointer would show up in the count.
    engine::Layer* other = engine::Layer::create();
    layer->addChild(other);
    manager->hideIconAd();
    EXPECT_EQ(layer->getChildren().size(), 1u) << "nothing else is removed";
    layer->removeAllChildren();

    manager->showIconAd(layer, 100, 200);
    tap({100, 200});
    EXPECT_TRUE(layer->getChildren().empty());
    EXPECT_FALSE(manager->iconAdShowing());
    // Unlike the exit advertisement, the icon opens the store without ending the game; an exit()
    // in the list would fail the comparison.
    EXPECT_EQ(hostRequests(), std::vector<std::string>{std::string("openURL(") + kStoreLink + ")"});
    EXPECT_EQ(listener.reports.back(), "onCrossIconAdSelected()");
}

// The icon's scene may be replaced while it shows; hiding it afterwards must not reach a freed node.
TEST_F(CrossPromotionAdsTest, HidingAnIconWhoseSceneHasGoneIsSafe) {
    promoteOneGame();
    manager->showIconAd(layer, 100, 200);
    // The change of scene happens as frames are stepped, and the old layer goes with its scene.
    // From here on the test asks the manager alone and leaves its own scene and layer pointers
    // untouched.
    director().replaceScene(engine::Scene::create());
    stepFrames(2);
    manager->hideIconAd();
    EXPECT_FALSE(manager->iconAdShowing());
    EXPECT_EQ(manager->getIconAdMenu(), nullptr);
}

// The reports carry nothing of the game: without one, every showing and choice still reports, and the
// label and value of the listeners' analytics are "" and 0.
TEST_F(CrossPromotionAdsTest, WithoutAPromotedGameEveryReportStillArrives) {
    manager->showInterstitialAd(layer, 0, 0);
    manager->showIconAd(layer, 0, 0);
    manager->showExitAd(layer, 0, 0);
    // Of the three showings just the exit advertisement puts something on the layer, so its popup
    // is the one that the tap on No below closes.
    EXPECT_EQ(listener.reports,
              (std::vector<std::string>{"showCrossInterstitialAd(false)", "showCrossIconAd(false)",
                                        "showCrossExitAd(false)"}));
    EXPECT_EQ(manager->promotedPackage(), "");
    EXPECT_EQ(manager->promotedVersion(), 0);

    // No listener at all: nothing to report to, and nothing breaks.
    manager->setDelegate(nullptr);
    stepFrames(kSlideFrames);
    tap({400, 200});
    EXPECT_TRUE(layer->getChildren().empty());
}

}  // namespace

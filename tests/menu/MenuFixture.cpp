/*
 * Sets up and drives a real menu scene without a window, for the tests of the menu. SetUp gives
 * each test its own settings directory, known globals and empty records, and startMenu then fixes
 * the frame and the values derived from it before it builds and runs the scene. Input goes through
 * the director's queue and takes effect only as frames are stepped. The helpers that look for the
 * menu or its buttons search the running scene anew at each call, so they follow scene changes.
 * TearDown finishes background work before it closes the store and resets the globals that the
 * tests share.
 */
#include "tests/menu/MenuFixture.h"

#include <cstdlib>
#include <functional>

#include "app/GameApplication.h"
#include "app/Globals.h"
#include "app/Resources.h"
#include "app/ScriptableScene.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "engine/core/Director.h"
#include "engine/render/Menu.h"
#include "engine/render/MenuItem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/services/Analytics.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SoundEngine.h"
#include "platform/HostBridge.h"
#include "tests/support/GameGlobals.h"

namespace menutest {
namespace {

// Seeds the drand48 family, so random draws made through it repeat from run to run.
constexpr long kSeed = 20240611;

// A sheet that fails to load marks the test as failed, but the others are still tried, so one run
// reports every missing sheet.
void loadSpriteSheets() {
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
    for (const char* sheet : {PACK_SPLIT_FILE, PACK_SPLIT_FILE2, PACK_SPLIT_PROMOTION}) {
        if (!frames.addSpriteFramesWithFile(sheet))
            ADD_FAILURE() << "sprite sheet " << sheet << " not loaded";
    }
}

// Walks the tree depth first, in child order. It does not look inside a button, so the nodes a
// button is made of are never reported.
void collectButtons(engine::Node& node, const std::function<void(engine::MenuItem*)>& found) {
    for (engine::Node* child : node.getChildren()) {
        if (auto* item = dynamic_cast<engine::MenuItem*>(child)) {
            found(item);
        } else {
            collectButtons(*child, found);
        }
    }
}

}  // namespace

void MenuFixture::SetUp() {
    EngineTest::SetUp();
    engine::Log::clearRecent();
    // The reset comes before the two switches, as it would overwrite them. Both are set here so
    // that a test need not depend on stored settings.
    testsupport::resetGlobals();
    isSoundOn = true;
    isMusicOn = true;
    srand48(kSeed);

    engine::FileUtils& files = engine::FileUtils::shared();
    files.clearSearchPaths();
    files.addSearchPath(GLINTMERE_ASSET_DIR);
    files.setWritablePath(directory.str());
    ASSERT_TRUE(store().open(directory.str()));
    // The frame cache is shared by the tests of one process, so the sheets are loaded only when
    // one of these two frames is absent.
    if (!engine::SpriteFrameCache::shared().hasSpriteFrame("promotion_yes.png") ||
        !engine::SpriteFrameCache::shared().hasSpriteFrame("menu_classic_on.png")) {
        loadSpriteSheets();
    }
    engine::SoundEngine::shared().stopBackgroundMusic(true);
    clearRecords();
}

// The order matters: the texture worker is waited for before the queue is drained, so that work it
// has queued runs here and not in the next test. The autorelease pool follows, and the store is
// closed only when none of this can still need it.
void MenuFixture::TearDown() {
    EngineTest::TearDown();
    engine::TextureCache::shared().waitForWorker();
    engine::MainQueue::drain();
    engine::AutoreleasePool::shared().drain();
    store().close();
    testsupport::resetGlobals();
}

void MenuFixture::clearRecords() const {
    engine::SoundEngine::shared().clearRecord();
    engine::Analytics::shared().clearRecord();
    HostBridge::clearJournal();
    host->clear();
}

MenuScene* MenuFixture::startMenu(engine::Size frame) {
    engine::Director& d = director();
    d.setFrameSize(frame);
    d.setDesignResolutionFixedWidth({640, 960});
    // These globals must be set before the scene is built. at() and bottomRow() read extraSize as
    // well, so their results are valid only after this call.
    isIpad = isTabletFrame(frame);
    extraSize = engine::Size(0, extraDesignHeight(frame));

    engine::Scene* scene = MenuScene::scene();
    if (scene == nullptr) {
        ADD_FAILURE() << "no menu scene";
        return nullptr;
    }
    d.runWithScene(scene);
    // The first frame brings the scene in; menu() then finds its layer, or gives null if there is
    // none.
    step();
    return menu();
}

MenuScene* MenuFixture::menu() const {
    engine::Scene* scene = director().getRunningScene();
    if (scene == nullptr) return nullptr;
    for (engine::Node* child : scene->getChildren()) {
        if (auto* layer = dynamic_cast<MenuScene*>(child)) return layer;
    }
    return nullptr;
}

bool MenuFixture::gameIsRunning() {
    engine::Scene* scene = director().getRunningScene();
    if (scene == nullptr) return false;
    for (engine::Node* child : scene->getChildren()) {
        const auto* layer = dynamic_cast<const ScriptableScene*>(child);
        if (layer != nullptr && std::string(layer->sceneName()) == "GameScene") return true;
    }
    return false;
}

// With an extra height of 160, at(320, 500) is (320, 580) and bottomRow(470) is (470, 90).
engine::Vec2 MenuFixture::at(float x, float y) { return {x, extraSize.height / 2 + y}; }

engine::Vec2 MenuFixture::bottomRow(float x) { return {x, extraSize.height / 4 + 50}; }

engine::Vec2 MenuFixture::onScreen(engine::Vec2 layerPoint) const {
    const MenuScene* layer = menu();
    // Without a menu the point is returned unchanged.
    return layer != nullptr ? layer->convertToWorldSpace(layerPoint) : layerPoint;
}

void MenuFixture::tapScreen(engine::Vec2 point) {
    // Beginning and end are queued for separate frames, so the menu sees a press and then a
    // release, as with a finger.
    director().queueTouch(engine::TouchPhase::Began, 0, point);
    step();
    director().queueTouch(engine::TouchPhase::Ended, 0, point);
    step();
}

void MenuFixture::back() {
    director().queueBackKey();
    step();
}

std::vector<engine::MenuItem*> MenuFixture::mainMenuButtons() const {
    std::vector<engine::MenuItem*> buttons;
    MenuScene* layer = menu();
    if (layer == nullptr) return buttons;
    // The main menu's buttons are the one menu directly on the layer.
    for (engine::Node* child : layer->getChildren()) {
        if (auto* menuNode = dynamic_cast<engine::Menu*>(child)) {
            collectButtons(*menuNode, [&](engine::MenuItem* item) { buttons.push_back(item); });
        }
    }
    return buttons;
}

std::vector<engine::MenuItem*> MenuFixture::otherButtons() const {
    std::vector<engine::MenuItem*> buttons;
    MenuScene* layer = menu();
    if (layer == nullptr) return buttons;
    for (engine::Node* child : layer->getChildren()) {
        // The opposite choice to mainMenuButtons: menus directly on the layer are left out, and
        // buttons are collected from whatever lies under its other children, such as an open
        // popup.
        if (dynamic_cast<engine::Menu*>(child) == nullptr) {
            collectButtons(*child, [&](engine::MenuItem* item) { buttons.push_back(item); });
        }
    }
    return buttons;
}

void MenuFixture::openExitAd() {
    back();
    step(kSlideInFrames);
}

StoredEntries MenuFixture::onDisk() const {
    // A separate store opened on the same directory sees only what has been flushed. A failure to
    // read is reported, and the entries of the unread store are still returned.
    engine::SettingsStore file;
    if (!file.open(directory.str())) ADD_FAILURE() << "the settings file could not be read";
    return apptest::storedEntries(file);
}

std::vector<std::string> MenuFixture::effects() {
    std::vector<std::string> names;
    // Taken by value because the name is shortened: "click.ogg" becomes "click".
    for (std::string file : engine::SoundEngine::shared().playedEffects()) {
        if (file.ends_with(".ogg")) file.resize(file.size() - 4);
        names.push_back(file);
    }
    return names;
}

std::vector<std::string> MenuFixture::events() {
    std::vector<std::string> found;
    for (const engine::AnalyticsRecord& record : engine::Analytics::shared().record()) {
        if (record.kind != engine::AnalyticsRecord::Kind::Event) continue;
        found.push_back(record.category + "/" + record.action + "/" + record.label + "/" +
                        std::to_string(record.value));
    }
    return found;
}

std::string frameShown(const engine::Sprite& sprite, const std::vector<std::string>& candidates) {
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::shared();
    for (const std::string& name : candidates) {
        // The cache is asked first, so a candidate whose sheet is not loaded is skipped instead of
        // looked up. The first match wins.
        if (cache.hasSpriteFrame(name) && sprite.isFrameDisplayed(cache.getSpriteFrameByName(name)))
            return name;
    }
    return "";
}

std::string buttonFrame(const engine::MenuItem& item, const std::vector<std::string>& candidates) {
    const auto* image = dynamic_cast<const engine::MenuItemImage*>(&item);
    // A button without a normal picture, or of another kind, gives the same empty result as one
    // that shows none of the candidates.
    if (image == nullptr || image->getNormalImage() == nullptr) return "";
    return frameShown(*image->getNormalImage(), candidates);
}

}  // namespace menutest

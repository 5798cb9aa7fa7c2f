// Creation of the main menu, step by step in the design's order: the analytics view, the tablet
// scale, the listeners and the banner, the screen with its entrances, the best scores to the
// leaderboards, the music, and the cross-promotion's listener. And playGame, the way into a game.

#include "menu/MenuScene.h"

#include <algorithm>
#include <cstdlib>

#include "app/Globals.h"
#include "app/Modes.h"
#include "app/Scenes.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/Menu.h"
#include "engine/render/MenuItem.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/services/Analytics.h"
#include "engine/services/SettingsStore.h"
#include "engine/services/SoundEngine.h"
#include "platform/CoreAdNetwork.h"
#include "platform/CoreMultiplayer.h"
#include "platform/NativeUtils.h"
#include "promotion/PromotionListener.h"
#include "session/GameModes.h"

namespace {

// The start height is fixed, while the end moves with the screen's extra height: with
// extraSize.height 100 the title drops from 1200 to 50 + 700 = 750.
constexpr float kTitleStartY = 1200;
constexpr float kTitleY = 700;
constexpr double kTitleSeconds = 0.4;

// The mode buttons wait off screen to the left and slide in one after another.
constexpr float kModeButtonStartX = -320;
// A distance, not a position, as it feeds MoveBy: -320 + 640 = 320, the same x as the background
// and the title.
constexpr float kModeButtonSlide = 640;
constexpr double kModeButtonSeconds = 0.3;

// Added to a quarter of the extra height, not half as for the mode buttons: an extra height of 100
// puts the row at 25 + 50 = 75.
constexpr float kBottomRowY = 50;
// Matches the end of the mode buttons' entrance: the last one starts after 0.9 s and slides for
// 0.3 s, so the bottom row appears just as it stops.
constexpr double kRevealSeconds = 1.2;

struct ModeButton {
    int mode;
    void (MenuScene::*pressed)();
    const char* normalFrame;
    const char* selectedFrame;
    float y;
    double delay;
};

// The delays are 0.15 s apart and each slide takes 0.3 s, so neighbouring buttons overlap in
// motion. The first starts at 0.45 s, just after the title has landed at 0.4 s. A change to a
// delay, kModeButtonSeconds or kTitleSeconds shifts this chain and should be weighed against
// kRevealSeconds.
constexpr std::array<ModeButton, 4> MODE_BUTTONS = {{
    {MODE_CLASSIC, &MenuScene::onMenuClassicPressed, "menu_classic_on.png", "menu_classic_off.png", 500,
     0.45},
    {MODE_ARCADE, &MenuScene::onMenuArcadePressed, "menu_arcade_on.png", "menu_arcade_off.png", 390, 0.6},
    {MODE_TIME_ATTACK, &MenuScene::onMenuTimeAttackPressed, "menu_time_on.png", "menu_time_off.png", 280,
     0.75},
    {MODE_ENDLESS, &MenuScene::onMenuEndlessPressed, "menu_endless_on.png", "menu_endless_off.png", 170, 0.9},
}};

}  // namespace

// Wraps a new menu layer in a scene of its own. The result is null when either of the two cannot
// be made, so a caller has to check it before showing it.
engine::Scene* MenuScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    MenuScene* layer = scene != nullptr ? create() : nullptr;
    if (layer == nullptr) {
        engine::log("MENU: could not be created");
        return nullptr;
    }
    scene->addChild(layer);
    return scene;
}

MenuScene* MenuScene::create() { return engine::createAutoreleased<MenuScene>(); }

engine::Scene* createMenuScene() { return MenuScene::scene(); }

bool MenuScene::init() {
    if (!Layer::init()) return false;
    isExitAdShowing = false;
    setKeypadEnabled(true);

    engine::Analytics& analytics = engine::Analytics::shared();
    analytics.logScreenView("Menu");
    analytics.dispatch();

    if (isIpad) setScale(kTabletLayerScale);

    CoreMultiplayer::sharedObject()->setDelegate(nullptr);
    CoreAdNetwork::sharedObject()->showBannerAd();

    addBackgroundAndTitle();
    engine::Menu* buttons = engine::Menu::create();
    if (buttons == nullptr) return false;
    buttons->setPosition(0, 0);
    addChild(buttons, 1);
    addModeButtons(*buttons);
    addBottomRow(*buttons);

    submitBestScores();

    if (isMusicOn) {
        engine::SoundEngine::shared().stopBackgroundMusic(true);
        NativeUtils::playMusic("menu_bg");
    }

    listenToCrossPromotion(this);
    return true;
}

MenuScene::~MenuScene() {
    // The next scene has registered itself by now; only a registration of our own is taken back, so
    // that no report can reach a menu that has gone.
    stopListeningToCrossPromotion(this);
}

void MenuScene::addBackgroundAndTitle() {
    const float half = extraSize.height / 2;
    if (engine::Sprite* background = engine::Sprite::create("game_bg_1.png")) {
        background->setPosition(320, half + 480);
        addChild(background, 0);
    }
    if (engine::Sprite* title = engine::Sprite::create("menu_title.png")) {
        title->setPosition(320, kTitleStartY);
        addChild(title, 1);
        title->runAction(engine::MoveTo::create(kTitleSeconds, {320, half + kTitleY}));
    }
}

// Makes a button from two sprite frames and wraps the member function in a lambda bound to this
// menu. The returned pointer does not own the item, and it is null when the item could not be
// made, so callers that keep or use it must allow for that.
engine::MenuItemImage* MenuScene::addButton(engine::Menu& menu, const char* normalFrame,
                                            const char* selectedFrame, engine::Vec2 position,
                                            Handler handler) {
    engine::MenuItemImage* item = engine::MenuItemImage::createWithSpriteFrameNames(
        normalFrame, selectedFrame, [this, handler](engine::MenuItem*) { (this->*handler)(); });
    if (item == nullptr) {
        engine::log("MENU: button %s could not be made", normalFrame);
        return nullptr;
    }
    item->setPosition(position);
    menu.addChild(item);
    return item;
}

// Builds the buttons from MODE_BUTTONS, placed off screen with their slide already started.
void MenuScene::addModeButtons(engine::Menu& menu) {
    const float half = extraSize.height / 2;
    for (const ModeButton& button : MODE_BUTTONS) {
        // The slot is the mode's number, not its place in the table, because modeButton looks
        // buttons up by mode. The mode numbers must therefore be distinct and lie within 0 to 3,
        // the size of modeButtons.
        const auto index = static_cast<std::size_t>(button.mode);
        engine::MenuItemImage* item = addButton(menu, button.normalFrame, button.selectedFrame,
                                                {kModeButtonStartX, half + button.y}, button.pressed);
        modeButtons[index] = item;
        if (item == nullptr) continue;
        item->runAction(
            engine::Sequence::create({engine::DelayTime::create(button.delay),
                                      engine::MoveBy::create(kModeButtonSeconds, {kModeButtonSlide, 0})}));
    }
}

void MenuScene::addBottomRow(engine::Menu& menu) {
    const float y = extraSize.height / 4 + kBottomRowY;
    // Each toggle is two buttons on one spot: the one of the current state is revealed, the other
    // stays hidden until the player turns the switch.
    musicOnItem =
        addButton(menu, "menu_music_on.png", "menu_music_on.png", {70, y}, &MenuScene::onMenuMusicOn);
    musicOffItem =
        addButton(menu, "menu_music_off.png", "menu_music_off.png", {70, y}, &MenuScene::onMenuMusicOff);
    soundOnItem =
        addButton(menu, "menu_sound_on.png", "menu_sound_on.png", {170, y}, &MenuScene::onMenuSoundOn);
    soundOffItem =
        addButton(menu, "menu_sound_off.png", "menu_sound_off.png", {170, y}, &MenuScene::onMenuSoundOff);
    // reveal hides only the item it is given, so the toggle that does not match the current state
    // has to be hidden here. Otherwise both pictures would show on the same spot.
    for (engine::MenuItemImage* hidden : {musicOnItem, musicOffItem, soundOnItem, soundOffItem}) {
        if (hidden != nullptr) hidden->setVisible(false);
    }
    reveal(isMusicOn ? musicOnItem : musicOffItem);
    reveal(isSoundOn ? soundOnItem : soundOffItem);

    reveal(addButton(menu, "menu_achievement_on.png", "menu_achievement_off.png", {270, y},
                     &MenuScene::onMenuAchievementPressed));
    reveal(addButton(menu, "menu_leaderboard_on.png", "menu_leaderboard_off.png", {370, y},
                     &MenuScene::onMenuLeaderboardPressed));
    reveal(addButton(menu, "menu_help_on.png", "menu_help_off.png", {470, y}, &MenuScene::onMenuHelpPressed));
    reveal(addButton(menu, "menu_more_on.png", "menu_more_off.png", {570, y}, &MenuScene::onMenuMorePressed));
}

// Accepts null, so the result of addButton can be passed straight in. The item hides at once, and
// its own action shows it later by handing it to onVisibleMenuItem.
void MenuScene::reveal(engine::MenuItem* item) {
    if (item == nullptr) return;
    item->setVisible(false);
    item->runAction(
        engine::Sequence::create({engine::DelayTime::create(kRevealSeconds),
                                  engine::CallFuncN::create(this, &MenuScene::onVisibleMenuItem)}));
}

// Runs once for each revealed button, up to six times per menu. onStart is a global and is cleared
// by the first call, so the other five, and later menus, find it false and skip the sign-in.
void MenuScene::onVisibleMenuItem(engine::Node* node) {
    if (node != nullptr) node->setVisible(true);
    if (onStart) {
        onStart = false;
        CoreMultiplayer::sharedObject()->signIn();
    }
}

// Sends the scores each time a menu is created, not only after a new record. A score of 0 is not
// sent.
void MenuScene::submitBestScores() {
    engine::SettingsStore& store = engine::SettingsStore::shared();
    CoreMultiplayer* services = CoreMultiplayer::sharedObject();
    for (int mode : {MODE_CLASSIC, MODE_ARCADE, MODE_TIME_ATTACK, MODE_ENDLESS}) {
        const GameMode& row = gameModeFor(mode);
        // Both savedGame and leaderboard are dereferenced without a check, so the row of each mode
        // in this list must have them.
        const ModeSettings& keys = *row.savedGame;
        int score = store.getInt(keys.bestScores.key, keys.bestScores.defaultValue);
        // Lets an unfinished game count where the mode's row asks for it: with a best of 300 and a
        // saved score of 450, 450 is sent; for other rows it stays 300.
        if (row.leaderboardScore == LeaderboardScore::BestOrSaved)
            score = std::max(score, store.getInt(keys.savedScores.key, keys.savedScores.defaultValue));
        if (score > 0) services->submitScore(*row.leaderboard, score);
    }
}

// Null has two meanings here: the number is out of range, or that mode's button could not be made.
engine::MenuItemImage* MenuScene::modeButton(int mode) const {
    if (mode < 0 || mode >= static_cast<int>(modeButtons.size())) return nullptr;
    return modeButtons[static_cast<std::size_t>(mode)];
}

void MenuScene::playGame() {
    gameBGIdx = static_cast<int>(lrand48() % kGameBackgroundCount);
    gameBGCounter = 0;
    if (engine::Scene* game = createGameScene()) {
        engine::Director::shared().replaceScene(game);
    } else {
        engine::log("MENU: no game could be started; the menu stays");
    }
}

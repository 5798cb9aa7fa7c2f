// Creation and destruction of the game scene: the steps that set up a level, in their order, and the
// listeners' registration, which must not outlive the scene; and the scene's side of its session: the
// calls the engine makes for the rules, handed over, and what the session asks of the board.

#include "board/GameScene.h"

#include <cstdlib>
#include <string>
#include <utility>

#include "app/Globals.h"
#include "app/Scenes.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/services/SoundEngine.h"
#include "platform/CoreAdNetwork.h"
#include "platform/CoreMultiplayer.h"
#include "platform/NativeUtils.h"
#include "promotion/PromotionListener.h"

namespace {

// The menu draws the background for the first three game scenes of a game; every later one draws its own.
constexpr int kScenesPerBackground = 3;

}  // namespace

engine::Scene* GameScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    GameScene* layer = scene != nullptr ? create() : nullptr;
    // An empty scene would leave the player looking at nothing; whoever asked keeps what is running.
    if (layer == nullptr) {
        engine::log("GAME SCENE: could not be created");
        return nullptr;
    }
    scene->addChild(layer);
    return scene;
}

GameScene* GameScene::create() { return engine::createAutoreleased<GameScene>(); }

engine::Scene* createGameScene() { return GameScene::scene(); }

bool GameScene::init() {
    if (!Layer::init()) return false;

    setTouchEnabled(true);
    setKeypadEnabled(true);

    CoreAdNetwork::sharedObject()->setDelegate(this);
    listenToCrossPromotion(this);

    if (isIpad) setScale(kTabletLayerScale);

    gameBGCounter += 1;
    if (gameBGCounter > kScenesPerBackground) gameBGIdx = static_cast<int>(lrand48() % kGameBackgroundCount);
    engine::Sprite* background = engine::Sprite::create("game_bg_" + std::to_string(gameBGIdx + 1) + ".png");
    if (background != nullptr) {
        background->setPosition(320, 480 + extraSize.height / 2);
        addChild(background, 0);
    }

    session_.loadGameData();
    setupGameUI();
    initJewels();
    if (session_.mode.goal == LevelGoal::CellBackgrounds) initCellBgsForArcade();
    isBusy = false;
    hints = engine::RefArray::create();

    CoreMultiplayer* services = CoreMultiplayer::sharedObject();
    services->increaseAchievement(ACH_26, 1.0f);
    services->increaseAchievement(*session_.mode.newSceneAchievement, 1.0f);

    if (isMusicOn) {
        engine::SoundEngine::shared().stopBackgroundMusic(true);
        NativeUtils::playMusic("game_bg");
    }

    CoreAdNetwork::sharedObject()->showBannerAd();
    return true;
}

GameScene::~GameScene() {
    // Another scene may have registered since; only our own registration is taken back.
    CoreAdNetwork::sharedObject()->clearDelegateIf(this);
    stopListeningToCrossPromotion(this);
}

BoardCells GameScene::boardCells() const {
    BoardCells cells{};
    for (int row = 0; row < kBoardSize; ++row) {
        for (int col = 0; col < kBoardSize; ++col) {
            if (const Jewel* jewel = jewelAt({row, col})) cellAt(cells, {row, col}) = jewel->kind();
        }
    }
    return cells;
}

Jewel* GameScene::jewelAt(Cell cell) const {
    return board[static_cast<std::size_t>(cell.row)][static_cast<std::size_t>(cell.col)];
}

Jewel* GameScene::replaceJewel(Jewel* old, JEWEL_TYPE type, JEWEL_SPECIAL_TYPE kind) {
    Jewel* jewel = Jewel::initJewel(type, kind, old->row, old->col);
    if (jewel == nullptr) return nullptr;
    board[static_cast<std::size_t>(old->row)][static_cast<std::size_t>(old->col)] = jewel;
    boardLayer->addChild(jewel, zJewel);
    old->removeFromParentAndCleanup(true);
    return jewel;
}

void GameScene::runAfter(double seconds, std::function<void()> then) {
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(seconds), engine::CallFunc::create(std::move(then), this)}));
}

bool GameScene::areCellBgsCleared() const {
    if (!hasCellBgs) return false;
    for (const auto& row : cellBgs) {
        for (const engine::Sprite* cell : row) {
            if (cell != nullptr) return false;
        }
    }
    return true;
}

void GameScene::update(float dt) { session_.onFrame(dt); }

void GameScene::onBackKey() { session_.onBackKey(); }

void GameScene::onPauseSelected() {
    ++pauseRequests;
    session_.onPauseSelected();
}

void GameScene::onInterstitialAdDisplayed(bool displayed) { session_.onInterstitialAdDisplayed(displayed); }

void GameScene::onInterstitialAdClicked() { session_.onInterstitialAdClicked(); }

void GameScene::onInterstitialAdClosed() { session_.onInterstitialAdClosed(); }

void GameScene::showCrossInterstitialAd(bool shown) { session_.showCrossInterstitialAd(shown); }

void GameScene::onCrossIntersitialAdSelected() { session_.onCrossIntersitialAdSelected(); }

void GameScene::onCrossAdCloseSelected() { session_.onCrossAdCloseSelected(); }

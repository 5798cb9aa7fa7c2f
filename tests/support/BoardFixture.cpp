/*
 * Builds a repeatable game scene for each test and drives it frame by frame. Setup resets the
 * shared engine services and points them at a temporary directory; starting a game sets the screen
 * globals and then runs the scene. The other helpers look up the running scene afresh on each call
 * and act on it through queued touches, board text and the state dump. Helpers that find no scene
 * report a test failure or return an empty result, so a test should start a game first.
 */
#include "tests/support/BoardFixture.h"

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/GameApplication.h"
#include "app/Globals.h"
#include "app/Resources.h"
#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "engine/core/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/services/Analytics.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SoundEngine.h"
#include "platform/HostBridge.h"
#include "tests/support/GameGlobals.h"

namespace boardtest {
namespace {

constexpr long kSeed = 20240611;

using testsupport::resetGlobals;

// Tries both sheets even if the first fails, so a single run names each one that is missing.
void loadSpriteSheets() {
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
    for (const char* sheet : {PACK_SPLIT_FILE, PACK_SPLIT_FILE2}) {
        if (!frames.addSpriteFramesWithFile(sheet))
            ADD_FAILURE() << "sprite sheet " << sheet << " not loaded";
    }
}

}  // namespace

ScratchDirectory::ScratchDirectory() {
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. The name must end in six X's, which mkdtemp replaces in
    // place, so the buffer has to be writable and holds the real path afterwards.
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/glintmere-board-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed for " << pattern;
    path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
    // The error_code overload reports a failed removal without throwing, which a destructor must
    // not do.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

BoardSketch::BoardSketch() : cells_(kBoardSize, std::vector<std::string>(kBoardSize)) {
    static const char* const kColours[] = {"R", "G", "A", "Y", "V", "W", "B"};
    for (int row = 0; row < kBoardSize; ++row) {
        // Colour indices differ by 1 along a row and by 2 up a column, so neighbours never match
        // modulo 7. Cell (3, 4) gives 10 % 7 = 3, which is Y.
        for (int col = 0; col < kBoardSize; ++col) set(row, col, kColours[(col + 2 * row) % 7]);
    }
}

// A row or column outside the board throws std::out_of_range.
BoardSketch& BoardSketch::set(int row, int col, const std::string& token) {
    cells_.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(col)) = token;
    return *this;
}

// Tokens running past the last column throw from set, after the earlier ones have been written.
BoardSketch& BoardSketch::setRow(int row, int firstCol, const std::vector<std::string>& tokens) {
    int col = firstCol;
    for (const std::string& token : tokens) set(row, col++, token);
    return *this;
}

const std::string& BoardSketch::at(int row, int col) const {
    return cells_.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(col));
}

std::vector<std::string> BoardSketch::rowsBottomFirst() const {
    std::vector<std::string> rows;
    for (const std::vector<std::string>& row : cells_) {
        std::string text;
        for (const std::string& token : row) text += (text.empty() ? "" : " ") + token;
        rows.push_back(text);
    }
    return rows;
}

std::vector<std::string> BoardSketch::rowsTopFirst() const {
    std::vector<std::string> rows = rowsBottomFirst();
    return {rows.rbegin(), rows.rend()};
}

void BoardFixture::SetUp() {
    EngineTest::SetUp();
    engine::Log::clearRecent();
    resetGlobals();
    srand48(kSeed);

    engine::FileUtils& files = engine::FileUtils::shared();
    // The search path has to be in place before the sprite sheets below are loaded by name.
    files.clearSearchPaths();
    files.addSearchPath(GLINTMERE_ASSET_DIR);
    files.setWritablePath(directory_.str());
    ASSERT_TRUE(store().open(directory_.str()));

    // The frame cache is shared by the whole process, so one known frame tells whether an earlier
    // test has already loaded the sheets.
    if (!engine::SpriteFrameCache::shared().hasSpriteFrame("jewel_red.png")) loadSpriteSheets();

    // Records are emptied last, so that nothing done during setup shows up in what a test reads.
    engine::SoundEngine::shared().stopBackgroundMusic(true);
    engine::SoundEngine::shared().clearRecord();
    engine::Analytics::shared().clearRecord();
    HostBridge::clearJournal();
}

void BoardFixture::TearDown() {
    EngineTest::TearDown();
    // Waiting for the worker before draining lets callbacks it has posted run now, while the store
    // is still open, and not in the next test. The store closes before the fixture's directory
    // member is destroyed and its files are removed.
    engine::TextureCache::shared().waitForWorker();
    engine::MainQueue::drain();
    store().close();
    resetGlobals();
}

GameScene* BoardFixture::startGameWithoutWaiting(int mode, engine::Size frame) {
    engine::Director& d = director();
    // The frame, design resolution and globals are set before the scene is created, so that it is
    // built for this screen. The single step afterwards lets it enter.
    d.setFrameSize(frame);
    d.setDesignResolutionFixedWidth({640, 960});
    isIpad = isTabletFrame(frame);
    extraSize = engine::Size(0, extraDesignHeight(frame));
    selectedMode = mode;

    engine::Scene* scene = GameScene::scene();
    if (scene == nullptr) {
        ADD_FAILURE() << "no game scene";
        return nullptr;
    }
    d.runWithScene(scene);
    step();
    return game();
}

GameScene* BoardFixture::startGame(int mode, engine::Size frame) {
    GameScene* scene = startGameWithoutWaiting(mode, frame);
    if (scene == nullptr) return nullptr;
    // gameState stays 0 during the drop-in. The limit of 90 frames is 1.5 s at 60 frames a second.
    // A timeout is reported as a failure, but the scene is still returned.
    for (int i = 0; i < kDropFrames && scene->session().gameState == 0; ++i) step();
    if (scene->session().gameState == 0) ADD_FAILURE() << "the drop-in did not end";
    return scene;
}

void BoardFixture::setBoard(std::initializer_list<std::string> rowsTopFirst) {
    setBoard(std::vector<std::string>(rowsTopFirst));
}

void BoardFixture::setBoard(const std::vector<std::string>& rowsTopFirst) {
    GameScene* scene = game();
    if (scene == nullptr) {
        ADD_FAILURE() << "setBoard without a game scene";
        return;
    }
    // The scene takes row 0 first, so the rows given top first are reversed here.
    std::vector<std::string> bottomFirst(std::rbegin(rowsTopFirst), std::rend(rowsTopFirst));
    if (auto problem = scene->setBoard(bottomFirst)) ADD_FAILURE() << "set-board refused: " << *problem;
}

std::vector<std::string> BoardFixture::boardRows() const {
    GameScene* scene = game();
    if (scene == nullptr) return {};
    nlohmann::json dump;
    scene->addToStateDump(dump);
    return dump["game"]["board"].get<std::vector<std::string>>();
}

// Returns the first GameScene among the running scene's direct children, or null. Nothing is
// cached, so the result follows a change of scene.
GameScene* BoardFixture::game() const {
    engine::Scene* scene = director().getRunningScene();
    if (scene == nullptr) return nullptr;
    for (engine::Node* child : scene->getChildren()) {
        if (auto* layer = dynamic_cast<GameScene*>(child)) return layer;
    }
    return nullptr;
}

// Null means no scene, a cell outside the board or a cell without a jewel.
Jewel* BoardFixture::jewelAt(int row, int col) const {
    GameScene* scene = game();
    if (scene == nullptr || row < 0 || row >= kBoardSize || col < 0 || col >= kBoardSize) return nullptr;
    return scene->board[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

// A missing cell fails the test but does not stop it: the caller goes on with a default point.
engine::Vec2 BoardFixture::cellCentre(int row, int col) const {
    GameScene* scene = game();
    std::optional<engine::Vec2> centre = scene != nullptr ? scene->boardCellCentre(row, col) : std::nullopt;
    if (!centre) {
        ADD_FAILURE() << "no cell (" << row << ", " << col << ") on screen";
        return {};
    }
    return *centre;
}

void BoardFixture::stepSeconds(double seconds) {
    // Rounds to the nearest frame: 0.25 s is 15 frames, while 0.008 s (0.48 of a frame) steps
    // none.
    const long frames = std::lround(seconds * 60);
    for (long i = 0; i < frames; ++i) director().step(kFrame);
}

void BoardFixture::stepUntilIdle(int maxFrames) {
    GameScene* scene = game();
    if (scene == nullptr) {
        ADD_FAILURE() << "stepUntilIdle without a game scene";
        return;
    }
    // Tested before each step, so an idle board uses no frames. The default limit of 1800 frames
    // is 30 s of play.
    for (int i = 0; i < maxFrames && scene->isBusy; ++i) step();
    if (scene->isBusy) ADD_FAILURE() << "the board is still busy after " << maxFrames << " frames";
}

void BoardFixture::stepUntilIdleOrEnded(int maxFrames) {
    GameScene* scene = game();
    if (scene == nullptr) {
        ADD_FAILURE() << "stepUntilIdleOrEnded without a game scene";
        return;
    }
    // A lambda, so that both values are read again after each frame.
    const auto settled = [scene] { return !scene->isBusy || scene->session().gameState == GAME_STATE_ENDED; };
    for (int i = 0; i < maxFrames && !settled(); ++i) step();
    if (!settled()) ADD_FAILURE() << "the board is still busy after " << maxFrames << " frames";
}

void BoardFixture::touchDown(engine::Vec2 point) {
    // The touch is only queued here; the step that follows delivers it. Down, move and up share
    // touch id 0, so they form one gesture.
    director().queueTouch(engine::TouchPhase::Began, 0, point);
    step();
}

void BoardFixture::touchMove(engine::Vec2 point) {
    director().queueTouch(engine::TouchPhase::Moved, 0, point);
    step();
}

void BoardFixture::touchUp(engine::Vec2 point) {
    director().queueTouch(engine::TouchPhase::Ended, 0, point);
    step();
}

// Press and release fall in separate frames, so a tap advances the game by two.
void BoardFixture::tap(engine::Vec2 point) {
    touchDown(point);
    touchUp(point);
}

void BoardFixture::tapCell(int row, int col) { tap(cellCentre(row, col)); }

}  // namespace boardtest

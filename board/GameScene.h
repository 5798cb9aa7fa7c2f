#pragma once
// The game scene's layer: the board and its chain of call-backs. One GameScene is made for every
// level; its fields below are the state of the board, and it owns the level's GameSession
// (session/GameSession.h), the rules of play, which it tells what happens through the session's
// hooks. Where the engine calls the scene for the rules (the per-frame update, the back key, the pause
// button, the advertisements' reports), the scene hands the call to the session. The operations are
// spread over files by concern:
//   board/GameScene.cpp        creation, destruction, the listeners' registration, the calls handed
//                              to the session
//   board/GameSceneUI.cpp      setupGameUI
//   board/BoardSetup.cpp       initJewels, isValidJewelType, onInitJewelsActionCompleted, Arcade cells
//   board/TouchInput.cpp       touches, selection and swapping
//   board/KeyInput.cpp         keys and gamepads: the board's cursor, through the touches' paths; pause
//                              on P, the pad's Start and the window's focus lost
//   board/MatchDetection.cpp   lines through a jewel, special pairs (questions only)
//   board/MatchResolution.cpp  processingForNormalMatched: lines into points and special jewels
//   board/CombinedEffects.cpp  processingForSpecialMatched: the combined effects of special pairs
//   board/Destruction.cpp      destroyJewel, destroyNormalJewel, blasts, transient sprites
//   board/Gravity.cpp          falls, refill, the cascade scan and the settle
//   board/MoveSearch.cpp       possible moves, hints and the shuffle
//   board/SupportItemEffects.cpp  what the support items do to jewels, asked by the session
//   board/GameSceneScript.cpp  the state dump and the script driver's board commands

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "app/ScriptableScene.h"
#include "board/BoardCursor.h"
#include "board/Jewel.h"
#include "board/SwapInfo.h"
#include "board/model/BoardConstants.h"
#include "board/model/JewelTypes.h"
#include "engine/base/RefArray.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "platform/CoreAdNetworkDelegate.h"
#include "promotion/CrossPromotionDelegate.h"
#include "session/GameSession.h"
#include "session/PlayBoard.h"

namespace engine {
class Scene;
class Sprite;
}  // namespace engine

template <class T>
using BoardGrid = std::array<std::array<T*, kBoardSize>, kBoardSize>;

class GameScene final : public engine::Layer,
                        public CoreAdNetworkDelegate,
                        public CrossPromotionDelegate,
                        public ScriptableScene,
                        private PlayBoard {
public:
    static engine::Scene* scene();
    static GameScene* create();

    // --- set-up (board/GameScene.cpp, GameSceneUI.cpp, BoardSetup.cpp) ---
    bool init() override;
    void setupGameUI();
    void initJewels();
    void initCellBgsForArcade();
    [[nodiscard]] bool isValidJewelType(int type, int row, int col) const;
    void onInitJewelsActionCompleted();

    // --- touches and swapping (board/TouchInput.cpp) ---
    void onTouchesBegan(const std::vector<engine::Touch>& touches) override;
    void onTouchesMoved(const std::vector<engine::Touch>& touches) override;
    void onTouchesEnded(const std::vector<engine::Touch>& touches) override;
    // A touch that began at `touch`, as the first touch of an event: the session's turn, then the board's.
    void beginTouch(const engine::Touch& touch);
    // A tap at the centre of `cell` (which must be on the board), as a finger's would begin.
    void tapCell(Cell cell);
    [[nodiscard]] bool isNeighbour(const Jewel* a, const Jewel* b) const;
    void showSelectedSquare(engine::Vec2 point);
    void swapJewels(Jewel* a, Jewel* b, float duration);
    void onJewelsSwapCompleted();
    // The first steps of a swap of selectedJewel with targetJewel: busy, frame hidden, animation, call-back.
    void startSwap();
    // A swap that stands: its special pair or lines are resolved and the refill is scheduled.
    void resolveStandingSwap(Jewel* first, Jewel* second);

    // --- match detection (board/MatchDetection.cpp) ---
    // Autoreleased lists of jewels: the jewel itself first, then its like neighbours towards column
    // (row) 0, nearest first, then those towards column (row) 7.
    [[nodiscard]] engine::RefArray* getSameNeighboursOnRow(Jewel* jewel) const;
    [[nodiscard]] engine::RefArray* getSameNeighboursOnCol(Jewel* jewel) const;
    [[nodiscard]] bool checkMatchByJewel(Jewel* jewel) const;
    [[nodiscard]] bool checkSpecialMatches(const Jewel* a, const Jewel* b) const;
    [[nodiscard]] bool checkMatches(Jewel* a, Jewel* b) const;

    // --- resolution (board/MatchResolution.cpp, board/CombinedEffects.cpp) ---
    void processingForNormalMatched(Jewel* pivot);
    float processingForSpecialMatched(Jewel* first, Jewel* second);

    // --- destruction (board/Destruction.cpp) ---
    void destroyJewel(Jewel* jewel);
    void destroyNormalJewel(Jewel* jewel);
    void onClearSprite(engine::Node* node);
    void onVisibleSprite(engine::Node* node);
    // The one rule against destroying twice: a jewel counts only while it still holds its own cell.
    [[nodiscard]] bool isOnBoard(const Jewel* jewel) const;

    // --- gravity, refill, cascades (board/Gravity.cpp) ---
    // One cascade step: resolves every line met, row by row from the bottom, on the board as each
    // resolution leaves it, and counts the step once; true when it found any.
    bool checkMatchesOnBoard();
    void fixJewelsBoard();
    float shiftJewelsBoard();
    void shiftJewel(Jewel* jewel, int rows);
    float fillJewelsBoard();
    void checkBoardAfterFillCompleted();
    void onProcessingCompleted();

    // --- move search, hints, shuffle (board/MoveSearch.cpp) ---
    [[nodiscard]] bool checkCanMatch(Jewel* jewel) const;
    [[nodiscard]] bool checkNoMoreMatch() const;
    [[nodiscard]] engine::RefArray* getPossibleSwap(Jewel* jewel) const;
    [[nodiscard]] bool isContainsSwapInfo(engine::RefArray* list, SwapInfo* info) const;
    [[nodiscard]] engine::RefArray* findPossibleMatches() const;
    void showHints() override;
    void removeHints() override;
    void shuffleJewelsBoard();
    void startShuffleBoard();
    void swap(Jewel* a, Jewel* b);
    void onShuffleBoardCompleted();

    // --- the calls the engine makes for the rules of play, handed to the session (board/GameScene.cpp) ---
    void update(float dt) override;
    void onBackKey() override;
    // The pause button, P, the pad's Start and the window's focus lost all come here; the session
    // decides whether play pauses.
    void onPauseSelected();
    // --- keys and gamepads (board/KeyInput.cpp) ---
    void onKey(const engine::KeyEvent& key) override;
    void onFocusLost() override;
    void onInterstitialAdDisplayed(bool displayed) override;
    void onInterstitialAdClicked() override;
    void onInterstitialAdClosed() override;
    void showCrossInterstitialAd(bool shown) override;
    void onCrossIntersitialAdSelected() override;
    void onCrossAdCloseSelected() override;

    // The level's rules of play. The board changes them only through the session's hooks.
    [[nodiscard]] GameSession& session() { return session_; }
    [[nodiscard]] const GameSession& session() const { return session_; }

    // --- what the session asks of the board (PlayBoard) ---
    [[nodiscard]] engine::Layer& uiLayer() override { return *boardLayer; }
    [[nodiscard]] engine::Layer& sceneLayer() override { return *this; }
    void runAfter(double seconds, std::function<void()> then) override;
    [[nodiscard]] bool isBoardBusy() const override { return isBusy; }
    [[nodiscard]] bool hasPossibleMove() const override { return !checkNoMoreMatch(); }
    [[nodiscard]] bool areCellBgsCleared() const override;
    [[nodiscard]] std::vector<Cell> pickJewels(int count, JewelPick pick) override;
    void transformJewel(Cell cell) override;
    void removeJewel(Cell cell, int points) override;
    // The end of a transformed jewel's blinking: a thunder or bomb of its colour takes its place.
    void transformToSpecial(Jewel* jewel);

    // --- launcher (board/GameSceneScript.cpp) ---
    [[nodiscard]] const char* sceneName() const override { return "GameScene"; }
    void addToStateDump(nlohmann::json& dump) const override;
    [[nodiscard]] std::optional<engine::Vec2> boardCellCentre(int row, int column) const override;
    [[nodiscard]] std::optional<std::string> setBoard(
        const std::vector<std::string>& rowsBottomFirst) override;
    // The built-in player: one tap a frame while the board is at rest, selecting and swapping the
    // first possible swap of findPossibleMatches; outside play the session's player answers.
    [[nodiscard]] bool autoplayFrame() override;

    [[nodiscard]] const char* typeName() const override { return "GameScene"; }

    // The board's state, in the order of the design; every field starts zero or null. The grids and
    // pointers do not own: the nodes are children of the layers.
    engine::Layer* boardLayer = nullptr;
    BoardGrid<Jewel> board{};
    BoardGrid<engine::Sprite> cellBgs{};
    bool hasCellBgs = false;  // Arcade only: cellBgs was created
    Jewel* selectedJewel = nullptr;
    Jewel* targetJewel = nullptr;
    engine::Sprite* selectedSquare = nullptr;
    bool isBusy = false;
    engine::Vec2 touchBeganLocation;
    int comboCount = 0;
    int moveScore = 0;
    engine::RefPtr<engine::RefArray> hints;
    bool shuffling = false;  // from shuffleJewelsBoard until onShuffleBoardCompleted
    BoardCursor cursor;
    // Every call of onPauseSelected, whether the session paused or not (it pauses only in play): how
    // tests see that the pause was asked for during the drop-in, a move or the game's end.
    int pauseRequests = 0;

    GameScene() = default;

private:
    ~GameScene() override;

    // A cell a blast or a combined effect reaches: when it lies on the board and holds a jewel, the jewel
    // is worth 40 and is destroyed with its own blast.
    void destroyCell(int row, int col);
    // An effect sprite on the board at z 3: `firstFrame`, then the frames <prefix>first.png to
    // <prefix>last.png, once, then it goes.
    void runEffect(const char* firstFrame, engine::Vec2 position, float rotation, const std::string& prefix,
                   int first, int last, float frameTime);
    // processingForNormalMatched's steps. A line crossed at one of its members after the first: that
    // member (the corner) and its line across; no corner when no member's line across matches.
    struct Crossing {
        Jewel* corner = nullptr;
        engine::RefPtr<engine::RefArray> line;
    };
    [[nodiscard]] Crossing crossingOf(const engine::RefArray& line, Axis across) const;
    // A bomb at the corner; the row's line, then the column's line destroyed (40 each); the bomb placed.
    void resolveCrossing(const Jewel& corner, const engine::RefArray& rowLine,
                         const engine::RefArray& colLine);
    // A straight line of three, four (a thunder `acrossLine`) or five and more (the multicolour jewel).
    void resolveStraightLine(const Jewel& pivot, const engine::RefArray& line, JEWEL_SPECIAL_TYPE acrossLine);
    // Every member of the line, in list order, with `tag`; a member already gone is passed over.
    void destroyLine(const engine::RefArray& line, int tag);
    // A new special jewel into its cell, made before its line went so that no blast could reach it.
    void placeSpecial(Jewel* jewel);
    // destroyNormalJewel's steps: the Arcade cell under the jewel loses a layer; the floating label.
    void wearCellBackground(Cell cell, engine::Vec2 position);
    void addScoreLabel(int points, JEWEL_TYPE colour, engine::Vec2 position);
    // destroyJewel's blasts, by the destroyed jewel's kind.
    void blastThunder(const Jewel& thunder);
    void blastBomb(const Jewel& bomb);
    void blastColour();
    // A jewel of `type` and `kind` takes the cell of `old`, which leaves the board without scoring.
    Jewel* replaceJewel(Jewel* old, JEWEL_TYPE type, JEWEL_SPECIAL_TYPE kind);

    // processingForSpecialMatched's combinations (board/CombinedEffects.cpp). The pair scores and goes
    // without its own blasts; the cells of a run, from `from` to the board's edge, go with theirs.
    void removePair(Jewel* first, Jewel* second);
    void destroyRun(Cell from, Direction towards);
    void thunderWithThunder(Jewel* first, Jewel* second);
    void thunderWithBomb(Jewel* first, Jewel* second);
    void bombWithBomb(Jewel* first, Jewel* second);
    // The pair goes in the order it was swapped, then every jewel of `colour` but multicolour ones.
    void multicolourWithPlain(Jewel* first, Jewel* second, JEWEL_TYPE colour);
    // The partner's colour turns into thunders (or bombs), which go with the ones already there.
    void multicolourWithSpecial(Jewel* multicolour, Jewel* special);
    void multicolourWithMulticolour(Jewel* first, Jewel* second);
    // Worth 40, one blink over 0.3 s, then destroyJewel.
    void blinkAndGo(Jewel* jewel);

    // The settle's judgement of the move: the combo achievements and the praise picture.
    void judgeMove();

    // The keys' steps (board/KeyInput.cpp).
    void moveWithKey(const engine::KeyEvent& key, Direction direction);
    void selectWithKey();
    // The key whose press swapped, while it is held: its repeats never swap again.
    std::optional<engine::KeyEvent> swappingKey_;

    // The board as the board model sees it, and the jewel in a cell (null for an empty one).
    [[nodiscard]] BoardCells boardCells() const;
    [[nodiscard]] Jewel* jewelAt(Cell cell) const;
    [[nodiscard]] engine::RefArray* lineOf(Jewel* jewel, Axis axis) const;

    // setupGameUI's own steps, between which the session adds its part.
    void addBoardLayer();
    void addTopBar();
    void addPauseButton();
    void addSelectionFrame();

    GameSession session_{*this, gameModeFor(selectedMode)};
};

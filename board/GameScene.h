#pragma once
// The game scene's layer: the board, its chain of call-backs and the rules of play. One GameScene is
// made for every level; its state is the table of fields below, shared by the board engine (board/)
// and the session rules (session/). The operations are spread over files by concern:
//   board/GameScene.cpp        creation, destruction, the listeners' registration
//   board/GameSceneUI.cpp      setupGameUI
//   board/BoardSetup.cpp       initJewels, isValidJewelType, onInitJewelsActionCompleted, Arcade cells
//   board/TouchInput.cpp       touches, selection and swapping
//   board/MatchDetection.cpp   lines through a jewel, special pairs, the cascade scan
//   board/MatchResolution.cpp  processingForNormalMatched: lines into points and special jewels
//   board/CombinedEffects.cpp  processingForSpecialMatched: the combined effects of special pairs
//   board/Destruction.cpp      destroyJewel, destroyNormalJewel, blasts, transient sprites
//   board/Gravity.cpp          falls, refill, cascades and the settle
//   board/MoveSearch.cpp       possible moves, hints and the shuffle
//   board/GameSceneScript.cpp  the state dump and the script driver's board commands
//   session/ModeRules.cpp      level set-up, score display, clocks, level-up and the end of a settle
//   session/SupportItems.cpp   the four support items
//   session/PauseAndGameOver.cpp pause, leaving, game over
//   session/AdBreaks.cpp       interstitials and what follows them

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/ScriptableScene.h"
#include "board/Jewel.h"
#include "board/model/JewelTypes.h"
#include "board/SwapInfo.h"
#include "engine/base/RefArray.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "platform/CoreAdNetworkDelegate.h"
#include "promotion/CrossPromotionDelegate.h"

namespace engine {
class LabelBMFont;
class ProgressTimer;
class Scene;
class Sprite;
}  // namespace engine

// The values of `gameState`.
inline constexpr int GAME_STATE_SETUP = 0;
inline constexpr int GAME_STATE_PLAYING = 1;
inline constexpr int GAME_STATE_PAUSED = 2;
inline constexpr int GAME_STATE_ENDED = 3;

template <class T>
using BoardGrid = std::array<std::array<T*, kBoardSize>, kBoardSize>;

class GameScene final : public engine::Layer,
                        public CoreAdNetworkDelegate,
                        public CrossPromotionDelegate,
                        public ScriptableScene {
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
    bool checkMatchesOnBoard();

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
    void showHints();
    void removeHints();
    void shuffleJewelsBoard();
    void startShuffleBoard();
    void swap(Jewel* a, Jewel* b);
    void onShuffleBoardCompleted();

    // --- modes, score, levels, time (session/ModeRules.cpp) ---
    void loadGameData();
    void saveGameProgressData(int reason);
    void update(float dt) override;
    void updateScoreText(int value);
    void updateProgressBar();
    [[nodiscard]] bool isLevelCompleted() const;
    // The end-of-settle rules; true when they ended the chain here (level complete, game over, shuffle).
    bool runEndOfSettleRules();
    void levelCompleted();
    void onLevelUpActionCompleted();
    void onTapToContinue();
    void toNextLevel();

    // --- support items (session/SupportItems.cpp) ---
    void countSpecialItems(JEWEL_TYPE first, JEWEL_TYPE second);
    float checkActiveSpecialItems();
    void animateActiveItem(engine::Vec2 point);
    void addDotWhenActiveItem(engine::Vec2 from, engine::Vec2 to, float duration);
    void activateTransformItem();
    void transformToSpecial(Jewel* jewel);
    void removeJewelsBySupportItem();

    // --- game over, pause, leaving (session/PauseAndGameOver.cpp) ---
    void gameOver();
    void onPauseSelected();
    void onPauseMenuResumeSelected();
    void onPauseMenuExitSelected();
    void onMenuOKSelected();
    void onMenuCancelSelected();
    void onGameOverExitSelected();
    void onLeaderboardSelected();
    void backToMenu();
    void onBackKey() override;

    // --- advertisements (session/AdBreaks.cpp) ---
    void onInterstitialAdDisplayed(bool displayed) override;
    void onInterstitialAdClicked() override;
    void onInterstitialAdClosed() override;
    void showCrossInterstitialAd(bool shown) override;
    void onCrossIntersitialAdSelected() override;
    void onCrossAdCloseSelected() override;
    void postProcessAdNetwork();

    // --- launcher (board/GameSceneScript.cpp) ---
    [[nodiscard]] const char* sceneName() const override { return "GameScene"; }
    void addToStateDump(nlohmann::json& dump) const override;
    [[nodiscard]] std::optional<engine::Vec2> boardCellCentre(int row, int column) const override;
    [[nodiscard]] std::optional<std::string> setBoard(
        const std::vector<std::string>& rowsBottomFirst) override;
    // The built-in player: one tap a frame while the board is at rest, selecting and swapping the
    // first pair that lines up three.
    [[nodiscard]] bool autoplayFrame() override;

    [[nodiscard]] const char* typeName() const override { return "GameScene"; }

    // The scene's state, in the order of the design; every field starts zero or null. The grids and
    // pointers do not own: the nodes are children of the layers.
    int afterAdAction = 0;
    engine::Layer* boardLayer = nullptr;
    engine::Layer* popupLayer = nullptr;
    engine::Layer* pausePopup = nullptr;
    engine::Layer* confirmPopup = nullptr;
    engine::ProgressTimer* progressBar = nullptr;
    engine::Sprite* progressMarker = nullptr;
    BoardGrid<Jewel> board{};
    BoardGrid<engine::Sprite> cellBgs{};
    bool hasCellBgs = false;  // Arcade only: cellBgs was created
    int numColors = 0;
    int gameState = 0;
    Jewel* selectedJewel = nullptr;
    Jewel* targetJewel = nullptr;
    engine::Sprite* selectedSquare = nullptr;
    bool isBusy = false;
    engine::Vec2 touchBeganLocation;
    int level = 0;
    int score = 0;
    int displayedScore = 0;
    int targetScore = 0;
    int levelScore = 0;
    int timeAttackDrainRate = 0;
    float timeAttackElapsed = 0;
    int arcadeTotalTime = 0;
    float arcadeTimeLeft = 0;
    float warningElapsed = 0;
    int comboCount = 0;
    int moveScore = 0;
    engine::LabelBMFont* levelLabel = nullptr;
    engine::LabelBMFont* scoreLabel = nullptr;
    bool isLevelUp = false;
    bool isLevelUpAnimDone = false;
    int doubleScoreCharge = 0;
    int hintCharge = 0;
    int transformCharge = 0;
    int removeColorCharge = 0;
    engine::Sprite* doubleScoreIcon = nullptr;
    engine::Sprite* doubleScoreActiveIcon = nullptr;
    engine::Sprite* hintIcon = nullptr;
    engine::Sprite* hintActiveIcon = nullptr;
    engine::Sprite* transformIcon = nullptr;
    engine::Sprite* transformActiveIcon = nullptr;
    engine::Sprite* removeColorIcon = nullptr;
    engine::Sprite* removeColorActiveIcon = nullptr;
    bool isDoubleScore = false;
    float doubleScoreTime = 0;
    engine::LabelBMFont* doubleScoreLabel = nullptr;
    bool isHintActive = false;
    float hintTime = 0;
    engine::RefPtr<engine::RefArray> hints;
    bool isExitConfirmShown = false;

    GameScene() = default;

private:
    ~GameScene() override;
};

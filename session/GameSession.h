#pragma once
// The rules of play around one board, kept apart from the board as SuperTux keeps its GameSession
// apart from the Sector: the mode's rules, level progress and the score shown, the clocks, the support
// items, pause, game over and what follows an advertisement. Each game scene owns one; the next level
// is a new scene, and so a new session, which reads the saved game back.
//
// The board tells the session what happens through the hooks and changes the session's state only
// through them; it reads the fields where it needs them (the deal reads numColors, the state dump
// reads them all). The session asks the board for what only the board can do through PlayBoard.
//
// The operations are spread over files by concern:
//   session/GameSession.cpp       the hooks, and the session's part of the game scene's interface
//   session/ModeRules.cpp         level set-up and saving, the score label and the bar, level
//                                 completion, the end of a settle
//   session/ModeClocks.cpp        the per-frame clocks: Time Attack's drain, Arcade's countdown
//   session/LevelUp.cpp           the level-up picture, the tap to continue, the next level
//   session/SupportItems.cpp      the four support items: charging, firing, their timers
//   session/PauseAndGameOver.cpp  pause, leaving, game over, the back key
//   session/SessionPopups.cpp     what the session's popups are made of
//   session/AdBreaks.cpp          interstitials and what follows them
//   session/GameSessionDump.cpp   the rules' fields in the state dump
//   session/SessionAutoplay.cpp   the built-in player's answers outside the board's moves

#include <nlohmann/json_fwd.hpp>
#include <optional>

#include "board/model/JewelTypes.h"
#include "engine/base/Geometry.h"
#include "session/GameModes.h"
#include "session/PlayBoard.h"

namespace engine {
class LabelBMFont;
class Layer;
class MenuItem;
class ProgressTimer;
class Sprite;
}  // namespace engine

// The values of `gameState`.
inline constexpr int GAME_STATE_SETUP = 0;
inline constexpr int GAME_STATE_PLAYING = 1;
inline constexpr int GAME_STATE_PAUSED = 2;
inline constexpr int GAME_STATE_ENDED = 3;

// The values of `afterAdAction`: what follows the interstitial.
inline constexpr int AFTER_AD_MENU_AND_LEADERBOARDS = 0;
inline constexpr int AFTER_AD_MENU = 1;
inline constexpr int AFTER_AD_NEXT_LEVEL = 2;

// What follows a settle of the board.
enum class SettleStep {
    Continue,  // hand the board back to the player after `wait`
    Refill,    // the remove-colour item took jewels: refill after `wait`
    LevelUp,   // the level is complete: the chain ends and the board stays busy
    GameOver,  // the game is over (or will be, after its notice): the chain ends, the board stays busy
    Shuffle,   // no move is left: after `wait` the board shuffles and hands itself back
};

struct SettleAnswer {
    SettleStep step = SettleStep::Continue;
    float wait = 0;  // seconds: the support items that fired in this settle play out first
    bool operator==(const SettleAnswer&) const = default;
};

class GameSession final {
public:
    GameSession(PlayBoard& board, const GameMode& gameMode) : mode(gameMode), board_(board) {}
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // --- hooks: what the board tells the session (session/GameSession.cpp) ---
    // The first board has landed: play starts.
    void onBoardDealt();
    // A frame went by, from the end of the first drop on (the game scene's per-frame update).
    void onFrame(float dt);
    // A touch began on the scene. True when it is the board's to handle; otherwise the session has
    // taken it (after a completed level, the tap to continue).
    [[nodiscard]] bool onTouchBegan();
    // May the player's moves reach the board? Only while play is on.
    [[nodiscard]] bool mayTouchBoard() const;
    // The level is complete and its picture has arrived: the next touch moves on to the next level.
    [[nodiscard]] bool awaitsTapToContinue() const;
    // A swap stood on ordinary lines: the colour each swapped jewel lined up, JEWEL_MULTICOLOR for one
    // that lined up none. The special pairs' combined effects are not reported.
    void onSwapLinedUp(JEWEL_TYPE first, JEWEL_TYPE second);
    // A jewel was destroyed for `points` (its base points and the cascade bonus). Returns what it is
    // worth under the rules, which the score and the level's progress have gained.
    [[nodiscard]] int onPointsScored(int points);
    // The board has settled after a move: what comes next.
    [[nodiscard]] SettleAnswer onBoardSettled();
    // The host's back key.
    void onBackKey();
    // The rules' fields in the state dump's `game` object, beside the board's (session/GameSessionDump.cpp).
    void addToStateDump(nlohmann::json& game) const;

    // --- the session's part of the game scene's interface; setupGameUI builds it in its order ---
    // The time bar's frame, the bar (progressBar) and its marker, showing the level's progress.
    void addTimeBar();
    // The level and the score in the top bar.
    void addLevelAndScore();
    // The support items' icons, each with its hidden charged picture, and empty charges.
    void addItemBar();

    // --- level set-up, saving, score, progress, the end of a settle (session/ModeRules.cpp) ---
    void loadGameData();
    void saveGameProgressData(int reason);
    void updateScoreText(int value);
    void updateProgressBar();
    [[nodiscard]] bool isLevelCompleted() const;
    // The mode's end-of-settle rules: the step they end the chain with (Shuffle included), or nothing
    // when play goes on.
    [[nodiscard]] std::optional<SettleStep> runEndOfSettleRules();

    // --- level-up and the next level (session/LevelUp.cpp) ---
    void levelCompleted();
    void onLevelUpActionCompleted();
    void onTapToContinue();
    void toNextLevel();

    // --- support items (session/SupportItems.cpp) ---
    void countSpecialItems(JEWEL_TYPE first, JEWEL_TYPE second);
    // Fires every item charged twice or more, in the bar's order; the seconds the last one needs.
    float checkActiveSpecialItems();
    void animateActiveItem(engine::Vec2 point);
    void addDotWhenActiveItem(engine::Vec2 from, engine::Vec2 to, float duration);
    void activateTransformItem();
    void removeJewelsBySupportItem();
    // What each item does when it fires, after it has been emptied.
    void fireDoubleScore();
    void fireHint();
    void fireTransform();
    void fireRemoveColor();

    // --- game over, pause, leaving (session/PauseAndGameOver.cpp) ---
    // Once a way out has been chosen (the tap to continue, a game-over button, OK in the exit
    // confirmation) the break before the next scene has begun: the popups' buttons and the back key do
    // nothing more, and no rule ends the game any more.
    void gameOver();
    void onPauseSelected();
    void onPauseMenuResumeSelected();
    void onPauseMenuExitSelected();
    void onMenuOKSelected();
    void onMenuCancelSelected();
    void onGameOverExitSelected();
    void onLeaderboardSelected();
    void backToMenu();

    // --- advertisements (session/AdBreaks.cpp) ---
    void onInterstitialAdDisplayed(bool displayed);
    void onInterstitialAdClicked();
    void onInterstitialAdClosed();
    void showCrossInterstitialAd(bool shown);
    void onCrossIntersitialAdSelected();
    void onCrossAdCloseSelected();
    void postProcessAdNetwork();
    // An interstitial chosen by the ad pacing (after a level-up, after a game over); what follows it
    // is afterAdAction's.
    void showPacedInterstitial();

    // The popup the player sees on top, for the state dump: "pause", "confirm", "gameover",
    // "interstitial" (the ad network's or the cross-promotion's), or null for none.
    [[nodiscard]] const char* popupShown() const;

    // The built-in player's turn outside the board's moves (session/SessionAutoplay.cpp): it taps on
    // from a completed level, answers the game-over popup (its two buttons in turn), closes the
    // cross-promotion interstitial, and leaves through the pause popup a game that has gone on for
    // kAutoplaySecondsPerGame. True when the session has answered this frame or waits for something
    // (the board's player then plays no move), false while the board is the player's.
    [[nodiscard]] bool autoplayFrame();
    static constexpr double kAutoplaySecondsPerGame = 300;

    // The mode's row of the table: its rules, read instead of asking which mode is played.
    const GameMode& mode;

    // The state of play, with the design's names; every field starts zero or null. The node pointers
    // do not own: the nodes are children of the board's layers.
    int afterAdAction = 0;
    engine::Layer* popupLayer = nullptr;
    engine::Layer* pausePopup = nullptr;
    engine::Layer* confirmPopup = nullptr;
    engine::ProgressTimer* progressBar = nullptr;
    engine::Sprite* progressMarker = nullptr;
    int numColors = 0;
    int gameState = GAME_STATE_SETUP;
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
    bool isExitConfirmShown = false;

private:
    // The per-frame rules of play (session/ModeClocks.cpp, session/SupportItems.cpp). The clocks return
    // false when they have ended this frame's update.
    [[nodiscard]] bool runClock(float dt);
    [[nodiscard]] bool drainProgress(float dt);
    [[nodiscard]] bool countDown(float dt);
    void countTimeWarning(float seconds, float period);
    void runItemTimers(float dt);
    // Classic's notice of a board without moves.
    void showNoMoreMatch();

    // The popups (session/SessionPopups.cpp). Removing the pause popup takes the confirmation with it.
    void addPausePopup();
    void addConfirmPopup();
    void addGameOverPopup();
    void removePausePopup();
    [[nodiscard]] int bestScoreShown() const;
    // Marks the way out as chosen; false when one already was.
    [[nodiscard]] bool chooseWayOut();

    // The break between the way out and what follows it (session/AdBreaks.cpp).
    enum class AdBreak {
        None,
        AdNetworkAsked,       // waiting for the ad network's report
        AdNetworkShown,       // its interstitial is on screen until it reports it closed
        CrossPromotionAsked,  // waiting for the cross-promotion's report
        CrossPromotionShown,  // its interstitial is on screen until the player closes or selects it
        Over,                 // postProcessAdNetwork is due
    };
    void showAdNetworkInterstitial();
    void showCrossPromotionInterstitial();
    void endAdBreak();

    // The built-in player's steps (session/SessionAutoplay.cpp).
    [[nodiscard]] static bool autoplayLeaving();
    void autoplayPaused();
    void autoplayGameOver();
    // The way back to the menu chosen: the next game is of the next mode.
    void autoplayLeftGame() const;

    PlayBoard& board_;
    // A way out has been chosen: what it stores is stored once, however many taps follow.
    bool wayOutChosen_ = false;
    AdBreak adBreak_ = AdBreak::None;
    // The popups' buttons, for the built-in player; null while their popup is not on screen.
    engine::MenuItem* resumeButton_ = nullptr;
    engine::MenuItem* exitPauseButton_ = nullptr;
    engine::MenuItem* okButton_ = nullptr;
    engine::MenuItem* cancelButton_ = nullptr;
    engine::MenuItem* leaderboardButton_ = nullptr;
    engine::MenuItem* gameOverExitButton_ = nullptr;
};

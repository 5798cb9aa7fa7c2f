// The session on its own, on a stand-in board that records what the session asks of it and answers
// what a test tells it to (a board without moves, cleared cell backgrounds, a busy board): the rules'
// answers do not depend on any jewel.

#include "session/GameSession.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/Globals.h"
#include "app/Modes.h"
#include "engine/base/RefPtr.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "platform/GameServiceIds.h"
#include "tests/support/BoardChainProbe.h"
#include "tests/support/BoardFixture.h"
#include "tests/support/RecordingHost.h"

namespace {

using boardchain::achievementIds;
using boardchain::effectsPlayed;

// Drives a GameSession without a scene, by setting its public fields and calling its entry points,
// then checks its answers, its state and what it asked of the board. StandInBoard writes most
// requests down as text in `calls`, answers queries from fields the test sets, and keeps delayed
// work in `pending` until a test runs it. SessionOnStandIn joins a board to a session already in
// play, and the fixture adds a recording host for achievements. No clock runs by itself: time
// passes when a test calls onFrame, so limits can be checked to the frame.
class StandInBoard final : public PlayBoard {
public:
    StandInBoard() : layer_(engine::Layer::create()) {}

    // Both layers are the same node, so showing() and labelsReading() find a picture or label
    // whichever of the two the session added it to.
    engine::Layer& uiLayer() override { return *layer_; }
    engine::Layer& sceneLayer() override { return *layer_; }
    // The delay is recorded but not waited for, and the callback stays in `pending` until a test
    // calls it. That lets a test look at the state between the request and its effect.
    // std::to_string writes six decimals, so one second is recorded as "runAfter 1.000000".
    void runAfter(double seconds, std::function<void()> then) override {
        calls.push_back("runAfter " + std::to_string(seconds));
        pending.push_back(std::move(then));
    }
    bool isBoardBusy() const override { return busy; }
    bool hasPossibleMove() const override { return hasMove; }
    bool areCellBgsCleared() const override { return cellBgsCleared; }
    void showHints() override { calls.push_back("showHints"); }
    void removeHints() override { calls.push_back("removeHints"); }
    // Hands back `picks` whatever the count or kind asked for, so a request for five and one for
    // ten can both yield the same two cells. The request itself is checked through `calls`.
    std::vector<Cell> pickJewels(int count, JewelPick pick) override {
        calls.push_back("pickJewels " + std::to_string(count) + (pick == JewelPick::Any ? " any" : " plain"));
        return picks;
    }
    void transformJewel(Cell cell) override {
        calls.push_back("transform " + std::to_string(cell.row) + "," + std::to_string(cell.col));
    }
    void removeJewel(Cell cell, int points) override {
        calls.push_back("remove " + std::to_string(cell.row) + "," + std::to_string(cell.col) + " for " +
                        std::to_string(points));
    }

    // The sprites on the layer showing `frame`.
    [[nodiscard]] std::vector<engine::Sprite*> showing(const std::string& frame) const {
        // Looks at the layer's direct children and does not ask whether a sprite is visible, so
        // hidden ones count too. The pointers are borrowed from the layer and are good only while
        // the sprites stay on it.
        std::vector<engine::Sprite*> found;
        engine::SpriteFrame* wanted = engine::SpriteFrameCache::shared().getSpriteFrameByName(frame);
        for (engine::Node* node : layer_->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(node);
            if (sprite != nullptr && sprite->isFrameDisplayed(wanted)) found.push_back(sprite);
        }
        return found;
    }
    [[nodiscard]] int labelsReading(const std::string& text) const {
        int count = 0;
        for (engine::Node* node : layer_->getChildren()) {
            const auto* label = dynamic_cast<engine::LabelBMFont*>(node);
            if (label != nullptr && label->getString() == text) ++count;
        }
        return count;
    }

    // The defaults describe a board on which play goes on: idle, with a move left and its cell
    // backgrounds not cleared. A test changes just the answer its rule depends on.
    bool busy = false;
    bool hasMove = true;
    bool cellBgsCleared = false;
    std::vector<Cell> picks;
    std::vector<std::string> calls;
    std::vector<std::function<void()>> pending;

private:
    engine::RefPtr<engine::Layer> layer_;
};

// A session in play on a stand-in board, with its item bar, sound on and the records empty.
class SessionOnStandIn {
public:
    // Puts the session straight into play, without a deal. The target of 3000 is what the tests
    // measure levelScore against: 2999 is one point short, 3000 completes a level in the modes
    // that go by points. The item bar is added here because tests of the charges read its icons.
    explicit SessionOnStandIn(int mode, int level = 1) : session(board, gameModeFor(mode)) {
        session.level = level;
        session.targetScore = 3000;
        session.gameState = GAME_STATE_PLAYING;
        session.addItemBar();
    }
    // Must stay declared before `session`, whose constructor is given this board. Members are
    // built in declaration order and destroyed in reverse, so the board exists for the session's
    // whole life.
    StandInBoard board;
    GameSession session;
};

class GameSessionTest : public boardtest::BoardFixture {
protected:
    // Several tests compare the exact list of effects played, so the global sound switch is turned
    // on before each of them.
    void SetUp() override {
        BoardFixture::SetUp();
        isSoundOn = true;
    }
    [[nodiscard]] std::vector<std::string> increments() const {
        return achievementIds(*host, "incrementAchievement");
    }
    [[nodiscard]] std::vector<std::string> unlocks() const {
        return achievementIds(*host, "unlockAchievement");
    }

    ScopedRecordingHost host;
};

TEST_F(GameSessionTest, OnlyPlayLetsTheBoardHaveTheTouches) {
    SessionOnStandIn game(MODE_CLASSIC);
    struct Case {
        int gameState;
        bool boardsTouch;
    };
    // The four states are set directly, with no completed level waiting for a tap, so onTouchBegan
    // has no advance to make here and its answer matches mayTouchBoard.
    for (const Case& c : {Case{GAME_STATE_SETUP, false}, Case{GAME_STATE_PLAYING, true},
                          Case{GAME_STATE_PAUSED, false}, Case{GAME_STATE_ENDED, false}}) {
        SCOPED_TRACE(c.gameState);
        game.session.gameState = c.gameState;
        EXPECT_EQ(game.session.mayTouchBoard(), c.boardsTouch);
        EXPECT_EQ(game.session.onTouchBegan(), c.boardsTouch);
    }
}

TEST_F(GameSessionTest, TheLandedBoardStartsPlay) {
    SessionOnStandIn game(MODE_CLASSIC);
    game.session.gameState = GAME_STATE_SETUP;
    game.session.onBoardDealt();
    EXPECT_EQ(game.session.gameState, GAME_STATE_PLAYING);
}

TEST_F(GameSessionTest, PointsReachTheScoreAndTheLevelDoubledUnderDoubleScoreAndStopAtTheLimit) {
    struct Case {
        int score, levelScore, points;
        bool doubled;
        int worth, scoreAfter, levelScoreAfter;
    };
    // INT_MAX is 2147483647. In the third row 2147483000 + 1000 would pass it, so the score stops
    // there while the points are still worth 1000. The fourth row does the same to the level's
    // score alone, showing that the two sums are limited separately. In the last, doubling
    // 1500000000 overflows before anything is added, so the worth itself is limited. Negative
    // scores are added to as they are, not raised to zero: -50 + 30 gives -20.
    for (const Case& c : {
             Case{100, 10, 60, false, 60, 160, 70},
             Case{100, 10, 60, true, 120, 220, 130},
             Case{2147483000, 0, 1000, false, 1000, INT_MAX, 1000},
             Case{0, 2147483600, 100, false, 100, 100, INT_MAX},
             Case{-50, -50, 30, false, 30, -20, -20},
             Case{0, 0, 1500000000, true, INT_MAX, INT_MAX, INT_MAX},
         }) {
        SCOPED_TRACE(testing::Message() << c.score << " + " << c.points << (c.doubled ? " doubled" : ""));
        SessionOnStandIn game(MODE_CLASSIC);
        game.session.score = c.score;
        game.session.levelScore = c.levelScore;
        game.session.isDoubleScore = c.doubled;
        EXPECT_EQ(game.session.onPointsScored(c.points), c.worth);
        EXPECT_EQ(game.session.score, c.scoreAfter);
        EXPECT_EQ(game.session.levelScore, c.levelScoreAfter);
    }
}

TEST_F(GameSessionTest, TheEndOfASettleTakesTheFirstRuleThatApplies) {
    struct Case {
        const char* name;
        int mode;
        bool levelDone;  // the progress reached its target, or Arcade's cell backgrounds are cleared
        bool timeUp;     // Arcade's clock has run out
        bool hasMove;
        SettleStep step;
        int gameState;
        bool isLevelUp;
    };
    // Each of the first three rows makes two rules true at once, so the expected step shows which
    // is asked first: the completed level, then Arcade's time-out, then the lack of moves.
    // Classic's row answers GameOver while the state is still playing, because its end comes
    // through a delayed callback; Arcade's time-out ends the game within the settle.
    const std::vector<Case> cases = {
        {"a completed level wins over a board without moves", MODE_CLASSIC, true, false, false,
         SettleStep::LevelUp, GAME_STATE_ENDED, true},
        {"a completed level wins over a time-out", MODE_ARCADE, true, true, false, SettleStep::LevelUp,
         GAME_STATE_ENDED, true},
        {"a time-out wins over a board without moves", MODE_ARCADE, false, true, false, SettleStep::GameOver,
         GAME_STATE_ENDED, false},
        {"Arcade shuffles", MODE_ARCADE, false, false, false, SettleStep::Shuffle, GAME_STATE_PLAYING, false},
        {"Time Attack shuffles", MODE_TIME_ATTACK, false, false, false, SettleStep::Shuffle,
         GAME_STATE_PLAYING, false},
        {"Endless shuffles", MODE_ENDLESS, false, false, false, SettleStep::Shuffle, GAME_STATE_PLAYING,
         false},
        {"Classic ends after its notice", MODE_CLASSIC, false, false, false, SettleStep::GameOver,
         GAME_STATE_PLAYING, false},
        {"play goes on", MODE_TIME_ATTACK, false, false, true, SettleStep::Continue, GAME_STATE_PLAYING,
         false},
        {"Arcade's points complete nothing", MODE_ARCADE, false, false, true, SettleStep::Continue,
         GAME_STATE_PLAYING, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionOnStandIn game(c.mode);
        game.board.hasMove = c.hasMove;
        game.session.arcadeTotalTime = 60;
        // Zero counts as run out. The clock is set for every mode, but the rows that rely on it
        // are Arcade's.
        game.session.arcadeTimeLeft = c.timeUp ? 0.0f : 30.0f;
        // Arcade's progress is its cell backgrounds: points at the target complete nothing there.
        game.session.levelScore = c.levelDone || c.mode == MODE_ARCADE ? 3000 : 2999;
        game.board.cellBgsCleared = c.levelDone;

        EXPECT_EQ(game.session.onBoardSettled().step, c.step);
        EXPECT_EQ(game.session.gameState, c.gameState);
        EXPECT_EQ(game.session.isLevelUp, c.isLevelUp);
    }
}

TEST_F(GameSessionTest, AClassicBoardWithoutMovesShowsItsNoticeAndEndsTheGameASecondLater) {
    SessionOnStandIn game(MODE_CLASSIC);
    game.board.hasMove = false;

    // The wait is 0 although the game ends a second later: that second belongs to the session's
    // own runAfter request, not to the answer given to the board.
    EXPECT_EQ(game.session.onBoardSettled(), (SettleAnswer{SettleStep::GameOver, 0}));

    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"no_more_match"});
    const std::vector<engine::Sprite*> notice = game.board.showing("nomore.png");
    ASSERT_EQ(notice.size(), 1u);
    EXPECT_EQ(notice[0]->getPosition(), engine::Vec2(320, 470));
    EXPECT_EQ(notice[0]->getLocalZOrder(), 4);
    EXPECT_EQ(game.board.calls, std::vector<std::string>{"runAfter 1.000000"});
    EXPECT_EQ(game.session.gameState, GAME_STATE_PLAYING) << "the game ends when its second is over";

    ASSERT_EQ(game.board.pending.size(), 1u);
    // Running the held callback stands for the second passing. It has to end the game as a loss,
    // so isLevelUp must still be false afterwards.
    game.board.pending[0]();
    EXPECT_EQ(game.session.gameState, GAME_STATE_ENDED);
    EXPECT_FALSE(game.session.isLevelUp);
}

TEST_F(GameSessionTest, OnceTheGameHasEndedASettleAsksNoRuleButTheItemsStillFire) {
    SessionOnStandIn game(MODE_CLASSIC);
    game.session.gameState = GAME_STATE_ENDED;
    game.board.hasMove = false;
    // 5000 is past the target of 3000 and the board has no move, so either rule would answer if it
    // were asked. Continue shows that both are skipped, while the hint, charged to 2, still fires
    // and gives its 0.02 s wait.
    game.session.levelScore = 5000;
    game.session.hintCharge = 2;

    EXPECT_EQ(game.session.onBoardSettled(), (SettleAnswer{SettleStep::Continue, 0.02f}));
    EXPECT_FALSE(game.session.isLevelUp) << "no second level-up";
    EXPECT_TRUE(game.session.isHintActive);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"active_item2"});
}

// The items' part of a settle: which fire, how long the board waits, and what it does next. An item
// due in a settle that shuffles fires first and the shuffle waits for it; a completed level fires
// nothing.
TEST_F(GameSessionTest, TheItemsOfASettleDecideTheWaitAndWhetherTheBoardRefills) {
    struct Case {
        const char* name;
        int mode;
        int doubleScore, hint, transform, removeColor;
        bool hasMove;
        bool levelDone;
        SettleAnswer answer;
        std::vector<std::string> sounds;
    };
    // A charge of 1 does not fire an item; 2 or 3 does. The wait is that of the last item to fire,
    // neither the sum nor the longest: double score alone gives 0.32, but with the hint after it
    // 0.02, and all four give remove colour's 0.55 although transform's is 0.65. Firing remove
    // colour turns the step into Refill, even where the board has no move. However many items
    // fire, the sound plays once.
    const std::vector<Case> cases = {
        {"nothing charged", MODE_ENDLESS, 0, 1, 1, 1, true, false, {SettleStep::Continue, 0}, {}},
        {"double score",
         MODE_ENDLESS,
         2,
         0,
         0,
         0,
         true,
         false,
         {SettleStep::Continue, 0.32f},
         {"active_item2"}},
        {"double score and hint wait for the hint",
         MODE_ENDLESS,
         2,
         2,
         0,
         0,
         true,
         false,
         {SettleStep::Continue, 0.02f},
         {"active_item2"}},
        {"transform", MODE_ENDLESS, 0, 0, 3, 0, true, false, {SettleStep::Continue, 0.65f}, {"active_item2"}},
        {"remove colour refills",
         MODE_ENDLESS,
         0,
         0,
         0,
         2,
         true,
         false,
         {SettleStep::Refill, 0.55f},
         {"active_item2"}},
        {"all four wait for the last",
         MODE_ENDLESS,
         2,
         2,
         2,
         2,
         true,
         false,
         {SettleStep::Refill, 0.55f},
         {"active_item2"}},
        {"the shuffle waits for the items",
         MODE_ENDLESS,
         0,
         0,
         2,
         0,
         false,
         false,
         {SettleStep::Shuffle, 0.65f},
         {"active_item2"}},
        {"the removal's refill comes before any shuffle",
         MODE_ARCADE,
         0,
         0,
         0,
         2,
         false,
         false,
         {SettleStep::Refill, 0.55f},
         {"active_item2"}},
        {"Classic's notice ends the chain first",
         MODE_CLASSIC,
         2,
         0,
         0,
         2,
         false,
         false,
         {SettleStep::GameOver, 0},
         {"no_more_match"}},
        {"a completed level fires nothing",
         MODE_ENDLESS,
         2,
         2,
         2,
         2,
         false,
         true,
         {SettleStep::LevelUp, 0},
         {"win"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sound engine is shared and outlives each round of the loop, so without this a row
        // would also see the effects of the rows before it.
        engine::SoundEngine::shared().clearRecord();
        SessionOnStandIn game(c.mode);
        game.board.hasMove = c.hasMove;
        // Time left on the clock keeps the Arcade row from being answered by the time-out rule
        // before its items are reached.
        game.session.arcadeTimeLeft = 30;
        game.session.levelScore = c.levelDone ? 3000 : 0;
        game.session.doubleScoreCharge = c.doubleScore;
        game.session.hintCharge = c.hint;
        game.session.transformCharge = c.transform;
        game.session.removeColorCharge = c.removeColor;

        EXPECT_EQ(game.session.onBoardSettled(), c.answer);
        EXPECT_EQ(effectsPlayed(), c.sounds);
        // A wait above 0 marks the rows in which an item fired. There remove colour's charge must
        // be 0 if it had reached 2, and unchanged otherwise.
        if (c.answer.wait > 0) {
            EXPECT_EQ(game.session.removeColorCharge, c.removeColor >= 2 ? 0 : c.removeColor)
                << "emptied when it fires, so the refill's settle cannot fire it again";
        }
        if (c.levelDone) {
            EXPECT_EQ(game.session.doubleScoreCharge, c.doubleScore) << "left with the level";
        }
    }
}

TEST_F(GameSessionTest, TheSettleAfterTheRemovalsRefillFiresNothingAgain) {
    SessionOnStandIn game(MODE_ENDLESS);
    game.session.removeColorCharge = 2;
    EXPECT_EQ(game.session.onBoardSettled().step, SettleStep::Refill);
    // The first settle emptied the charge from 2 to 0, so the settle that follows the refill has
    // nothing to fire. If the charge stayed, each refill would lead to another removal; the single
    // achievement increment confirms it fired once.
    EXPECT_EQ(game.session.onBoardSettled(), (SettleAnswer{SettleStep::Continue, 0}));
    EXPECT_EQ(increments(), std::vector<std::string>{ACH_20.value()});
}

TEST_F(GameSessionTest, ASwapChargesTheItemsOfTheColoursItLinedUpAndEmptiesTheOthers) {
    using Swap = std::pair<JEWEL_TYPE, JEWEL_TYPE>;
    struct Case {
        const char* name;
        std::vector<Swap> swaps;
        int doubleScore, hint, transform, removeColor;
    };
    // Red charges double score, green the hint, yellow transform and aqua remove colour. A swap
    // adds one to the item of each colour in it and sets the others to 0, so runs of the same
    // colour are what build a charge. Red then green leaves 0 and 1, not 1 and 1. Multicolour has
    // no item of its own, and a pair of one colour adds one, not two. Three aqua swaps give 3: the
    // count does not stop at 2, and a swap by itself fires nothing.
    const std::vector<Case> cases = {
        {"two red swaps", {{JEWEL_RED, JEWEL_MULTICOLOR}, {JEWEL_MULTICOLOR, JEWEL_RED}}, 2, 0, 0, 0},
        {"red, then green only",
         {{JEWEL_RED, JEWEL_MULTICOLOR}, {JEWEL_GREEN, JEWEL_MULTICOLOR}},
         0,
         1,
         0,
         0},
        {"red and green in one swap", {{JEWEL_RED, JEWEL_GREEN}}, 1, 1, 0, 0},
        {"both jewels yellow count once", {{JEWEL_YELLOW, JEWEL_YELLOW}}, 0, 0, 1, 0},
        {"aqua three times",
         {{JEWEL_AQUA, JEWEL_MULTICOLOR}, {JEWEL_AQUA, JEWEL_BLUE}, {JEWEL_AQUA, JEWEL_MULTICOLOR}},
         0,
         0,
         0,
         3},
        {"a colour without an item empties all",
         {{JEWEL_RED, JEWEL_GREEN}, {JEWEL_VIOLET, JEWEL_MULTICOLOR}},
         0,
         0,
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionOnStandIn game(MODE_CLASSIC);
        for (const Swap& swap : c.swaps) game.session.onSwapLinedUp(swap.first, swap.second);

        GameSession& s = game.session;
        EXPECT_EQ(s.doubleScoreCharge, c.doubleScore);
        EXPECT_EQ(s.hintCharge, c.hint);
        EXPECT_EQ(s.transformCharge, c.transform);
        EXPECT_EQ(s.removeColorCharge, c.removeColor);
        // Built after the swaps because the tuples copy the charges; filled earlier, they would
        // hold the old numbers.
        const std::vector<std::tuple<int, engine::Sprite*, engine::Sprite*>> bar = {
            {s.doubleScoreCharge, s.doubleScoreIcon, s.doubleScoreActiveIcon},
            {s.hintCharge, s.hintIcon, s.hintActiveIcon},
            {s.transformCharge, s.transformIcon, s.transformActiveIcon},
            {s.removeColorCharge, s.removeColorIcon, s.removeColorActiveIcon},
        };
        // A charged item's picture blinks in place of its icon (the blink starts with the picture hidden).
        for (const auto& [charge, icon, active] : bar) {
            EXPECT_EQ(icon->isVisible(), charge == 0);
            // Exactly one action, even after three aqua swaps: charging an item that already
            // blinks must not stack a second blink on it.
            EXPECT_EQ(active->getNumberOfRunningActions(), charge > 0 ? 1u : 0u);
            EXPECT_TRUE(charge > 0 || !active->isVisible());
        }
    }
}

TEST_F(GameSessionTest, EachItemFiresWithItsPictureItsAchievementAndWhatItDoes) {
    SessionOnStandIn game(MODE_ENDLESS);
    // Two cells, fewer than either item asks for, so transform and remove colour must act on what
    // they are given and not on the count they requested.
    game.board.picks = {{1, 2}, {6, 0}};
    game.session.doubleScoreCharge = 2;
    game.session.hintCharge = 2;
    game.session.transformCharge = 2;
    game.session.removeColorCharge = 2;

    // Called directly, so none of the settle's rules comes first. With all four charged the result
    // is remove colour's wait, as it fires last.
    EXPECT_FLOAT_EQ(game.session.checkActiveSpecialItems(), 0.55f);

    EXPECT_EQ(increments(),
              (std::vector<std::string>{ACH_17.value(), ACH_18.value(), ACH_19.value(), ACH_20.value()}));
    // The order is part of the check: transform has picked and changed its jewels before remove
    // colour picks. Transform asks for plain jewels, remove colour takes any, and every jewel
    // removed is worth 30.
    EXPECT_EQ(game.board.calls,
              (std::vector<std::string>{"pickJewels 5 plain", "transform 1,2", "transform 6,0",
                                        "pickJewels 10 any", "remove 1,2 for 30", "remove 6,0 for 30"}));
    EXPECT_TRUE(game.session.isDoubleScore);
    EXPECT_TRUE(game.session.isHintActive);
    EXPECT_EQ(game.board.labelsReading("SCORE x2"), 1);

    std::vector<engine::Vec2> bursts;
    for (const engine::Sprite* burst : game.board.showing("item_active1.png"))
        bursts.push_back(burst->getPosition());
    // One burst per item, 140 apart along the bar from x = 110, in the order in which the items
    // fire.
    EXPECT_EQ(bursts, (std::vector<engine::Vec2>{{110, 40}, {250, 40}, {390, 40}, {530, 40}}));
    // One dot to the label, one from each of transform and remove colour to each jewel.
    EXPECT_EQ(game.board.showing("dot.png").size(), 5u);
}

TEST_F(GameSessionTest, DoubleScoreFiredAgainKeepsOneLabelAndStartsItsTwentySecondsAfresh) {
    SessionOnStandIn game(MODE_ENDLESS);
    game.session.doubleScoreCharge = 2;
    (void)game.session.checkActiveSpecialItems();
    // 600 frames of 1/60 s are 10 s, half of double score's time. The sum is built from rounded
    // floats, hence the tolerance in the check.
    for (int i = 0; i < 600; ++i) game.session.onFrame(1.0f / 60);
    EXPECT_NEAR(game.session.doubleScoreTime, 10.0f, 0.01f);

    game.session.doubleScoreCharge = 2;
    (void)game.session.checkActiveSpecialItems();

    // Firing again sets the time back to 0 and does not add to it or keep the old 10 s. The
    // existing label must be reused or replaced, or two would be found on the layer.
    EXPECT_EQ(game.session.doubleScoreTime, 0.0f);
    EXPECT_EQ(game.board.labelsReading("SCORE x2"), 1);
    // Twenty seconds are 1200 frames. After 1199 the item must still be running, and the next
    // frame must end it, which pins the limit to a single frame.
    for (int i = 0; i < 1199; ++i) game.session.onFrame(1.0f / 60);
    EXPECT_TRUE(game.session.isDoubleScore);
    game.session.onFrame(1.0f / 60);
    EXPECT_FALSE(game.session.isDoubleScore);
    // The session's pointer has to be cleared together with removing the label from the layer;
    // otherwise it would go on naming a label that is no longer shown.
    EXPECT_EQ(game.session.doubleScoreLabel, nullptr);
    EXPECT_EQ(game.board.labelsReading("SCORE x2"), 0);
}

TEST_F(GameSessionTest, TheHintEndsAfterTwentySecondsOfPlayAndTakesItsPicturesAway) {
    SessionOnStandIn game(MODE_CLASSIC);
    game.session.hintCharge = 2;
    EXPECT_EQ(game.session.onBoardSettled(), (SettleAnswer{SettleStep::Continue, 0.02f}));
    EXPECT_EQ(game.board.calls, std::vector<std::string>{"showHints"});
    // The hint is running but its charge is spent, so this settle shows the hints again without
    // firing the item, and the board is not asked to wait.
    EXPECT_EQ(game.session.onBoardSettled(), (SettleAnswer{SettleStep::Continue, 0}));
    EXPECT_EQ(game.board.calls, (std::vector<std::string>{"showHints", "showHints"})) << "at every settle";

    // Paused and ended frames do not count.
    for (const int state : {GAME_STATE_PAUSED, GAME_STATE_ENDED}) {
        // The two states get 600 frames each, 20 s together. If those frames counted, the hint
        // would be over before play resumes.
        game.session.gameState = state;
        for (int i = 0; i < 600; ++i) game.session.onFrame(1.0f / 60);
    }
    game.session.gameState = GAME_STATE_PLAYING;
    EXPECT_EQ(game.session.hintTime, 0.0f);

    for (int i = 0; i < 1199; ++i) game.session.onFrame(1.0f / 60);
    EXPECT_TRUE(game.session.isHintActive);
    game.session.onFrame(1.0f / 60);
    EXPECT_FALSE(game.session.isHintActive);
    // The time goes back to 0 with the end of the hint, so a later one starts with its full twenty
    // seconds.
    EXPECT_EQ(game.session.hintTime, 0.0f);
    EXPECT_EQ(game.board.calls.back(), "removeHints");
}

TEST_F(GameSessionTest, TheTapToContinueStoresTheAdvanceOnce) {
    SessionOnStandIn game(MODE_ENDLESS, 3);
    // levelCompleted raises the count to 1, and an advance to a level up to 5 shows an
    // interstitial when it reaches 2. Starting from 0 therefore lets the tap go on to level 4
    // without an ad.
    adCounter = 0;
    game.session.levelCompleted();
    // Called by hand in place of the level-up picture's animation, which no frames are run for
    // here. Until it is done the session does not await a tap.
    game.session.onLevelUpActionCompleted();
    ASSERT_TRUE(game.session.awaitsTapToContinue());

    // The first tap stores the advance and still answers false, so the board does not get the
    // touch. The second finds no tap awaited: the level stays at 4 and does not reach 5.
    EXPECT_FALSE(game.session.onTouchBegan());
    EXPECT_FALSE(game.session.onTouchBegan());

    EXPECT_EQ(game.session.level, 4);
    EXPECT_EQ(store().getInt("GLINTMERE_ENDLESS_SAVED_LEVEL", 1), 4);
    EXPECT_FALSE(game.session.awaitsTapToContinue());
}

}  // namespace

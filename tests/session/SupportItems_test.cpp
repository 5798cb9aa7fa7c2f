// The support items in a real scene: swaps played through touches charge them, the settle fires them,
// and what they do reaches the board and the score.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Globals.h"
#include "app/Modes.h"
#include "engine/render/LabelBMFont.h"
#include "tests/support/BoardChainTest.h"

namespace boardchain {
namespace {

// Two red lines to play one after the other, far enough apart that the first's falls leave the second
// alone: (0, 2)-(0, 3) lines up row 0, (5, 6)-(5, 7) lines up row 5 on the right.
const BoardLayout kTwoRedSwaps = BoardLayout().row(0, 0, "R R G R").row(5, 4, "R R V R");
// (0, 2)-(0, 3) lines up red with one jewel and green with the other.
const BoardLayout kRedAndGreen = BoardLayout().row(0, 0, "R R G R G G");

// Each item has a charge on the session: a matching swap adds one, and at 2 the next settle fires
// the item and empties the charge. Tests reach that point by playing swaps, or set the charge to 2
// by hand and run the settle alone to time it. The helpers then read the outcome from
// achievements, sounds and the labels on the board's layer.
class SupportItemsTest : public BoardChainTest {
protected:
    // Sound goes on after the base's set-up, so nothing done there can switch it off again; some
    // tests count the effects played.
    void SetUp() override {
        BoardChainTest::SetUp();
        isSoundOn = true;
    }

    // Plays a swap through touches and steps until the board is handed back.
    void play(int row1, int col1, int row2, int col2) {
        tapCell(row1, col1);
        tapCell(row2, col2);
        stepUntilIdleOrEnded();
    }

    // Frames from the settle's start until the board is handed back, for a settle run on a board at
    // rest as the chain runs it.
    int settleFrames() {
        GameScene* scene = game();
        // The loop below waits for this flag to fall, so it has to be up before the settle starts;
        // otherwise a settle that takes time could be counted as 0 frames.
        scene->isBusy = true;
        scene->checkBoardAfterFillCompleted();
        int frames = 0;
        // The limit makes a settle that never finishes return 600, which fails the comparison
        // instead of hanging the run.
        for (; frames < 600 && scene->isBusy; ++frames) step();
        return frames;
    }

    // The items' achievements among the increments (destroyed jewels count towards others).
    [[nodiscard]] std::vector<std::string> itemAchievements() const {
        // Order and repeats are kept, so comparing with a one-element list also proves that the
        // item was counted just once.
        std::vector<std::string> items;
        for (const std::string& id : increments()) {
            for (const GameServiceId* item : {&ACH_17, &ACH_18, &ACH_19, &ACH_20}) {
                if (id == item->value()) items.push_back(id);
            }
        }
        return items;
    }

    // Looks at direct children of the board's layer only and needs the whole text to match, so
    // "60" does not count a "160".
    [[nodiscard]] int labelsReading(const std::string& text) const {
        int count = 0;
        for (engine::Node* node : game()->boardLayer->getChildren()) {
            const auto* label = dynamic_cast<engine::LabelBMFont*>(node);
            if (label != nullptr && label->getString() == text) ++count;
        }
        return count;
    }
};

TEST_F(SupportItemsTest, TwoRedSwapsInARowFireDoubleScoreAtTheSecondSettle) {
    GameScene* scene = startOn(kTwoRedSwaps, MODE_ENDLESS);
    ASSERT_NE(scene, nullptr);
    GameSession& session = scene->session();

    play(0, 2, 0, 3);
    EXPECT_EQ(session.doubleScoreCharge, 1);
    EXPECT_FALSE(session.isDoubleScore);
    // Stops here if the falls and refill disturbed row 5, since the second swap would then prove
    // nothing about the charge.
    ASSERT_EQ(token(5, 6), "V") << "the second red line is still there";

    play(5, 6, 5, 7);
    EXPECT_EQ(session.doubleScoreCharge, 0);
    EXPECT_TRUE(session.isDoubleScore);
    EXPECT_EQ(labelsReading("SCORE x2"), 1);
    EXPECT_EQ(itemAchievements(), std::vector<std::string>{ACH_17.value()});
    EXPECT_EQ(countOf(effectsPlayed(), "active_item2"), 1);
}

// The swap turns R R G R G G into R R R G G G: red lines up in columns 0 to 2 and charges double
// score, green in columns 3 to 5 and charges the hint.
TEST_F(SupportItemsTest, OneSwapLiningUpRedAndGreenChargesBoth) {
    GameScene* scene = startOn(kRedAndGreen, MODE_ENDLESS);
    ASSERT_NE(scene, nullptr);
    play(0, 2, 0, 3);
    EXPECT_EQ(scene->session().doubleScoreCharge, 1);
    EXPECT_EQ(scene->session().hintCharge, 1);
}

TEST_F(SupportItemsTest, ASpecialPairNeitherChargesNorEmptiesAnyItem) {
    GameScene* scene = startOn(BoardLayout().row(0, 0, "R R G R").row(6, 5, "Yh Vb"), MODE_ENDLESS);
    ASSERT_NE(scene, nullptr);
    // The red swap comes first to leave a charge of 1, because an item that was already empty
    // could not show that the special pair empties nothing.
    play(0, 2, 0, 3);
    ASSERT_EQ(scene->session().doubleScoreCharge, 1);
    ASSERT_EQ(token(6, 5), "Yh") << "the special pair is still there";

    play(6, 5, 6, 6);
    EXPECT_EQ(scene->session().doubleScoreCharge, 1);
    EXPECT_EQ(scene->session().hintCharge, 0);
}

TEST_F(SupportItemsTest, AChargedItemsPictureBlinksOnceEveryHalfSecondInPlaceOfItsIcon) {
    GameScene* scene = startOn(BoardLayout().row(0, 0, "R R G R"), MODE_ENDLESS);
    ASSERT_NE(scene, nullptr);
    play(0, 2, 0, 3);
    GameSession& session = scene->session();
    ASSERT_EQ(session.doubleScoreCharge, 1);
    EXPECT_FALSE(session.doubleScoreIcon->isVisible());

    int shown = 0;
    int appearances = 0;
    // Taken before the loop, so a picture already visible at the start is not counted as an
    // appearance.
    bool wasShown = session.doubleScoreActiveIcon->isVisible();
    for (int frame = 0; frame < 120; ++frame) {
        step();
        const bool isShown = session.doubleScoreActiveIcon->isVisible();
        if (isShown) ++shown;
        if (isShown && !wasShown) ++appearances;
        wasShown = isShown;
    }
    // 120 frames are 2 s, or four blinks of half a second with the picture shown for half of each:
    // about 60 frames, give or take the edges.
    EXPECT_NEAR(shown, 60, 2);
    EXPECT_EQ(appearances, 4);
}

TEST_F(SupportItemsTest, TheSettleWaitsForTheLastItemThatFired) {
    struct Case {
        const char* name;
        int doubleScore, hint, transform;
        int frames;
    };
    // The wait follows the last item to fire, not the longest: double score alone holds the board
    // for 20 frames, but with the hint firing after it the settle is over in 2.
    for (const Case& c : {Case{"nothing", 0, 0, 0, 1}, Case{"double score", 2, 0, 0, 20},
                          Case{"double score and hint", 2, 2, 0, 2}, Case{"transform", 0, 0, 2, 39}}) {
        SCOPED_TRACE(c.name);
        GameScene* scene = startOn(BoardLayout().row(0, 0, "R R G R"), MODE_ENDLESS);
        ASSERT_NE(scene, nullptr);
        scene->session().doubleScoreCharge = c.doubleScore;
        scene->session().hintCharge = c.hint;
        scene->session().transformCharge = c.transform;
        EXPECT_EQ(settleFrames(), c.frames);
        director().reset();
    }
}

TEST_F(SupportItemsTest, TheHintMarksThePossibleSwapsAtEverySettleForTwentySecondsOfPlay) {
    GameScene* scene = startOn(BoardLayout().row(0, 0, "R R G R").row(5, 4, "R R V R"), MODE_ENDLESS);
    ASSERT_NE(scene, nullptr);
    scene->session().hintCharge = 2;

    EXPECT_EQ(settleFrames(), 2);
    EXPECT_TRUE(scene->session().isHintActive);
    EXPECT_EQ(scene->hints->size(), 2u) << "one picture for each of the two red swaps";

    play(0, 2, 0, 3);
    // The refill decides how many swaps are possible now, so the count is compared with a fresh
    // search. The check below rules out that both are merely zero.
    EXPECT_EQ(scene->hints->size(), scene->findPossibleMatches()->size()) << "shown again at the settle";
    EXPECT_GT(scene->hints->size(), 0u);

    stepSeconds(20);
    EXPECT_FALSE(scene->session().isHintActive);
    EXPECT_EQ(scene->hints->size(), 0u);
}

// Fills the board with marked jewels and leaves five cells plain, two of them M. Only the other
// three can turn, fewer than the five the item would take, so the outcome does not depend on which
// jewels it picks.
TEST_F(SupportItemsTest, TransformTurnsOnlyPlainJewelsAndAllOfThemWhenFewerThanFiveAreLeft) {
    BoardLayout layout;
    const char* const kMarks[] = {"h", "v", "b"};
    const std::vector<std::string> neutral = BoardLayout().rowsBottomFirst();
    for (int row = 0; row < kBoardSize; ++row) {
        for (int col = 0; col < kBoardSize; ++col) {
            // Each cell takes two characters in a row's text, a colour and a space, so column 3
            // has its colour at index 6.
            const std::string colour =
                neutral[static_cast<std::size_t>(row)].substr(static_cast<std::size_t>(col) * 2, 1);
            layout.put(row, col, colour + kMarks[(row + col) % 3]);
        }
    }
    layout.put(2, 3, "G").put(5, 6, "Y").put(7, 0, "B").put(4, 4, "M").put(0, 7, "M");
    GameScene* scene = startGame(MODE_ENDLESS);
    ASSERT_NE(scene, nullptr);
    deal(layout, true);
    scene->session().transformCharge = 2;

    EXPECT_EQ(settleFrames(), 39);

    for (const auto& [row, col] : std::vector<std::pair<int, int>>{{2, 3}, {5, 6}, {7, 0}}) {
        const std::string turned = token(row, col);
        // A token of two characters is a colour with a mark, so this accepts whichever mark the
        // jewel received.
        EXPECT_EQ(turned.size(), 2u) << turned << " at " << row << "," << col;
    }
    EXPECT_EQ(token(4, 4), "M");
    EXPECT_EQ(token(0, 7), "M");
    EXPECT_EQ(itemAchievements(), std::vector<std::string>{ACH_19.value()});
}

TEST_F(SupportItemsTest,
       RemoveColourTakesEveryJewelOfASparseBoardForThirtyPointsEachDoubledUnderDoubleScore) {
    GameScene* scene = startGame(MODE_ENDLESS);
    ASSERT_NE(scene, nullptr);
    std::vector<std::string> rows(kBoardSize, ". . . . . . . .");
    // Six jewels, each with a letter of its own, so no two of them could form a line.
    rows[0] = "R . G . A . Y .";
    rows[3] = ". V . . . . W .";
    GameSession& session = scene->session();
    ASSERT_FALSE(scene->setBoard(rows).has_value());
    // Setting up the board may leave records; clearing them here keeps the achievements checked
    // below to those of this settle.
    clearRecords();
    session.removeColorCharge = 2;
    session.isDoubleScore = true;
    const int score = session.score;

    scene->isBusy = true;
    scene->checkBoardAfterFillCompleted();
    step(27);  // the jewels have blinked and gone; the refill comes at 0.55 s

    // Six jewels at 30 points, doubled to 60, give 360. The board is checked after 27 frames,
    // about 0.45 s, while it is still empty.
    EXPECT_EQ(session.score, score + 6 * 60);
    EXPECT_EQ(labelsReading("60"), 6);
    for (const std::string& row : rowsOf(*scene)) EXPECT_EQ(row, ". . . . . . . .");

    stepUntilIdleOrEnded();
    EXPECT_EQ(session.removeColorCharge, 0);
    EXPECT_EQ(itemAchievements(), std::vector<std::string>{ACH_20.value()})
        << "the refill's settle fires nothing";
    for (const std::string& row : rowsOf(*scene)) EXPECT_EQ(row.find('.'), std::string::npos) << row;
}

// A completed level ends the settle before the items: they do not fire, and only "win" sounds; the
// next level starts with every item empty.
TEST_F(SupportItemsTest, ALevelCompletedWhileItemsAreDueFiresNone) {
    // The swap's 90 points lift the progress from 2990 to 3080, enough to complete the level.
    store().setInt("GLINTMERE_CLASSIC_SAVED_PROGRESS", 2990);
    GameScene* scene = startOn(BoardLayout().row(0, 0, "R R G R"), MODE_CLASSIC);
    ASSERT_NE(scene, nullptr);
    GameSession& session = scene->session();
    session.doubleScoreCharge = 1;

    swapAndResolve(0, 2, 0, 3);
    ASSERT_EQ(session.doubleScoreCharge, 2);
    // Set after the swap, so that two items are due when the settle comes: double score charged by
    // play and this one by hand.
    session.removeColorCharge = 2;
    stepUntilIdleOrEnded();

    EXPECT_TRUE(session.isLevelUp);
    EXPECT_EQ(countOf(effectsPlayed(), "win"), 1);
    EXPECT_EQ(countOf(effectsPlayed(), "active_item2"), 0);
    EXPECT_TRUE(itemAchievements().empty());
    EXPECT_FALSE(session.isDoubleScore);
    EXPECT_EQ(session.removeColorCharge, 2) << "still due when the level ended";

    // The tap leads on only once the level-up animation is done; the limit of 200 frames keeps a
    // stuck animation from looping forever.
    for (int i = 0; i < 200 && !session.isLevelUpAnimDone; ++i) step();
    tap({320, 480});
    GameScene* next = game();
    // Stops if the old scene is still running, because its charges would say nothing about how the
    // next level starts.
    ASSERT_NE(next, scene);
    EXPECT_EQ(next->session().doubleScoreCharge, 0);
    EXPECT_EQ(next->session().removeColorCharge, 0);
    EXPECT_FALSE(next->session().isDoubleScore);
}

}  // namespace
}  // namespace boardchain

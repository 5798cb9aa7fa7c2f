// Keys and gamepads on the board, through the director's input as the window sends them: the cursor,
// selecting and swapping through the touch's own paths, held keys, busy boards, pausing, and the
// flashes dimmed for players who asked for less of them.

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/actions/ReducedFlashing.h"
#include "engine/core/Application.h"
#include "engine/render/MenuFocus.h"
#include "engine/render/Sprite.h"
#include "engine/services/SoundEngine.h"
#include "tests/support/BoardChainTest.h"

namespace boardchain {
namespace {

using engine::KeyDevice;
using engine::KeyPhase;

// Sends key events through the director, one frame each, and reads the outcome from the scene's
// cursor and selectedJewel. Rows count upwards from the bottom, so Up adds one to the row. What an
// arrow does depends on the selection: with none it moves the cursor, with a jewel selected it
// swaps that jewel.
class KeyInputTest : public BoardChainTest {
protected:
    static void key(const char* name, KeyPhase phase = KeyPhase::Down,
                    KeyDevice device = KeyDevice::Keyboard) {
        // The event is only queued here, and the frame stepped next lets the director hand it on.
        // A helper that sends n events therefore also moves the game on by n frames.
        engine::Director::shared().queueKey(engine::KeyEvent{device, name, phase});
        step(1);
    }
    // Pressed and released, a frame each.
    static void press(const char* name, KeyDevice device = KeyDevice::Keyboard) {
        key(name, KeyPhase::Down, device);
        key(name, KeyPhase::Up, device);
    }
    static void pad(const char* name) { press(name, KeyDevice::Pad); }

    // Empty while the cursor is hidden, so a hidden cursor can never compare equal to a cell. The
    // scene's global Cell is copied into the Cell type that the expectations use.
    [[nodiscard]] std::optional<Cell> cursor() const {
        const std::optional<::Cell> cell = game()->cursor.shownCell();
        if (!cell) return std::nullopt;
        return Cell{cell->row, cell->col};
    }
    [[nodiscard]] std::optional<Cell> selected() const {
        const Jewel* jewel = game()->selectedJewel;
        if (jewel == nullptr) return std::nullopt;
        return Cell{jewel->row, jewel->col};
    }
    // The cursor shown and moved onto (row, col), with no jewel selected.
    void cursorTo(int row, int col) {
        // With a jewel selected the presses below would swap it instead of moving the cursor. A
        // failed ASSERT leaves this helper only, and the calling test runs on.
        ASSERT_EQ(selected(), std::nullopt);
        if (!cursor()) press("Up");  // shows it
        // Read after the press that shows the cursor, since that press does not move it. On each
        // axis at most one of the two loops runs: from (3, 3) to (5, 2) it is Up twice, then Left
        // once.
        const ::Cell from = game()->cursor.cell();
        for (int r = from.row; r < row; ++r) press("Up");
        for (int r = from.row; r > row; --r) press("Down");
        for (int c = from.col; c < col; ++c) press("Right");
        for (int c = from.col; c > col; --c) press("Left");
        ASSERT_EQ(cursor(), (Cell{row, col}));
    }
};

TEST_F(KeyInputTest, TheArrowsWasdAndTheDpadMoveTheCursorWhichTheFirstKeyOnlyShows) {
    ASSERT_NE(startOn(BoardLayout()), nullptr);
    EXPECT_EQ(cursor(), std::nullopt);
    // Spent on showing the cursor: it appears on its starting cell (3, 3), not one to the right of
    // it.
    press("Right");
    EXPECT_EQ(cursor(), (Cell{3, 3}));
    // Each entry starts from the cell the entry before it reached, so their order matters. The
    // walk ends where it began, at (3, 3).
    const struct {
        const char* name;
        KeyDevice device;
        Cell after;
    } moves[] = {
        {"Right", KeyDevice::Keyboard, {3, 4}}, {"D", KeyDevice::Keyboard, {3, 5}},
        {"W", KeyDevice::Keyboard, {4, 5}},     {"Up", KeyDevice::Keyboard, {5, 5}},
        {"A", KeyDevice::Keyboard, {5, 4}},     {"Left", KeyDevice::Keyboard, {5, 3}},
        {"S", KeyDevice::Keyboard, {4, 3}},     {"Down", KeyDevice::Keyboard, {3, 3}},
        {"dpdown", KeyDevice::Pad, {2, 3}},     {"dpright", KeyDevice::Pad, {2, 4}},
        {"dpup", KeyDevice::Pad, {3, 4}},       {"dpleft", KeyDevice::Pad, {3, 3}},
    };
    for (const auto& move : moves) {
        press(move.name, move.device);
        EXPECT_EQ(cursor(), move.after) << move.name;
    }
    EXPECT_EQ(selected(), std::nullopt);
    EXPECT_FALSE(game()->isBusy);
}

TEST_F(KeyInputTest, TheCursorStopsAtTheEdgesAndHeldKeysRepeatIt) {
    ASSERT_NE(startOn(BoardLayout()), nullptr);
    press("Left");
    // The cursor is three columns from the edge. One Down and six Repeats are more than enough to
    // get there, and the surplus must neither wrap round nor leave the board. Without repeats it
    // would stop at column 2.
    key("Left", KeyPhase::Down);
    for (int i = 0; i < 6; ++i) key("Left", KeyPhase::Repeat);
    key("Left", KeyPhase::Up);
    EXPECT_EQ(cursor(), (Cell{3, 0}));
    // Row 3 to row 7 takes four presses; the last two push against the top edge.
    for (int i = 0; i < 6; ++i) press("Up");
    EXPECT_EQ(cursor(), (Cell{7, 0}));
}

TEST_F(KeyInputTest, SelectTapsTheCellUnderTheCursorAsAFingerWould) {
    ASSERT_NE(startOn(BoardLayout()), nullptr);
    for (const char* name : {"Space", "Return", "Keypad Enter"}) {
        // Moves the cursor back for every key, because the swap at the end of each round takes the
        // cursor along with the jewel.
        cursorTo(5, 2);
        press(name);
        EXPECT_EQ(selected(), (Cell{5, 2})) << name;
        EXPECT_TRUE(game()->selectedSquare->isVisible()) << name;
        EXPECT_EQ(game()->touchBeganLocation, cellCentre(5, 2)) << name;
        // Besides trying the swap, this clears the selection for the next round: a swap that lines
        // up nothing ends with no jewel selected, which cursorTo requires.
        press("Right");  // a swap that lines up nothing, and back
        stepUntilIdle();
        ASSERT_EQ(selected(), std::nullopt);
    }
    cursorTo(1, 6);
    pad("a");
    EXPECT_EQ(selected(), (Cell{1, 6}));
    // Select on a jewel two cells away moves the selection, on a neighbour swaps: as taps do.
    press("Right");
    EXPECT_TRUE(game()->isBusy) << "an arrow with a jewel selected swaps";
}

// The same standing swap made by taps and by keys, each in a fresh game dealt from the same seed: the
// board, the score, the sounds and the frame in which the board is free again all match.
TEST_F(KeyInputTest, ASwapByKeysIsTheSwapByTapsWithItsRulesSoundsAndTimings) {
    BoardLayout layout;
    // Swapping (3, 3) with (3, 2) turns R R G R into R R R G, a line of three.
    layout.row(3, 0, "R R G R").withSpareMove();
    struct Outcome {
        std::vector<std::string> board;
        int score = 0;
        std::vector<std::string> sounds;
        int framesToIdle = 0;
    };
    // Plays one whole game and records what a player could notice. Frames are counted only once
    // swap() has returned, so those spent inside the taps or presses are not in framesToIdle.
    const auto play = [&](const std::function<void()>& swap) {
        // Seeded before the deal, so that both games draw the same random numbers for the board
        // and for the refills; otherwise the boards and scores could differ for reasons unrelated
        // to the input.
        srand48(11);
        Outcome outcome;
        if (startOn(layout) == nullptr) return outcome;
        swap();
        // The cap ends the loop if the chain never settles, leaving framesToIdle at 1800.
        while (game()->isBusy && outcome.framesToIdle < 1800) {
            step(1);
            ++outcome.framesToIdle;
        }
        outcome.board = boardRows();
        outcome.score = game()->session().score;
        outcome.sounds = effectsPlayed();
        return outcome;
    };
    const Outcome byTaps = play([&] {
        tapCell(3, 3);
        tapCell(3, 2);
    });
    const Outcome byKeys = play([&] {
        press("Space");  // the cursor shows on (3, 3) and selects it
        press("Left");
    });
    EXPECT_EQ(byKeys.board, byTaps.board);
    EXPECT_EQ(byKeys.score, byTaps.score);
    EXPECT_EQ(byKeys.sounds, byTaps.sounds);
    EXPECT_EQ(byKeys.framesToIdle, byTaps.framesToIdle);
    // Two empty outcomes, as returned when startOn fails, would pass all the comparisons above. A
    // positive score shows that a real line was resolved.
    EXPECT_GT(byTaps.score, 0);
}

// A key press may swap once. Its repeats are ignored while the chain runs and also afterwards,
// even when a new selection is waiting, until the key has been released and pressed again.
TEST_F(KeyInputTest, AHeldArrowThatSwappedNeverSwapsAgain) {
    BoardLayout layout;
    layout.row(3, 0, "R R G R").withSpareMove();
    ASSERT_NE(startOn(layout), nullptr);
    press("Space");
    key("Left", KeyPhase::Down);
    ASSERT_TRUE(game()->isBusy);
    EXPECT_EQ(cursor(), (Cell{3, 2})) << "the cursor goes with the jewel";
    int repeats = 0;
    // Each Repeat also steps a frame, so this loop is what drives the chain to its end while the
    // key is still held.
    while (game()->isBusy && repeats < 1800) {
        key("Left", KeyPhase::Repeat);
        ++repeats;
    }
    // Tells a settled board from a loop that ran into its cap.
    ASSERT_FALSE(game()->isBusy);
    const std::vector<std::string> settled = boardRows();
    tapCell(5, 5);  // a selection a held key could swap
    for (int i = 0; i < 30; ++i) key("Left", KeyPhase::Repeat);
    EXPECT_EQ(boardRows(), settled);
    EXPECT_FALSE(game()->isBusy);
    EXPECT_EQ(selected(), (Cell{5, 5}));
    key("Left", KeyPhase::Up);
    key("Left", KeyPhase::Down);
    EXPECT_TRUE(game()->isBusy) << "pressed again, it swaps";
}

TEST_F(KeyInputTest, KeysDoWhatTapsDoWhileTheBoardIsBusyOrDealing) {
    // Returns while the jewels are still dropping in, which is the state the first checks need.
    // Keys sent now are discarded: they do not even show the cursor.
    ASSERT_NE(startGameWithoutWaiting(MODE_CLASSIC), nullptr);
    for (const char* name : {"Right", "Space", "Return"}) press(name);
    pad("a");
    EXPECT_EQ(cursor(), std::nullopt) << "the drop-in";
    EXPECT_EQ(selected(), std::nullopt);
    stepUntilIdle();
    step(boardtest::kDropFrames);

    deal(BoardLayout());
    press("Space");
    // The cursor moves with the jewel from (3, 3) to (3, 4) as the swap starts, which is why (3,
    // 4) is expected below.
    press("Right");  // nothing lines up: there and back
    ASSERT_TRUE(game()->isBusy);
    const std::vector<std::string> during = boardRows();
    const Jewel* swapping = game()->selectedJewel;
    // Four presses step eight frames. Over them the cursor, the selection and the board's rows
    // must all stay as they were.
    for (const char* name : {"Up", "Space", "Left", "Return"}) press(name);
    EXPECT_EQ(cursor(), (Cell{3, 4}));
    EXPECT_EQ(game()->selectedJewel, swapping);
    EXPECT_EQ(boardRows(), during);
}

TEST_F(KeyInputTest, TheCursorOverAnEmptyCellSelectsNothingAndNoSwapGoesIntoOne) {
    BoardLayout layout;
    layout.put(3, 4, ".");
    ASSERT_NE(startOn(layout), nullptr);
    cursorTo(3, 4);
    // The tap's path is followed as far as recording where it began, but with no jewel in the cell
    // there is nothing to select.
    press("Space");
    EXPECT_EQ(selected(), std::nullopt);
    EXPECT_EQ(game()->touchBeganLocation, cellCentre(3, 4)) << "as a tap there would";
    press("Left");
    press("Space");
    ASSERT_EQ(selected(), (Cell{3, 3}));
    // The arrow points from (3, 3) into the empty cell. The swap is refused before anything
    // changes, so the jewel stays selected and the cursor stays with it.
    press("Right");
    EXPECT_FALSE(game()->isBusy);
    EXPECT_EQ(selected(), (Cell{3, 3}));
    EXPECT_EQ(cursor(), (Cell{3, 3}));
}

TEST_F(KeyInputTest, ATouchHidesTheCursorAndTheNextKeyShowsItWhereItWas) {
    ASSERT_NE(startOn(BoardLayout()), nullptr);
    cursorTo(6, 1);
    tapCell(2, 2);
    EXPECT_EQ(cursor(), std::nullopt);
    EXPECT_EQ(selected(), (Cell{2, 2}));
    // The arrow acts on the jewel selected by the tap, not on the cursor's old cell (6, 1). The
    // cursor reappears with that jewel, one row below (2, 2).
    press("Down");
    EXPECT_TRUE(game()->isBusy) << "the arrow swapped the tapped jewel down";
    EXPECT_EQ(cursor(), (Cell{1, 2}));
}

// Names the focused button by its picture, with "none" when nothing has the focus, so a failed
// check prints something readable.
[[nodiscard]] std::string focusedButton() {
    const engine::MenuItem* item = engine::Director::shared().getMenuFocus().focusedItem();
    return item != nullptr ? item->pictureName() : "none";
}

// The application's side of the background: the engine's own transitions, as GameApplication's.
class Background final : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { engine::Director::shared().stopAnimation(); }
    void applicationWillEnterForeground() override { engine::Director::shared().startAnimation(); }
};

// While the popup is open the arrows move its focus and Space or the pad's button presses the
// focused item. Once it closes, the focus is gone and the keys belong to the board again.
TEST_F(KeyInputTest, PAndTheStartButtonPauseAndThePopupsButtonsTakeTheKeys) {
    ASSERT_NE(startOn(BoardLayout()), nullptr);
    const GameSession& session = game()->session();
    EXPECT_EQ(focusedButton(), "none") << "the pause button takes no focus: P is its key";
    press("P");
    EXPECT_EQ(game()->pauseRequests, 1);
    ASSERT_EQ(session.gameState, GAME_STATE_PAUSED);
    EXPECT_EQ(focusedButton(), "resume_btn.png") << "the popup takes the focus as it opens";
    press("Down");
    EXPECT_EQ(focusedButton(), "exitpause_btn.png");
    press("Right");
    press("Up");
    EXPECT_EQ(focusedButton(), "resume_btn.png");
    press("Space");  // the board's select, on the board: no jewel is selected under the popup
    EXPECT_EQ(game()->selectedJewel, nullptr);
    EXPECT_EQ(session.gameState, GAME_STATE_PLAYING) << "Space pressed the focused button";
    EXPECT_EQ(session.pausePopup, nullptr);
    EXPECT_EQ(focusedButton(), "none");

    pad("start");
    ASSERT_EQ(session.gameState, GAME_STATE_PAUSED);
    EXPECT_EQ(game()->pauseRequests, 2);
    press("P");
    // pauseRequests counts what was asked for, not the pauses given, so it rises even though the
    // game is already paused.
    EXPECT_EQ(game()->pauseRequests, 3) << "asked again; the session keeps its one popup";
    pad("a");
    EXPECT_EQ(session.gameState, GAME_STATE_PLAYING);
}

TEST_F(KeyInputTest, EnterAfterACompletedLevelIsTheTapThatContinues) {
    adCounter = 0;
    ASSERT_NE(startOn(BoardLayout()), nullptr);
    GameScene* completed = game();
    completed->session().levelCompleted();
    // Waits for the level-up animation, since the scene accepts the continuing tap only after it.
    // The limit turns an animation that never ends into a failed assertion instead of a hang.
    for (int i = 0; i < 200 && !completed->session().isLevelUpAnimDone; ++i) step();
    ASSERT_TRUE(completed->session().awaitsTapToContinue());
    press("Return");
    // From here the old pointer is only compared, never followed, because its scene can be gone
    // once the next one is running.
    for (int i = 0; i < 10 && game() == completed; ++i) step();
    ASSERT_NE(game(), completed) << "the next level's scene";
    EXPECT_EQ(game()->session().level, 2);
}

TEST_F(KeyInputTest, TheWindowLosingFocusPausesInPlayAndComingBackShowsThePopup) {
    ASSERT_NE(startGameWithoutWaiting(MODE_CLASSIC), nullptr);
    Background application;
    application.enterBackground();
    application.enterForeground();
    // The request is counted even during the drop-in, but the session does not act on it, as the
    // next check shows.
    EXPECT_EQ(game()->pauseRequests, 1);
    EXPECT_NE(game()->session().gameState, GAME_STATE_PAUSED) << "not during the drop-in";
    step(boardtest::kDropFrames);
    ASSERT_EQ(game()->session().gameState, GAME_STATE_PLAYING);

    application.enterBackground();
    EXPECT_EQ(game()->session().gameState, GAME_STATE_PAUSED) << "paused before the background";
    step(30);
    application.enterForeground();
    step(30);
    EXPECT_NE(game()->session().pausePopup, nullptr) << "coming back shows the pause popup";
    // The click that brings the window back reaches the game: here, the popup's resume button.
    tap(game()->boardLayer->convertToWorldSpace({320, 500}));
    EXPECT_EQ(game()->session().gameState, GAME_STATE_PLAYING);
}

// The board asks for the pause at once; the session gives it (its rules let a move end under the
// popup), and the chain waits in the background, then goes on where it was.
TEST_F(KeyInputTest, FocusLostDuringACascadeAsksForThePauseAndTheChainGoesOnAfterwards) {
    BoardLayout layout;
    layout.row(3, 0, "R R G R").withSpareMove();
    ASSERT_NE(startOn(layout), nullptr);
    // Seeded after the deal, so it fixes the jewels that the chain's refills draw rather than the
    // starting board.
    srand48(11);
    const int scoreBefore = game()->session().score;
    tapCell(3, 3);
    tapCell(3, 2);
    // Goes just past the frame that resolves the swap, so the focus is lost with the chain half
    // done.
    step(kFramesToResolution + 2);
    ASSERT_TRUE(game()->isBusy);
    Background application;
    application.enterBackground();
    EXPECT_EQ(game()->pauseRequests, 1);
    const std::vector<std::string> during = boardRows();
    step(120);
    EXPECT_EQ(boardRows(), during) << "nothing moves in the background";
    application.enterForeground();
    stepUntilIdle();
    EXPECT_GT(game()->session().score, scoreBefore) << "the move ended under the pause popup";
    EXPECT_EQ(game()->session().gameState, GAME_STATE_PAUSED);
}

TEST_F(KeyInputTest, ReducedFlashingDimsTheBeamsBlastsAndTheOverlaysFlash) {
    // Switched on before the board is built, so that the thunder's overlay is already dimmed at
    // the first check. It is engine-wide state, hence the reset at the end of the test.
    engine::setReducedFlashing(true);
    BoardLayout layout;
    layout.row(3, 0, "R Rh G R").withSpareMove();
    ASSERT_NE(startOn(layout), nullptr);
    // The overlay is read as the jewel's first child. A missing jewel or overlay gives -1, which
    // no opacity can equal.
    const auto overlayOpacity = [&](int row, int col) {
        const Jewel* jewel = jewelAt(row, col);
        return jewel != nullptr && !jewel->getChildren().empty()
                   ? static_cast<int>(jewel->getChildren().front()->getOpacity())
                   : -1;
    };
    EXPECT_EQ(overlayOpacity(3, 1), engine::kDimmedOpacity);
    // R Rh G R becomes R Rh R G: a line of three that holds a thunder, so one swap sets off both
    // the beam and the sparkles.
    swapAndResolve(3, 3, 3, 2);
    step(1);
    int effects = 0;
    for (engine::Node* node : game()->boardLayer->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        // Jewels are sprites on the same layer, so they are left out before the pictures are
        // compared.
        if (sprite == nullptr || dynamic_cast<Jewel*>(node) != nullptr) continue;
        const std::string picture = sprite->pictureName();
        const bool flashes = picture.starts_with("anim_thunder") || picture.starts_with("anim_bomb") ||
                             picture.starts_with("jewel_remove_");
        if (!flashes) continue;
        ++effects;
        EXPECT_EQ(sprite->getOpacity(), engine::kDimmedOpacity) << picture;
    }
    // Without this count the loop would also pass on a layer that held no effects at all.
    EXPECT_GE(effects, 3) << "the beam, its point and the sparkles";
    engine::setReducedFlashing(false);
}

}  // namespace
}  // namespace boardchain

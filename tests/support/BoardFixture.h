#pragma once
// A headless game scene for board and session tests. Each test gets a clean director (640 x 960 unless
// it asks for another frame), the generated assets and sprite sheets, a settings store, analytics file
// and writable directory of its own in a fresh temporary directory, the load-time globals, a fixed
// random seed, and empty sound, analytics and host-call records.
//
//     startGame(MODE_CLASSIC);               // runs a GameScene and lets the drop-in finish
//     setBoard({"R G A Y V W B D",           // row 7 (the top) first, as the launcher's set-board
//               ...});
//     tapCell(3, 4); tapCell(3, 5);          // real touches through the director, one frame each
//     stepUntilIdle();
//     EXPECT_EQ(boardRows()[3], "...");      // row 0 (the bottom) first, as the state dump
//
// Writes to the settings store made before startGame are what the scene loads.

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "board/GameScene.h"
#include "engine/base/Geometry.h"
#include "engine/services/SettingsStore.h"
#include "tests/support/EngineTest.h"

namespace boardtest {

inline constexpr double kFrame = engine::testing::kFrame;
// The drop-in of the first board lands its last row 1.3 s after the scene starts; a little spare.
inline constexpr int kDropFrames = 90;

// A private directory under $TMPDIR (or /tmp), removed with everything in it.
class ScratchDirectory final {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    // With a trailing slash, as the engine's directory settings take it.
    [[nodiscard]] std::string str() const { return path_.string() + "/"; }

private:
    std::filesystem::path path_;
};

// A board written cell by cell. It starts with no line anywhere, no special jewel and no empty cell:
// cell (row, col) holds colour (col + 2 * row) % 7 of R G A Y V W B, so no two neighbours match.
class BoardSketch final {
public:
    BoardSketch();
    // Board text tokens; a token is checked only when the board is set.
    BoardSketch& set(int row, int col, const std::string& token);
    // Several cells of one row, from column `firstCol` on.
    BoardSketch& setRow(int row, int firstCol, const std::vector<std::string>& tokens);
    [[nodiscard]] const std::string& at(int row, int col) const;
    // Row 7 (the top) first, as the launcher's set-board reads them.
    [[nodiscard]] std::vector<std::string> rowsTopFirst() const;
    // Row 0 (the bottom) first, as the state dump writes them.
    [[nodiscard]] std::vector<std::string> rowsBottomFirst() const;

private:
    std::vector<std::vector<std::string>> cells_;
};

class BoardFixture : public engine::testing::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Sets the director's frame (and the globals the application derives from it: isIpad, extraSize),
    // then runs a new game scene of `mode` and steps until its drop-in has ended. Null on failure.
    GameScene* startGame(int mode, engine::Size frame = {640, 960});
    // The same without waiting: the scene has entered (one frame) and its jewels are still falling.
    GameScene* startGameWithoutWaiting(int mode, engine::Size frame = {640, 960});

    // Replaces the jewels at rest with eight rows of Board text, row 7 (the top) first. A failure is
    // reported as a test failure.
    void setBoard(std::initializer_list<std::string> rowsTopFirst);
    void setBoard(const std::vector<std::string>& rowsTopFirst);
    void setBoard(const BoardSketch& sketch) { setBoard(sketch.rowsTopFirst()); }
    // The board as the state dump writes it: element i is row i, row 0 (the bottom) first.
    [[nodiscard]] std::vector<std::string> boardRows() const;

    [[nodiscard]] GameScene* game() const;
    [[nodiscard]] Jewel* jewelAt(int row, int col) const;
    // Where the cell's centre is on the screen, in design pixels of the visible screen.
    [[nodiscard]] engine::Vec2 cellCentre(int row, int col) const;

    static void step(int frames = 1) { stepFrames(frames); }
    static void stepSeconds(double seconds);
    // Steps until the board is no longer busy; a failure when it still is after `maxFrames`.
    void stepUntilIdle(int maxFrames = 1800);
    // The same, or until the game has ended: a completed level or a game over keeps the board busy.
    void stepUntilIdleOrEnded(int maxFrames = 1800);

    // Touches through the director's queue; each is followed by one frame.
    static void touchDown(engine::Vec2 point);
    static void touchMove(engine::Vec2 point);
    static void touchUp(engine::Vec2 point);
    static void tap(engine::Vec2 point);
    void tapCell(int row, int col);

    static engine::SettingsStore& store() { return engine::SettingsStore::shared(); }
    [[nodiscard]] const ScratchDirectory& directory() const { return directory_; }

private:
    ScratchDirectory directory_;
};

}  // namespace boardtest

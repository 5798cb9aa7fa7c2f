#pragma once
// The board fixture with what the tests of the board's chain (resolution, destruction, gravity,
// cascades) share: a recording host, a Classic game at rest on a board of the test's choosing, and a
// swap played through real touches up to the frame in which its lines are resolved.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "app/Modes.h"
#include "board/GameScene.h"
#include "engine/services/SoundEngine.h"
#include "platform/GameServiceIds.h"
#include "tests/support/BoardChainProbe.h"
#include "tests/support/BoardFixture.h"
#include "tests/support/BoardLayout.h"
#include "tests/support/RecordingHost.h"

namespace boardchain {

// Frames from the tap that starts a swap to the one in which onJewelsSwapCompleted runs: the 0.25 s
// delay is started in the tap's frame and completes 15 frames later; the tap's release takes one.
inline constexpr int kFramesToResolution = 14;

class BoardChainTest : public boardtest::BoardFixture {
protected:
    // A game of `mode` at rest on `layout`, with the records emptied. Fails the test when the layout
    // has a line of three (a board at rest has none).
    GameScene* startOn(const BoardLayout& layout, int mode = MODE_CLASSIC) {
        GameScene* scene = startGame(mode);
        if (scene == nullptr) return nullptr;
        deal(layout);
        return scene;
    }

    void deal(const BoardLayout& layout, bool mayHoldLines = false) {
        GameScene* scene = game();
        ASSERT_NE(scene, nullptr);
        const auto problem = scene->setBoard(layout.rowsBottomFirst());
        ASSERT_FALSE(problem.has_value()) << *problem;
        if (!mayHoldLines) {
            ASSERT_FALSE(anyLine(cellsOf(*scene))) << "the test board holds a line";
        }
        clearRecords();
    }

    void clearRecords() {
        host->clear();
        engine::SoundEngine::shared().clearRecord();
    }

    // Taps the first cell, then its neighbour, and steps to the frame that resolves the swap.
    void swapAndResolve(int row1, int col1, int row2, int col2) {
        tapCell(row1, col1);
        tapCell(row2, col2);
        step(kFramesToResolution);
    }

    [[nodiscard]] std::string token(int row, int col) const {
        const std::vector<std::string> rows = rowsOf(*game());
        std::vector<std::string> tokens;
        std::string text = rows.at(static_cast<std::size_t>(row));
        for (std::size_t start = 0; start <= text.size();) {
            const std::size_t end = std::min(text.find(' ', start), text.size());
            tokens.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return tokens.at(static_cast<std::size_t>(col));
    }

    [[nodiscard]] std::vector<std::string> increments() const {
        return achievementIds(*host, "incrementAchievement");
    }
    [[nodiscard]] std::vector<std::string> unlocks() const {
        return achievementIds(*host, "unlockAchievement");
    }

    ScopedRecordingHost host;
};

}  // namespace boardchain

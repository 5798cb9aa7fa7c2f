// The game scene's side of the desktop launcher: the board's part of the dump's `game` (the session
// adds the rules' own fields, session/GameSessionDump.cpp), where a board cell
// is on screen (`tap-cell`, `swap`), `set-board`, which deals a written board in place of the jewels
// at rest, and the built-in player of `autoplay`.

#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "board/Autoplayer.h"
#include "board/GameScene.h"
#include "board/model/BoardText.h"
#include "engine/core/Director.h"
#include "engine/render/Sprite.h"

namespace {

constexpr int kAutoplayTouch = 7;

// The built-in player taps one cell a frame, chosen from the selection as it is, so that a selection
// left by a script's own taps never swaps the wrong pair (a tap next to the selection swaps with it).
Cell autoplayTap(const BoardSwap& plan, const Jewel* selected) {
    const Cell first{plan.row1, plan.col1};
    const Cell second{plan.row2, plan.col2};
    if (selected == nullptr) return first;
    const Cell current = selected->cell();
    if (current == first) return second;
    if (current == second || !areNeighbours(current, first)) return first;
    if (!areNeighbours(current, second)) return second;
    // Next to both: move the selection two cells away first.
    return {current.row >= 2 ? current.row - 2 : current.row + 2, current.col};
}

nlohmann::json cellBgRows(const BoardGrid<engine::Sprite>& cellBgs) {
    nlohmann::json rows = nlohmann::json::array();
    for (const auto& row : cellBgs) {
        std::string text;
        for (const engine::Sprite* cell : row) text += std::to_string(cell != nullptr ? cell->getTag() : 0);
        rows.push_back(text);
    }
    return rows;
}

}  // namespace

void GameScene::addToStateDump(nlohmann::json& dump) const {
    nlohmann::json game = {
        {"isBusy", isBusy},
        {"comboCount", comboCount},
        {"moveScore", moveScore},
        {"board", printBoardRows(boardCells())},
        {"selected", selectedJewel != nullptr
                         ? nlohmann::json::array({selectedJewel->row, selectedJewel->col})
                         : nlohmann::json(nullptr)},
        {"hints", hints ? hints->size() : 0},
    };
    if (hasCellBgs) game["cellBgs"] = cellBgRows(cellBgs);
    session_.addToStateDump(game);
    dump["game"] = std::move(game);
}

std::optional<engine::Vec2> GameScene::boardCellCentre(int row, int column) const {
    if (boardLayer == nullptr || row < 0 || row >= kBoardSize || column < 0 || column >= kBoardSize) {
        return std::nullopt;
    }
    return boardLayer->convertToWorldSpace(engine::Vec2(cellX(column), cellY(row)));
}

std::optional<std::string> GameScene::setBoard(const std::vector<std::string>& rowsBottomFirst) {
    const ParsedBoard parsed = parseBoardRows(rowsBottomFirst);
    if (!parsed.cells) return parsed.error;
    if (boardLayer == nullptr || session_.gameState == GAME_STATE_SETUP)
        return std::string("the board is still being dealt");
    if (isBusy) return std::string("the board is busy with a move");

    // Nothing may point at the jewels that go: the selection and the hints are dropped with them.
    selectedJewel = nullptr;
    targetJewel = nullptr;
    if (selectedSquare != nullptr) {
        selectedSquare->stopAllActions();
        selectedSquare->setVisible(false);
    }
    removeHints();

    for (auto& row : board) {
        for (Jewel*& jewel : row) {
            if (jewel != nullptr) jewel->removeFromParentAndCleanup(true);
            jewel = nullptr;
        }
    }
    const BoardCells& cells = *parsed.cells;
    for (int row = 0; row < kBoardSize; ++row) {
        for (int col = 0; col < kBoardSize; ++col) {
            const BoardCell& cell = cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
            if (cell.empty) continue;
            Jewel* jewel = Jewel::initJewel(cell.type, cell.special, row, col);
            if (jewel == nullptr) continue;
            board[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = jewel;
            boardLayer->addChild(jewel, zJewel);
        }
    }
    return std::nullopt;
}

bool GameScene::autoplayFrame() {
    engine::Director& director = engine::Director::shared();
    if (session_.awaitsTapToContinue()) {
        // On to the next level: a tap on the level-up picture.
        const engine::Vec2 picture = boardLayer->convertToWorldSpace(engine::Vec2(320, 480));
        director.queueTouch(engine::TouchPhase::Began, kAutoplayTouch, picture);
        director.queueTouch(engine::TouchPhase::Ended, kAutoplayTouch, picture);
        return true;
    }
    if (!session_.mayTouchBoard() || isBusy) return true;
    const std::optional<BoardSwap> plan = findLineMakingSwap(boardCells());
    if (!plan) return true;
    const Cell tap = autoplayTap(*plan, selectedJewel);
    const std::optional<engine::Vec2> point = boardCellCentre(tap.row, tap.col);
    if (!point) return true;
    director.queueTouch(engine::TouchPhase::Began, kAutoplayTouch, *point);
    director.queueTouch(engine::TouchPhase::Ended, kAutoplayTouch, *point);
    return true;
}

// The game scene's side of the desktop launcher: the `game` part of the state dump, where a board cell
// is on screen (`tap-cell`, `swap`), and `set-board`, which deals a written board in place of the
// jewels at rest.

#include <string>

#include <nlohmann/json.hpp>

#include "board/BoardText.h"
#include "board/GameScene.h"
#include "engine/render/Sprite.h"

namespace {

constexpr int kSettingUp = 0;

BoardCells cellsOf(const BoardGrid<Jewel>& board) {
    BoardCells cells{};
    for (std::size_t row = 0; row < cells.size(); ++row) {
        for (std::size_t col = 0; col < cells[row].size(); ++col) {
            if (const Jewel* jewel = board[row][col]) cells[row][col] = BoardCell{false, jewel->type, jewel->special};
        }
    }
    return cells;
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
        {"level", level},
        {"score", score},
        {"displayedScore", displayedScore},
        {"levelScore", levelScore},
        {"targetScore", targetScore},
        {"gameState", gameState},
        {"isBusy", isBusy},
        {"numColors", numColors},
        {"comboCount", comboCount},
        {"moveScore", moveScore},
        {"board", printBoardRows(cellsOf(board))},
        {"selected", selectedJewel != nullptr ? nlohmann::json::array({selectedJewel->row, selectedJewel->col})
                                              : nlohmann::json(nullptr)},
        {"arcadeTimeLeft", arcadeTimeLeft},
        {"arcadeTotalTime", arcadeTotalTime},
        {"timeAttackDrainRate", timeAttackDrainRate},
        {"charges",
         {{"doubleScore", doubleScoreCharge},
          {"hint", hintCharge},
          {"transform", transformCharge},
          {"removeColor", removeColorCharge}}},
        {"isDoubleScore", isDoubleScore},
        {"isHintActive", isHintActive},
        {"hints", hints ? hints->size() : 0},
        {"isLevelUp", isLevelUp},
        {"isLevelUpAnimDone", isLevelUpAnimDone},
        {"afterAdAction", afterAdAction},
        {"popup", nullptr},
    };
    if (hasCellBgs) game["cellBgs"] = cellBgRows(cellBgs);
    if (isExitConfirmShown) {
        game["popup"] = "confirm";
    } else if (pausePopup != nullptr && pausePopup->isVisible()) {
        game["popup"] = "pause";
    } else if (popupLayer != nullptr && popupLayer->isVisible() && gameState == 3) {
        game["popup"] = "gameover";
    }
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
    if (boardLayer == nullptr || gameState == kSettingUp) return std::string("the board is still being dealt");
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
            boardLayer->addChild(jewel, 2);
        }
    }
    return std::nullopt;
}

// The game scene's side of the desktop launcher: the board's part of the dump's `game` (the session
// adds the rules' own fields, session/GameSessionDump.cpp), where a board cell
// is on screen (`tap-cell`, `swap`), `set-board`, which deals a written board in place of the jewels
// at rest, and the built-in player of `autoplay`, which plays the first swap the move search finds
// (the session's player answers everything else, session/SessionAutoplay.cpp).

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

nlohmann::json cellBgRows(const BoardGrid<engine::Sprite>& cellBgs) {
    nlohmann::json rows = nlohmann::json::array();
    for (const auto& row : cellBgs) {
        std::string text;
        for (const engine::Sprite* cell : row) text += std::to_string(cell != nullptr ? cell->getTag() : 0);
        rows.push_back(text);
    }
    return rows;
}

// Where each hint picture stands on the board and how it is turned, in the order they were placed.
nlohmann::json hintPictures(const engine::RefArray* hints) {
    nlohmann::json pictures = nlohmann::json::array();
    if (hints == nullptr) return pictures;
    for (const engine::Ref* object : *hints) {
        if (const auto* picture = dynamic_cast<const engine::Node*>(object)) {
            pictures.push_back({{"x", picture->getPosition().x},
                                {"y", picture->getPosition().y},
                                {"rotation", picture->getRotation()}});
        }
    }
    return pictures;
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
        {"cursor", cursor.shownCell()
                       ? nlohmann::json::array({cursor.shownCell()->row, cursor.shownCell()->col})
                       : nlohmann::json(nullptr)},
        {"hints", hintPictures(hints.get())},
        {"possibleMoves", findPossibleMatches()->size()},
        {"shuffling", shuffling},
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
    // The level-up picture, the popups and the interstitials are the session's to answer.
    if (session_.autoplayFrame()) return true;
    if (!session_.mayTouchBoard() || isBusy) return true;
    engine::Director& director = engine::Director::shared();
    const engine::RefPtr<engine::RefArray> moves(findPossibleMatches());
    const auto* plan = moves->empty() ? nullptr : moves->atAs<SwapInfo>(0);
    if (plan == nullptr) return true;
    const std::optional<Cell> selected =
        selectedJewel != nullptr ? std::optional<Cell>(selectedJewel->cell()) : std::nullopt;
    const Cell tap = autoplayTap(plan->firstCell(), plan->secondCell(), selected);
    const std::optional<engine::Vec2> point = boardCellCentre(tap.row, tap.col);
    if (!point) return true;
    director.queueTouch(engine::TouchPhase::Began, kAutoplayTouch, *point);
    director.queueTouch(engine::TouchPhase::Ended, kAutoplayTouch, *point);
    return true;
}

#pragma once
// What the board chain's tests look at: the board as cells, lines and standing swaps found by the
// rules of line detection (independently of the scene's own code), the floating score labels and
// praise pictures on the board layer, the achievement calls in the host journal and the sounds played.

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "board/GameScene.h"
#include "board/model/BoardText.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/services/SoundEngine.h"
#include "platform/HostCall.h"
#include "tests/support/RecordingHost.h"

namespace boardchain {

inline BoardCells cellsOf(const GameScene& scene) {
    BoardCells cells{};
    for (int row = 0; row < kBoardSize; ++row) {
        for (int col = 0; col < kBoardSize; ++col) {
            if (const Jewel* jewel =
                    scene.board[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)]) {
                cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] =
                    BoardCell{false, jewel->type, jewel->special};
            }
        }
    }
    return cells;
}

// Row 0 first, as the state dump prints them.
inline std::vector<std::string> rowsOf(const GameScene& scene) { return printBoardRows(cellsOf(scene)); }

inline const BoardCell& at(const BoardCells& cells, int row, int col) {
    return cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

// Jewels of one colour that line up: equal colour, neither of them the multicolour jewel.
inline bool alike(const BoardCell& a, const BoardCell& b) {
    return !a.empty && !b.empty && a.type == b.type && a.special != SPECIAL_COLOR &&
           b.special != SPECIAL_COLOR;
}

// The length of the run of like jewels through (row, col) along (dRow, dCol), the cell included.
inline int runThrough(const BoardCells& cells, int row, int col, int dRow, int dCol) {
    const BoardCell& start = at(cells, row, col);
    if (start.empty) return 0;
    int length = 1;
    for (int sign : {-1, 1}) {
        for (int r = row + sign * dRow, c = col + sign * dCol;
             r >= 0 && r < kBoardSize && c >= 0 && c < kBoardSize; r += sign * dRow, c += sign * dCol) {
            if (!alike(start, at(cells, r, c))) break;
            ++length;
        }
    }
    return length;
}

inline bool lineAt(const BoardCells& cells, int row, int col) {
    return runThrough(cells, row, col, 0, 1) >= 3 || runThrough(cells, row, col, 1, 0) >= 3;
}

inline bool anyLine(const BoardCells& cells) {
    for (int row = 0; row < kBoardSize; ++row) {
        for (int col = 0; col < kBoardSize; ++col) {
            if (lineAt(cells, row, col)) return true;
        }
    }
    return false;
}

struct Move {
    int row1, col1, row2, col2;
};

// Swaps that stand: a line forms through one of the two cells, or the pair is a special combination
// (a multicolour jewel with any jewel, or two special jewels).
inline std::vector<Move> standingSwaps(const BoardCells& cells, bool withSpecialPairs) {
    std::vector<Move> moves;
    for (int row = 0; row < kBoardSize; ++row) {
        for (int col = 0; col < kBoardSize; ++col) {
            for (const auto& [dRow, dCol] : std::array<std::pair<int, int>, 2>{{{0, 1}, {1, 0}}}) {
                const int row2 = row + dRow;
                const int col2 = col + dCol;
                if (row2 >= kBoardSize || col2 >= kBoardSize) continue;
                const BoardCell& a = at(cells, row, col);
                const BoardCell& b = at(cells, row2, col2);
                if (a.empty || b.empty) continue;
                const bool specialPair = a.special == SPECIAL_COLOR || b.special == SPECIAL_COLOR ||
                                         (a.special != SPECIAL_NONE && b.special != SPECIAL_NONE);
                if (specialPair) {
                    if (withSpecialPairs) moves.push_back({row, col, row2, col2});
                    continue;
                }
                BoardCells swapped = cells;
                std::swap(swapped[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)],
                          swapped[static_cast<std::size_t>(row2)][static_cast<std::size_t>(col2)]);
                if (lineAt(swapped, row, col) || lineAt(swapped, row2, col2))
                    moves.push_back({row, col, row2, col2});
            }
        }
    }
    return moves;
}

// The board's jewel nodes, on the board or still vanishing.
inline int jewelNodes(const GameScene& scene) {
    return static_cast<int>(
        std::count_if(scene.boardLayer->getChildren().begin(), scene.boardLayer->getChildren().end(),
                      [](const engine::Node* node) { return dynamic_cast<const Jewel*>(node); }));
}

// The floating score labels now on the board layer, oldest first.
inline std::vector<engine::LabelBMFont*> scoreLabels(const GameScene& scene) {
    std::vector<engine::LabelBMFont*> labels;
    for (engine::Node* node : scene.boardLayer->getChildren()) {
        auto* label = dynamic_cast<engine::LabelBMFont*>(node);
        if (label != nullptr && node->getLocalZOrder() == 4) labels.push_back(label);
    }
    return labels;
}

// The cells the score labels now shown stand on, oldest first: the order in which their jewels went.
inline std::vector<std::pair<int, int>> labelCells(const GameScene& scene) {
    std::vector<std::pair<int, int>> cells;
    for (const engine::LabelBMFont* label : scoreLabels(scene)) {
        const engine::Vec2 at = label->getPosition();
        cells.emplace_back(static_cast<int>(at.y - cellY(0)) / kCellSize,
                           static_cast<int>(at.x - cellX(0)) / kCellSize);
    }
    return cells;
}

inline std::vector<std::string> labelTexts(const GameScene& scene) {
    std::vector<std::string> texts;
    for (const engine::LabelBMFont* label : scoreLabels(scene)) texts.push_back(label->getString());
    return texts;
}

inline bool usesFont(const engine::LabelBMFont& label, const std::string& fontFile) {
    return label.getFont() != nullptr && label.getFont() == engine::BitmapFont::load(fontFile);
}

// The sprites on the board layer showing one of `frames` (by name), in child order.
inline std::vector<std::string> spritesShowing(const GameScene& scene,
                                               const std::vector<std::string>& frames) {
    std::vector<std::string> shown;
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::shared();
    for (engine::Node* node : scene.boardLayer->getChildren()) {
        const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
        if (sprite == nullptr || dynamic_cast<const Jewel*>(node) != nullptr) continue;
        for (const std::string& name : frames) {
            if (cache.hasSpriteFrame(name) && sprite->isFrameDisplayed(cache.getSpriteFrameByName(name))) {
                shown.push_back(name);
            }
        }
    }
    return shown;
}

inline std::vector<std::string> praiseShown(const GameScene& scene) {
    return spritesShowing(scene,
                          {"great.png", "excellent.png", "fantastic.png", "awesome.png", "amazing.png"});
}

// The identifiers handed to one game-services method, in order.
inline std::vector<std::string> achievementIds(const RecordingHost& host, const std::string& method) {
    std::vector<std::string> ids;
    for (const HostCall& call : host.callsTo(method)) {
        if (call.args.empty()) continue;
        if (const auto* text = std::get_if<std::optional<std::string>>(&call.args.front()); text && *text) {
            ids.push_back(**text);
        }
    }
    return ids;
}

inline int countOf(const std::vector<std::string>& values, const std::string& value) {
    return static_cast<int>(std::count(values.begin(), values.end(), value));
}

// The effects played since the record was cleared, by base name.
inline std::vector<std::string> effectsPlayed() {
    std::vector<std::string> names;
    for (std::string file : engine::SoundEngine::shared().playedEffects()) {
        if (file.size() > 4 && file.ends_with(".ogg")) file.resize(file.size() - 4);
        names.push_back(file);
    }
    return names;
}

}  // namespace boardchain

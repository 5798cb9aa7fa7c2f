// The search for possible moves, the hint pictures that mark them, and the shuffle of a board that has
// none.
//
// A possible swap is found from a jewel it involves, by three rules tried in order around that jewel:
//   1. a special jewel: the multicolour jewel with any neighbour, a thunder or bomb with a special one;
//   2. two in line, the jewel and its neighbour N of its colour, and a jewel of that colour beside the
//      cell G beyond N, which can be swapped into G;
//   3. one apart, the jewel and the cell F two steps away of its colour, and a jewel of that colour
//      beside the cell N between them, which can be swapped into N.
// Every swap that lines up three is found from one of the jewels it lines up, so the scan of the whole
// board finds them all. Colours compare by type whatever the kind, so thunders and bombs line up by
// their colour and the multicolour jewel with no colour. The built-in player, the hints and the
// shuffle's judgement all ask here.

#include <array>
#include <cstddef>
#include <cstdlib>
#include <utility>
#include <vector>

#include "app/Globals.h"
#include "board/GameScene.h"
#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"
#include "platform/NativeUtils.h"

namespace {

// The two neighbours across a line running in `direction`: below and above for a row, left and right
// for a column.
std::array<Direction, 2> across(Direction direction) {
    if (direction == Direction::Left || direction == Direction::Right)
        return {Direction::Down, Direction::Up};
    return {Direction::Left, Direction::Right};
}

// The rules on one board. `found(first, second)` hears each swap in the order of the rules and answers
// whether the search goes on.
class MoveRules final {
public:
    explicit MoveRules(const BoardCells& cells) : cells_(cells) {}

    template <class Found>
    void around(Cell at, const BoardCell& start, Found found) const {
        if (start.empty) return;
        if (!specialPairs(at, start, found)) return;
        if (!twoInLine(at, start.type, found)) return;
        oneApart(at, start.type, found);
    }

private:
    [[nodiscard]] bool holdsJewel(Cell cell) const {
        return isInsideBoard(cell) && !cellAt(cells_, cell).empty;
    }
    [[nodiscard]] bool holdsColour(Cell cell, JEWEL_TYPE colour) const {
        return holdsJewel(cell) && cellAt(cells_, cell).type == colour;
    }
    [[nodiscard]] bool holdsSpecial(Cell cell) const {
        return holdsJewel(cell) && cellAt(cells_, cell).special != SPECIAL_NONE;
    }

    // Rule 1: each neighbour the special jewel sets off a pair with, the neighbour's cell first.
    template <class Found>
    bool specialPairs(Cell at, const BoardCell& start, Found& found) const {
        if (start.special == SPECIAL_NONE) return true;
        for (const Direction direction : kDirections) {
            const Cell next = stepFrom(at, direction);
            const bool pairs = start.special == SPECIAL_COLOR ? holdsJewel(next) : holdsSpecial(next);
            if (pairs && !found(next, at)) return false;
        }
        return true;
    }

    // Rule 2: G's cell first, then the jewel beside G: across the line, then beyond G.
    template <class Found>
    bool twoInLine(Cell at, JEWEL_TYPE colour, Found& found) const {
        for (const Direction direction : kDirections) {
            const Cell next = stepFrom(at, direction);
            const Cell gap = stepFrom(at, direction, 2);
            if (!holdsColour(next, colour) || !holdsJewel(gap)) continue;
            const auto [lowSide, highSide] = across(direction);
            for (const Direction side : {lowSide, highSide, direction}) {
                const Cell beside = stepFrom(gap, side);
                if (holdsColour(beside, colour) && !found(gap, beside)) return false;
            }
        }
        return true;
    }

    // Rule 3: N's cell first, then the jewel beside N across the line.
    template <class Found>
    bool oneApart(Cell at, JEWEL_TYPE colour, Found& found) const {
        for (const Direction direction : kDirections) {
            const Cell far = stepFrom(at, direction, 2);
            const Cell between = stepFrom(at, direction);
            if (!holdsColour(far, colour) || !holdsJewel(between)) continue;
            for (const Direction side : across(direction)) {
                const Cell beside = stepFrom(between, side);
                if (holdsColour(beside, colour) && !found(between, beside)) return false;
            }
        }
        return true;
    }

    const BoardCells& cells_;
};

}  // namespace

bool GameScene::checkCanMatch(Jewel* jewel) const {
    if (jewel == nullptr) return false;
    if (jewel->special == SPECIAL_COLOR) return true;
    const BoardCells cells = boardCells();
    bool found = false;
    MoveRules(cells).around(jewel->cell(), jewel->kind(), [&found](Cell, Cell) {
        found = true;
        return false;
    });
    return found;
}

bool GameScene::checkNoMoreMatch() const {
    for (int row = 0; row < kBoardSize; ++row) {
        for (int col = 0; col < kBoardSize; ++col) {
            if (checkCanMatch(jewelAt({row, col}))) return false;
        }
    }
    return true;
}

engine::RefArray* GameScene::getPossibleSwap(Jewel* jewel) const {
    engine::RefArray* swaps = engine::RefArray::create();
    if (jewel == nullptr) return swaps;
    const BoardCells cells = boardCells();
    MoveRules(cells).around(jewel->cell(), jewel->kind(), [swaps](Cell first, Cell second) {
        swaps->add(SwapInfo::create(first.row, first.col, second.row, second.col));
        return true;
    });
    return swaps;
}

bool GameScene::isContainsSwapInfo(engine::RefArray* list, SwapInfo* info) const {
    for (engine::Ref* object : *list) {
        if (auto* other = dynamic_cast<SwapInfo*>(object); other && other->isSameSwap(*info)) return true;
    }
    return false;
}

engine::RefArray* GameScene::findPossibleMatches() const {
    engine::RefArray* found = engine::RefArray::create();
    for (int row = 0; row < kBoardSize; ++row) {
        for (int col = 0; col < kBoardSize; ++col) {
            Jewel* jewel = jewelAt({row, col});
            if (jewel == nullptr) continue;
            const engine::RefPtr<engine::RefArray> swaps(getPossibleSwap(jewel));
            for (std::size_t i = 0; i < swaps->size(); ++i) {
                auto* swap = swaps->atAs<SwapInfo>(i);
                if (!isContainsSwapInfo(found, swap)) found->add(swap);
            }
        }
    }
    return found;
}

void GameScene::showHints() {
    removeHints();
    if (boardLayer == nullptr || !hints) return;
    const engine::RefPtr<engine::RefArray> swaps(findPossibleMatches());
    for (std::size_t i = 0; i < swaps->size(); ++i) {
        const auto* swap = swaps->atAs<SwapInfo>(i);
        engine::Sprite* hint = engine::Sprite::createWithSpriteFrameName("show_hint.png");
        if (hint == nullptr) continue;
        // On the edge between the two cells; a picture for a swap along a column is turned.
        const Cell first = swap->firstCell();
        const Cell second = swap->secondCell();
        if (first.row == second.row) {
            hint->setPosition((cellX(first.col) + cellX(second.col)) / 2, cellY(first.row));
        } else {
            hint->setPosition(cellX(first.col), (cellY(first.row) + cellY(second.row)) / 2);
            hint->setRotation(90);
        }
        boardLayer->addChild(hint, zEffect);
        hints->add(hint);
    }
}

void GameScene::removeHints() {
    if (!hints) return;
    for (engine::Ref* object : *hints) {
        if (auto* picture = dynamic_cast<engine::Node*>(object)) picture->removeFromParentAndCleanup(true);
    }
    hints->clear();
}

void GameScene::shuffleJewelsBoard() {
    isBusy = true;
    shuffling = true;
    if (isSoundOn) NativeUtils::playEffect("no_more_match");
    if (engine::Sprite* notice = engine::Sprite::createWithSpriteFrameName("nomore.png")) {
        notice->setPosition(kNoticeX, kNoticeY);
        boardLayer->addChild(notice, zNotice);
        notice->runAction(
            engine::Sequence::create({engine::DelayTime::create(0.2), engine::ScaleTo::create(0.15, 1.2f),
                                      engine::MoveBy::create(0.5, {0, 20}), engine::FadeOut::create(0.3),
                                      engine::CallFuncN::create(this, &GameScene::onClearSprite)}));
    }
    for (const auto& row : board) {
        for (Jewel* jewel : row) {
            if (jewel != nullptr) jewel->runAction(engine::ScaleTo::create(kShuffleScaleTime, 0.0f));
        }
    }
    runAction(engine::Sequence::create({engine::DelayTime::create(kShuffleExchangeDelay),
                                        engine::CallFunc::create(this, &GameScene::startShuffleBoard)}));
}

void GameScene::startShuffleBoard() {
    if (isSoundOn) NativeUtils::playEffect("shuffle_board");
    std::vector<Jewel*> left;
    for (const auto& row : board) {
        for (Jewel* jewel : row) {
            if (jewel != nullptr) left.push_back(jewel);
        }
    }
    const auto takeAtRandom = [&left] {
        const auto index = static_cast<std::ptrdiff_t>(lrand48() % static_cast<long>(left.size()));
        Jewel* jewel = left[static_cast<std::size_t>(index)];
        left.erase(left.begin() + index);
        return jewel;
    };
    // Random pairs trade cells; an odd jewel out stays where it is.
    while (left.size() > 1) {
        Jewel* a = takeAtRandom();
        Jewel* b = takeAtRandom();
        swap(a, b);
    }
    for (const auto& row : board) {
        for (Jewel* jewel : row) {
            if (jewel != nullptr) jewel->runAction(engine::ScaleTo::create(kShuffleScaleTime, 1.0f));
        }
    }
    runAction(
        engine::Sequence::create({engine::DelayTime::create(kShuffleSettleDelay),
                                  engine::CallFunc::create(this, &GameScene::onShuffleBoardCompleted)}));
}

void GameScene::swap(Jewel* a, Jewel* b) {
    std::swap(a->row, b->row);
    std::swap(a->col, b->col);
    board[static_cast<std::size_t>(a->row)][static_cast<std::size_t>(a->col)] = a;
    board[static_cast<std::size_t>(b->row)][static_cast<std::size_t>(b->col)] = b;
    for (Jewel* jewel : {a, b}) {
        jewel->calcPosition();
        jewel->setPosition(jewel->x, jewel->y);
    }
}

void GameScene::onShuffleBoardCompleted() {
    shuffling = false;
    if (checkNoMoreMatch()) {
        // Again no move: another full shuffle, unless the game has ended meanwhile; busy either way.
        isBusy = true;
        if (session_.gameState != GAME_STATE_ENDED) shuffleJewelsBoard();
        return;
    }
    // Lines the shuffle formed go as a cascade step, and the cascade ends with the next settle.
    if (checkMatchesOnBoard()) {
        runAction(engine::Sequence::create({engine::DelayTime::create(kCascadeDelay),
                                            engine::CallFunc::create(this, &GameScene::fixJewelsBoard)}));
        return;
    }
    onProcessingCompleted();
}

// Swaps of two special jewels, or of a multicolour jewel with any jewel: the pair does not resolve as
// lines of colour but sets off one combined effect by the two kinds, and the refill waits for it.
//
// The first jewel is the one the player moved, in the cell it was swapped into. The pair's own jewels
// score and vanish without their own blasts (the combined effect takes their place); every other
// jewel the effect reaches is worth 40 and goes with its own blast, depth first, as a blast's cells do.
// The multicolour combinations leave their jewels blinking; each goes when its blink ends, unless a
// blast that ended an earlier blink took it first (isOnBoard), which also covers a jewel listed twice.

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/Globals.h"
#include "board/GameScene.h"
#include "engine/actions/Actions.h"
#include "platform/CoreMultiplayer.h"
#include "platform/NativeUtils.h"

namespace {

enum class PairKind { Plain, Thunder, Bomb, Multicolour };

PairKind kindOf(const Jewel& jewel) {
    switch (jewel.special) {
        case SPECIAL_THUNDER_ROW:
        case SPECIAL_THUNDER_COLUMN:
            return PairKind::Thunder;
        case SPECIAL_BOMB:
            return PairKind::Bomb;
        case SPECIAL_COLOR:
            return PairKind::Multicolour;
        case SPECIAL_NONE:
            break;
    }
    return PairKind::Plain;
}

void playEffect(const char* sound) {
    if (isSoundOn) NativeUtils::playEffect(sound);
}

JEWEL_SPECIAL_TYPE randomThunder() {
    return lrand48() % 2 == 0 ? SPECIAL_THUNDER_ROW : SPECIAL_THUNDER_COLUMN;
}

}  // namespace

float GameScene::processingForSpecialMatched(Jewel* first, Jewel* second) {
    if (first == nullptr || second == nullptr) return kNormalMatchWait;
    if (first->special != SPECIAL_NONE && second->special != SPECIAL_NONE)
        CoreMultiplayer::sharedObject()->unlockAchievement(ACH_21);

    const PairKind a = kindOf(*first);
    const PairKind b = kindOf(*second);
    const auto is = [a, b](PairKind x, PairKind y) { return (a == x && b == y) || (a == y && b == x); };

    if (is(PairKind::Thunder, PairKind::Thunder)) {
        thunderWithThunder(first, second);
        playEffect("thunder1");
        return kThunderPairWait;
    }
    if (is(PairKind::Thunder, PairKind::Bomb)) {
        thunderWithBomb(first, second);
        playEffect("thunder2");
        return kThunderBombWait;
    }
    if (is(PairKind::Bomb, PairKind::Bomb)) {
        bombWithBomb(first, second);
        playEffect("bomb2");
        return kBombPairWait;
    }
    // The multicolour jewel and its partner, whichever of the two was moved.
    Jewel* multicolour = a == PairKind::Multicolour ? first : second;
    Jewel* partner = multicolour == first ? second : first;
    if (kindOf(*multicolour) != PairKind::Multicolour) return kNormalMatchWait;
    switch (kindOf(*partner)) {
        case PairKind::Plain:
            multicolourWithPlain(first, second, partner->type);
            playEffect("colors");
            break;
        case PairKind::Thunder:
        case PairKind::Bomb:
            multicolourWithSpecial(multicolour, partner);
            playEffect("special_jewel_appear");
            break;
        case PairKind::Multicolour:
            multicolourWithMulticolour(multicolour, partner);
            playEffect("special_jewel_appear");
            break;
    }
    return kMulticolourPairWait;
}

void GameScene::removePair(Jewel* first, Jewel* second) {
    first->setTag(kSpecialTag);
    second->setTag(kSpecialTag);
    destroyNormalJewel(first);
    destroyNormalJewel(second);
}

void GameScene::destroyRun(Cell from, Direction towards) {
    for (Cell cell = from; isInsideBoard(cell); cell = stepFrom(cell, towards))
        destroyCell(cell.row, cell.col);
}

void GameScene::thunderWithThunder(Jewel* first, Jewel* second) {
    const engine::Vec2 at(first->x, first->y);
    runEffect("anim_thunder_1.png", {kBoardCentreX, at.y}, 0, "anim_thunder_", 2, 7, kEffectFrameTime);
    runEffect("anim_thunder_1.png", {at.x, kBoardCentreY}, 90, "anim_thunder_", 2, 7, kEffectFrameTime);
    runEffect("anim_thunder_point_1.png", at, 0, "anim_thunder_point_", 2, 7, kEffectFrameTime);
    const Cell a = first->cell();
    const Cell low{std::min(a.row, second->row), std::min(a.col, second->col)};
    const Cell high{std::max(a.row, second->row), std::max(a.col, second->col)};
    removePair(first, second);
    // The row and the column through the first jewel's cell, each outwards from the pair.
    destroyRun({a.row, low.col - 1}, Direction::Left);
    destroyRun({a.row, high.col + 1}, Direction::Right);
    destroyRun({low.row - 1, a.col}, Direction::Down);
    destroyRun({high.row + 1, a.col}, Direction::Up);
}

void GameScene::thunderWithBomb(Jewel* first, Jewel* second) {
    const Cell a = first->cell();
    const Cell b = second->cell();
    const bool vertical = a.col == b.col;
    if (vertical) {
        runEffect("anim_super_thunder1_1.png", {kBoardCentreX, (first->y + second->y) / 2}, 0,
                  "anim_super_thunder1_", 2, 11, kEffectFrameTime);
        runEffect("anim_super_thunder2_1.png", {first->x, kBoardCentreY}, 90, "anim_super_thunder2_", 2, 11,
                  kEffectFrameTime);
    } else {
        runEffect("anim_super_thunder2_1.png", {kBoardCentreX, first->y}, 0, "anim_super_thunder2_", 2, 11,
                  kEffectFrameTime);
        runEffect("anim_super_thunder1_1.png", {(first->x + second->x) / 2, kBoardCentreY}, 90,
                  "anim_super_thunder1_", 2, 11, kEffectFrameTime);
    }
    removePair(first, second);

    // Along the pair (a column for a vertical pair) towards its low and high ends; across it both ways.
    const Direction lowEnd = vertical ? Direction::Down : Direction::Left;
    const Direction highEnd = vertical ? Direction::Up : Direction::Right;
    const Direction lowSide = vertical ? Direction::Left : Direction::Down;
    const Direction highSide = vertical ? Direction::Right : Direction::Up;
    // First the two lines across the pair, through each of its cells.
    for (const Cell end : {a, b}) {
        destroyRun(stepFrom(end, lowSide), lowSide);
        destroyRun(stepFrom(end, highSide), highSide);
    }
    // Then the three lines along it: the pair's own from beyond its ends, each neighbour line from the
    // pair's level (a line beyond the board's edge has no cells).
    const Cell low{std::min(a.row, b.row), std::min(a.col, b.col)};
    const Cell high{std::max(a.row, b.row), std::max(a.col, b.col)};
    destroyRun(stepFrom(low, lowSide), lowEnd);
    destroyRun(stepFrom(high, lowSide), highEnd);
    destroyRun(stepFrom(low, lowEnd), lowEnd);
    destroyRun(stepFrom(high, highEnd), highEnd);
    destroyRun(stepFrom(low, highSide), lowEnd);
    destroyRun(stepFrom(high, highSide), highEnd);
}

void GameScene::bombWithBomb(Jewel* first, Jewel* second) {
    runEffect("anim_bomb_1.png", {(first->x + second->x) / 2, (first->y + second->y) / 2}, 0, "anim_bomb_", 2,
              8, kEffectFrameTime);
    const bool vertical = first->col == second->col;
    const Cell low{std::min(first->row, second->row), std::min(first->col, second->col)};
    removePair(first, second);
    // Five cells across the pair and six along it, from two before its low cell; the pair's own cells
    // are empty by now, and cells beyond the edges are none.
    const int lastRow = vertical ? 3 : 2;
    const int lastCol = vertical ? 2 : 3;
    for (int dr = -2; dr <= lastRow; ++dr) {
        for (int dc = -2; dc <= lastCol; ++dc) destroyCell(low.row + dr, low.col + dc);
    }
}

void GameScene::blinkAndGo(Jewel* jewel) {
    jewel->setTag(kSpecialTag);
    jewel->runAction(engine::Sequence::create(
        {engine::Blink::create(kBlinkAndGoTime, 1),
         engine::CallFuncN::create([this](engine::Node* node) { destroyJewel(dynamic_cast<Jewel*>(node)); },
                                   this)}));
}

void GameScene::multicolourWithPlain(Jewel* first, Jewel* second, JEWEL_TYPE colour) {
    removePair(first, second);
    for (int row = 0; row < kBoardSize; ++row) {
        for (int col = 0; col < kBoardSize; ++col) {
            Jewel* jewel = jewelAt({row, col});
            if (jewel != nullptr && jewel->type == colour && jewel->special != SPECIAL_COLOR)
                blinkAndGo(jewel);
        }
    }
}

void GameScene::multicolourWithSpecial(Jewel* multicolour, Jewel* special) {
    const bool bombs = special->special == SPECIAL_BOMB;
    const JEWEL_TYPE colour = special->type;
    const auto newKind = [bombs] { return bombs ? SPECIAL_BOMB : randomThunder(); };
    const auto sameKind = [bombs](const Jewel& jewel) {
        return bombs ? jewel.special == SPECIAL_BOMB
                     : jewel.special == SPECIAL_THUNDER_ROW || jewel.special == SPECIAL_THUNDER_COLUMN;
    };

    // The partner first, then the multicolour jewel's own replacement, then the board in scan order,
    // where both are met again.
    std::vector<engine::RefPtr<Jewel>> going{engine::RefPtr<Jewel>(special)};
    going.emplace_back(replaceJewel(multicolour, colour, newKind()));
    int budget = 5;
    for (int row = 0; row < kBoardSize; ++row) {
        for (int col = 0; col < kBoardSize; ++col) {
            Jewel* jewel = jewelAt({row, col});
            if (jewel == nullptr || jewel->type != colour) continue;
            if (jewel->special == SPECIAL_NONE && budget > 0) {
                going.emplace_back(replaceJewel(jewel, colour, newKind()));
                --budget;
            } else if (sameKind(*jewel)) {
                going.emplace_back(jewel);
            }
        }
    }
    for (const engine::RefPtr<Jewel>& jewel : going) {
        if (jewel) blinkAndGo(jewel.get());
    }
}

void GameScene::multicolourWithMulticolour(Jewel* first, Jewel* second) {
    removePair(first, second);
    for (int row = 0; row < kBoardSize; ++row) {
        for (int col = 0; col < kBoardSize; ++col) {
            if (Jewel* jewel = jewelAt({row, col})) blinkAndGo(jewel);
        }
    }
}

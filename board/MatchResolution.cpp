// The lines through one jewel (the pivot) turned into points and, by their shape, a special jewel:
// a crossing gives a bomb, a line of four a thunder across the line, a line of five or more the
// multicolour jewel.
//
// The new special jewel is made before its line goes and put into its cell only after the whole line
// has been destroyed, so no blast of the line can reach it; the cell is empty by then, since the pivot
// (or the corner) was destroyed with the line.

#include <utility>
#include <vector>

#include "app/Globals.h"
#include "board/GameScene.h"
#include "engine/base/RefPtr.h"
#include "platform/NativeUtils.h"

namespace {

bool holdsSpecial(const engine::RefArray& line) {
    for (engine::Ref* object : line) {
        if (const auto* jewel = dynamic_cast<const Jewel*>(object); jewel && jewel->special != SPECIAL_NONE)
            return true;
    }
    return false;
}

}  // namespace

void GameScene::processingForNormalMatched(Jewel* pivot) {
    if (!isOnBoard(pivot)) return;

    const engine::RefPtr<engine::RefArray> rowLine(getSameNeighboursOnRow(pivot));
    const engine::RefPtr<engine::RefArray> colLine(getSameNeighboursOnCol(pivot));
    const bool rowMatches = rowLine->size() >= kMatchLength;
    const bool colMatches = colLine->size() >= kMatchLength;

    // Rule 1: a crossing at the pivot. Rules 2 and 3: a line crossed at another of its members, the
    // corner. Whichever it is, the row's line goes first, then the column's.
    if (rowMatches && colMatches) {
        resolveCrossing(*pivot, *rowLine, *colLine);
        return;
    }
    if (rowMatches) {
        if (const Crossing crossing = crossingOf(*rowLine, Axis::Column); crossing.corner) {
            resolveCrossing(*crossing.corner, *rowLine, *crossing.line);
            return;
        }
    }
    if (colMatches) {
        if (const Crossing crossing = crossingOf(*colLine, Axis::Row); crossing.corner) {
            resolveCrossing(*crossing.corner, *crossing.line, *colLine);
            return;
        }
    }

    // Rule 4: straight lines, the row's first. A line of four leaves a thunder that clears across it.
    resolveStraightLine(*pivot, *rowLine, SPECIAL_THUNDER_COLUMN);
    resolveStraightLine(*pivot, *colLine, SPECIAL_THUNDER_ROW);
}

GameScene::Crossing GameScene::crossingOf(const engine::RefArray& line, Axis across) const {
    for (std::size_t i = 1; i < line.size(); ++i) {
        Jewel* member = line.atAs<Jewel>(i);
        if (member == nullptr) continue;
        engine::RefPtr<engine::RefArray> crossingLine(lineOf(member, across));
        if (crossingLine->size() >= kMatchLength) return {member, std::move(crossingLine)};
    }
    return {};
}

void GameScene::resolveCrossing(const Jewel& corner, const engine::RefArray& rowLine,
                                const engine::RefArray& colLine) {
    const engine::RefPtr<Jewel> bomb(Jewel::initJewel(corner.type, SPECIAL_BOMB, corner.row, corner.col));
    destroyLine(rowLine, kSpecialTag);
    destroyLine(colLine, kSpecialTag);
    placeSpecial(bomb.get());
}

void GameScene::resolveStraightLine(const Jewel& pivot, const engine::RefArray& line,
                                    JEWEL_SPECIAL_TYPE acrossLine) {
    const std::size_t count = line.size();
    if (count == kMatchLength) {
        destroyLine(line, holdsSpecial(line) ? kSpecialTag : kPlainLineTag);
        if (isSoundOn) NativeUtils::playEffect("match_3");
    } else if (count == kMatchLength + 1) {
        const engine::RefPtr<Jewel> thunder(Jewel::initJewel(pivot.type, acrossLine, pivot.row, pivot.col));
        destroyLine(line, kSpecialTag);
        placeSpecial(thunder.get());
    } else if (count > kMatchLength + 1) {
        const engine::RefPtr<Jewel> multicolour(
            Jewel::initJewel(JEWEL_MULTICOLOR, SPECIAL_COLOR, pivot.row, pivot.col));
        destroyLine(line, kLongLineTag);
        placeSpecial(multicolour.get());
    }
}

void GameScene::destroyLine(const engine::RefArray& line, int tag) {
    // Held for the whole line: the board lets go of each jewel as it is destroyed.
    std::vector<engine::RefPtr<Jewel>> members;
    for (engine::Ref* object : line) members.emplace_back(dynamic_cast<Jewel*>(object));
    for (const engine::RefPtr<Jewel>& member : members) {
        if (!member) continue;
        member->setTag(tag);
        destroyJewel(member.get());
    }
}

void GameScene::placeSpecial(Jewel* jewel) {
    if (jewel == nullptr) return;
    board[static_cast<std::size_t>(jewel->row)][static_cast<std::size_t>(jewel->col)] = jewel;
    boardLayer->addChild(jewel, zJewel);
    if (isSoundOn) NativeUtils::playEffect("special_jewel_appear");
}

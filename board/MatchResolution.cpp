// The lines through one jewel (the pivot) turned into points and, by their shape, a special jewel:
// a crossing gives a bomb, a line of four a thunder across the line, a line of five or more the
// multicolour jewel.
//
// The new special jewel is made before its line goes and put into its cell only after the whole line
// has been destroyed, so no blast of the line can reach it; the cell is empty by then, since the pivot
// (or the corner) was destroyed with the line.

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
    const std::size_t rowCount = rowLine ? rowLine->size() : 0;
    const std::size_t colCount = colLine ? colLine->size() : 0;

    // Holds the line's jewels for the whole resolution: the board lets go of each as it is destroyed.
    auto destroyLine = [this](const engine::RefArray& line, int tag) {
        const std::vector<engine::RefPtr<Jewel>> members = [&line] {
            std::vector<engine::RefPtr<Jewel>> held;
            for (engine::Ref* object : line) held.emplace_back(dynamic_cast<Jewel*>(object));
            return held;
        }();
        for (const engine::RefPtr<Jewel>& member : members) {
            if (!member) continue;
            member->setTag(tag);
            destroyJewel(member.get());
        }
    };
    auto place = [this](Jewel* jewel) {
        if (jewel == nullptr) return;
        board[static_cast<std::size_t>(jewel->row)][static_cast<std::size_t>(jewel->col)] = jewel;
        boardLayer->addChild(jewel, zJewel);
        if (isSoundOn) NativeUtils::playEffect("special_jewel_appear");
    };
    auto makeSpecial = [](JEWEL_TYPE type, JEWEL_SPECIAL_TYPE special, const Jewel* at) {
        return engine::RefPtr<Jewel>(Jewel::initJewel(type, special, at->row, at->col));
    };

    if (rowCount >= 3 && colCount >= 3) {
        const engine::RefPtr<Jewel> bomb = makeSpecial(pivot->type, SPECIAL_BOMB, pivot);
        destroyLine(*rowLine, kSpecialTag);
        destroyLine(*colLine, kSpecialTag);
        place(bomb.get());
        return;
    }

    if (rowCount >= 3) {
        for (std::size_t i = 1; i < rowCount; ++i) {
            Jewel* member = rowLine->atAs<Jewel>(i);
            if (member == nullptr) continue;
            const engine::RefPtr<engine::RefArray> cornerLine(getSameNeighboursOnCol(member));
            if (!cornerLine || cornerLine->size() < 3) continue;
            const engine::RefPtr<Jewel> bomb = makeSpecial(member->type, SPECIAL_BOMB, member);
            destroyLine(*rowLine, kSpecialTag);
            destroyLine(*cornerLine, kSpecialTag);
            place(bomb.get());
            return;
        }
    }

    if (colCount >= 3) {
        for (std::size_t i = 1; i < colCount; ++i) {
            Jewel* member = colLine->atAs<Jewel>(i);
            if (member == nullptr) continue;
            const engine::RefPtr<engine::RefArray> cornerLine(getSameNeighboursOnRow(member));
            if (!cornerLine || cornerLine->size() < 3) continue;
            const engine::RefPtr<Jewel> bomb = makeSpecial(member->type, SPECIAL_BOMB, member);
            destroyLine(*cornerLine, kSpecialTag);
            destroyLine(*colLine, kSpecialTag);
            place(bomb.get());
            return;
        }
    }

    // A straight line: a line of four leaves a thunder that clears across it.
    auto resolveStraight = [&](const engine::RefArray& line, std::size_t count,
                               JEWEL_SPECIAL_TYPE acrossLine) {
        if (count == 3) {
            destroyLine(line, holdsSpecial(line) ? kSpecialTag : kPlainLineTag);
            if (isSoundOn) NativeUtils::playEffect("match_3");
        } else if (count == 4) {
            const engine::RefPtr<Jewel> thunder = makeSpecial(pivot->type, acrossLine, pivot);
            destroyLine(line, kSpecialTag);
            place(thunder.get());
        } else if (count >= 5) {
            const engine::RefPtr<Jewel> multicolour = makeSpecial(JEWEL_MULTICOLOR, SPECIAL_COLOR, pivot);
            destroyLine(line, kLongLineTag);
            place(multicolour.get());
        }
    };
    if (rowLine) resolveStraight(*rowLine, rowCount, SPECIAL_THUNDER_COLUMN);
    if (colLine) resolveStraight(*colLine, colCount, SPECIAL_THUNDER_ROW);
}

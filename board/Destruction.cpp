// How a jewel leaves the board: its points, the Arcade cell under it, the floating score label, the
// vanishing and sparkle, and, for a special jewel, its blast, which takes further jewels the same way
// (depth first: a jewel hit by a blast has fired its own blast before the scan moves on).
//
// A jewel can be handed over more than once in one resolution: the pivot and corner of a crossing
// belong to both of its lines, a line member may already have gone in an earlier member's blast, a
// special swap may list a jewel twice, and a blink's call-back may arrive after a blast took the jewel.
// Only a jewel that still holds its own cell counts (isOnBoard); any other call does nothing at all, so
// no jewel is scored, animated or blasted twice.

#include <cstdlib>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "board/GameScene.h"
#include "engine/actions/Actions.h"
#include "engine/render/Animation.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "platform/CoreMultiplayer.h"
#include "platform/NativeUtils.h"

namespace {

constexpr float kEffectFrameTime = 0.08f;
constexpr float kSparkleFrameTime = 0.05f;
constexpr float kCellWearTime = 0.3f;

const char* colourWord(JEWEL_TYPE type) {
    switch (type) {
        case JEWEL_RED:
            return "red";
        case JEWEL_GREEN:
            return "green";
        case JEWEL_AQUA:
            return "aqua";
        case JEWEL_YELLOW:
            return "yellow";
        case JEWEL_VIOLET:
            return "violet";
        case JEWEL_WHITE:
            return "white";
        case JEWEL_BLUE:
            return "blue";
        case JEWEL_DARK_YELLOW:
            return "dark_yellow";
        default:
            return "red";  // the multicolour jewel has no font of its own
    }
}

// "<prefix>first.png" .. "<prefix>last.png".
std::vector<std::string> frameNames(const std::string& prefix, int first, int last) {
    std::vector<std::string> names;
    for (int i = first; i <= last; ++i) names.push_back(prefix + std::to_string(i) + ".png");
    return names;
}

}  // namespace

bool GameScene::isOnBoard(const Jewel* jewel) const {
    if (jewel == nullptr) return false;
    if (jewel->row < 0 || jewel->row >= kBoardSize || jewel->col < 0 || jewel->col >= kBoardSize)
        return false;
    return board[static_cast<std::size_t>(jewel->row)][static_cast<std::size_t>(jewel->col)] == jewel;
}

void GameScene::onClearSprite(engine::Node* node) {
    if (node != nullptr) node->removeFromParentAndCleanup(true);
}

void GameScene::onVisibleSprite(engine::Node* node) {
    if (node != nullptr) node->setVisible(true);
}

void GameScene::destroyNormalJewel(Jewel* jewel) {
    if (!isOnBoard(jewel)) return;
    const engine::Vec2 position = jewel->getPosition();
    const auto row = static_cast<std::size_t>(jewel->row);
    const auto col = static_cast<std::size_t>(jewel->col);

    if (session_.mode.goal == LevelGoal::CellBackgrounds && hasCellBgs) {
        engine::Sprite* worn = cellBgs[row][col];
        cellBgs[row][col] = nullptr;
        if (worn != nullptr) {
            worn->runAction(
                engine::Sequence::create({engine::ScaleTo::create(kCellWearTime, 0.2f, 1.0f),
                                          engine::CallFuncN::create(this, &GameScene::onClearSprite)}));
            const int layers = worn->getTag() - 1;
            if (layers >= 1 && layers <= 3) {
                engine::Sprite* next =
                    engine::Sprite::createWithSpriteFrameName("cell_bg" + std::to_string(layers) + ".png");
                if (next != nullptr) {
                    next->setPosition(position);
                    boardLayer->addChild(next, zCellBackground);
                    next->setTag(layers);
                    next->setVisible(false);
                    next->runAction(engine::Sequence::create(
                        {engine::DelayTime::create(kCellWearTime),
                         engine::CallFuncN::create(this, &GameScene::onVisibleSprite)}));
                    cellBgs[row][col] = next;
                }
            }
        }
    }

    const int points = session_.onPointsScored(jewel->getTag() + 10 * comboCount);
    moveScore += points;

    const std::string fontFile = std::string("score_") + colourWord(jewel->type) + ".fnt";
    if (engine::LabelBMFont* label = engine::LabelBMFont::create(std::to_string(points), fontFile)) {
        label->setPosition(position);
        label->setScale(0.8f);
        boardLayer->addChild(label, zNotice);
        label->runAction(engine::Sequence::create(
            {engine::ScaleTo::create(0.4, 1.0f),
             engine::Spawn::create({engine::MoveBy::create(0.3, {0, 50}), engine::FadeOut::create(0.4)}),
             engine::CallFuncN::create(this, &GameScene::onClearSprite)}));
    }

    board[row][col] = nullptr;

    jewel->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.02, 1.05f), engine::ScaleTo::create(0.04, 0.8f),
         engine::FadeOut::create(0.02), engine::CallFuncN::create(this, &GameScene::onClearSprite)}));

    if (engine::Sprite* sparkle = engine::Sprite::createWithSpriteFrameName("jewel_remove_1.png")) {
        sparkle->setPosition(position);
        boardLayer->addChild(sparkle, zEffect);
        sparkle->runAction(
            engine::Sequence::create({engine::Animate::create(engine::Animation::createWithFrameNames(
                                          frameNames("jewel_remove_", 1, 7), kSparkleFrameTime)),
                                      engine::CallFuncN::create(this, &GameScene::onClearSprite)}));
    }
}

void GameScene::destroyJewel(Jewel* jewel) {
    if (!isOnBoard(jewel)) return;
    // The board lets go of the jewel below; its blast still reads its cell and kind.
    const engine::RefPtr<Jewel> keep(jewel);

    CoreMultiplayer* services = CoreMultiplayer::sharedObject();
    if (jewel->special == SPECIAL_BOMB) services->increaseAchievement(ACH_14, 1.0f);
    if (jewel->special == SPECIAL_THUNDER_ROW || jewel->special == SPECIAL_THUNDER_COLUMN) {
        services->increaseAchievement(ACH_15, 1.0f);
    }
    if (jewel->type == JEWEL_MULTICOLOR) services->increaseAchievement(ACH_16, 1.0f);
    services->increaseAchievement(ACH_27, 1.0f);
    services->increaseAchievement(ACH_28, 1.0f);
    services->increaseAchievement(ACH_29, 1.0f);
    services->increaseAchievement(ACH_30, 1.0f);

    destroyNormalJewel(jewel);

    const int row = jewel->row;
    const int col = jewel->col;
    auto hit = [this](int r, int c) {
        if (r < 0 || r >= kBoardSize || c < 0 || c >= kBoardSize) return;
        Jewel* target = board[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
        if (target == nullptr) return;
        target->setTag(kSpecialTag);
        destroyJewel(target);
    };
    auto playEffect = [this](const char* name, engine::Vec2 position, float rotation,
                             const std::string& prefix, int first, int last) {
        engine::Sprite* effect = engine::Sprite::createWithSpriteFrameName(name);
        if (effect == nullptr) return;
        effect->setPosition(position);
        effect->setRotation(rotation);
        boardLayer->addChild(effect, zEffect);
        effect->runAction(
            engine::Sequence::create({engine::Animate::create(engine::Animation::createWithFrameNames(
                                          frameNames(prefix, first, last), kEffectFrameTime)),
                                      engine::CallFuncN::create(this, &GameScene::onClearSprite)}));
    };

    switch (jewel->special) {
        case SPECIAL_THUNDER_ROW:
        case SPECIAL_THUNDER_COLUMN: {
            const bool alongRow = jewel->special == SPECIAL_THUNDER_ROW;
            if (alongRow) {
                playEffect("anim_thunder_1.png", {kBoardCentreX, jewel->y}, 0, "anim_thunder_", 2, 7);
            } else {
                playEffect("anim_thunder_1.png", {jewel->x, kBoardCentreY}, 90, "anim_thunder_", 2, 7);
            }
            playEffect("anim_thunder_point_1.png", jewel->getPosition(), 0, "anim_thunder_point_", 2, 7);
            if (alongRow) {
                for (int c = col - 1; c >= 0; --c) hit(row, c);
                for (int c = col + 1; c < kBoardSize; ++c) hit(row, c);
            } else {
                for (int r = row - 1; r >= 0; --r) hit(r, col);
                for (int r = row + 1; r < kBoardSize; ++r) hit(r, col);
            }
            if (isSoundOn) NativeUtils::playEffect("thunder1");
            break;
        }
        case SPECIAL_BOMB:
            playEffect("anim_bomb_1.png", jewel->getPosition(), 0, "anim_bomb_", 2, 8);
            for (int dr = -1; dr <= 1; ++dr) {
                for (int dc = -1; dc <= 1; ++dc) hit(row + dr, col + dc);
            }
            if (isSoundOn) NativeUtils::playEffect("bomb");
            break;
        case SPECIAL_COLOR: {
            const auto colour = static_cast<int>(lrand48() % session_.numColors);
            for (int r = 0; r < kBoardSize; ++r) {
                for (int c = 0; c < kBoardSize; ++c) {
                    const Jewel* target = board[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
                    if (target != nullptr && target->type == colour && target->special != SPECIAL_COLOR)
                        hit(r, c);
                }
            }
            if (isSoundOn) NativeUtils::playEffect("colors");
            break;
        }
        case SPECIAL_NONE:
            break;
    }
}

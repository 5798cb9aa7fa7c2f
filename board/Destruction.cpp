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
    return jewel != nullptr && isInsideBoard(jewel->cell()) && jewelAt(jewel->cell()) == jewel;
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

    if (session_.mode.goal == LevelGoal::CellBackgrounds && hasCellBgs)
        wearCellBackground(jewel->cell(), position);

    const int points = session_.onPointsScored(jewel->getTag() + 10 * comboCount);
    moveScore += points;
    addScoreLabel(points, jewel->type, position);

    board[static_cast<std::size_t>(jewel->row)][static_cast<std::size_t>(jewel->col)] = nullptr;

    jewel->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.02, 1.05f), engine::ScaleTo::create(0.04, 0.8f),
         engine::FadeOut::create(0.02), engine::CallFuncN::create(this, &GameScene::onClearSprite)}));
    runEffect("jewel_remove_1.png", position, 0, "jewel_remove_", 1, 7, kSparkleFrameTime);
}

void GameScene::wearCellBackground(Cell cell, engine::Vec2 position) {
    engine::Sprite*& entry = cellBgs[static_cast<std::size_t>(cell.row)][static_cast<std::size_t>(cell.col)];
    engine::Sprite* worn = entry;
    entry = nullptr;
    if (worn == nullptr) return;
    worn->runAction(engine::Sequence::create({engine::ScaleTo::create(kCellWearTime, 0.2f, 1.0f),
                                              engine::CallFuncN::create(this, &GameScene::onClearSprite)}));
    // One layer less; the picture of what is left shows once the worn one has shrunk away.
    const int layers = worn->getTag() - 1;
    if (layers < 1 || layers > 3) return;
    engine::Sprite* next =
        engine::Sprite::createWithSpriteFrameName("cell_bg" + std::to_string(layers) + ".png");
    if (next == nullptr) return;
    next->setPosition(position);
    boardLayer->addChild(next, zCellBackground);
    next->setTag(layers);
    next->setVisible(false);
    next->runAction(engine::Sequence::create({engine::DelayTime::create(kCellWearTime),
                                              engine::CallFuncN::create(this, &GameScene::onVisibleSprite)}));
    entry = next;
}

void GameScene::addScoreLabel(int points, JEWEL_TYPE colour, engine::Vec2 position) {
    const std::string fontFile = std::string("score_") + colourWord(colour) + ".fnt";
    engine::LabelBMFont* label = engine::LabelBMFont::create(std::to_string(points), fontFile);
    if (label == nullptr) return;
    label->setPosition(position);
    label->setScale(0.8f);
    boardLayer->addChild(label, zNotice);
    label->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.4, 1.0f),
         engine::Spawn::create({engine::MoveBy::create(0.3, {0, 50}), engine::FadeOut::create(0.4)}),
         engine::CallFuncN::create(this, &GameScene::onClearSprite)}));
}

void GameScene::runEffect(const char* firstFrame, engine::Vec2 position, float rotation,
                          const std::string& prefix, int first, int last, float frameTime) {
    engine::Sprite* effect = engine::Sprite::createWithSpriteFrameName(firstFrame);
    if (effect == nullptr) return;
    effect->setPosition(position);
    effect->setRotation(rotation);
    boardLayer->addChild(effect, zEffect);
    effect->runAction(
        engine::Sequence::create({engine::Animate::create(engine::Animation::createWithFrameNames(
                                      frameNames(prefix, first, last), frameTime)),
                                  engine::CallFuncN::create(this, &GameScene::onClearSprite)}));
}

void GameScene::destroyCell(int row, int col) {
    if (!isInsideBoard({row, col})) return;
    Jewel* target = jewelAt({row, col});
    if (target == nullptr) return;
    target->setTag(kSpecialTag);
    destroyJewel(target);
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

    switch (jewel->special) {
        case SPECIAL_THUNDER_ROW:
        case SPECIAL_THUNDER_COLUMN:
            blastThunder(*jewel);
            break;
        case SPECIAL_BOMB:
            blastBomb(*jewel);
            break;
        case SPECIAL_COLOR:
            blastColour();
            break;
        case SPECIAL_NONE:
            break;
    }
}

void GameScene::blastThunder(const Jewel& thunder) {
    const bool alongRow = thunder.special == SPECIAL_THUNDER_ROW;
    if (alongRow) {
        runEffect("anim_thunder_1.png", {kBoardCentreX, thunder.y}, 0, "anim_thunder_", 2, 7,
                  kEffectFrameTime);
    } else {
        runEffect("anim_thunder_1.png", {thunder.x, kBoardCentreY}, 90, "anim_thunder_", 2, 7,
                  kEffectFrameTime);
    }
    runEffect("anim_thunder_point_1.png", thunder.getPosition(), 0, "anim_thunder_point_", 2, 7,
              kEffectFrameTime);
    const int row = thunder.row;
    const int col = thunder.col;
    if (alongRow) {
        for (int c = col - 1; c >= 0; --c) destroyCell(row, c);
        for (int c = col + 1; c < kBoardSize; ++c) destroyCell(row, c);
    } else {
        for (int r = row - 1; r >= 0; --r) destroyCell(r, col);
        for (int r = row + 1; r < kBoardSize; ++r) destroyCell(r, col);
    }
    if (isSoundOn) NativeUtils::playEffect("thunder1");
}

void GameScene::blastBomb(const Jewel& bomb) {
    runEffect("anim_bomb_1.png", bomb.getPosition(), 0, "anim_bomb_", 2, 8, kEffectFrameTime);
    for (int dr = -1; dr <= 1; ++dr) {
        for (int dc = -1; dc <= 1; ++dc) destroyCell(bomb.row + dr, bomb.col + dc);
    }
    if (isSoundOn) NativeUtils::playEffect("bomb");
}

void GameScene::blastColour() {
    const auto colour = static_cast<int>(lrand48() % session_.numColors);
    for (int r = 0; r < kBoardSize; ++r) {
        for (int c = 0; c < kBoardSize; ++c) {
            const Jewel* target = jewelAt({r, c});
            if (target != nullptr && target->type == colour && target->special != SPECIAL_COLOR)
                destroyCell(r, c);
        }
    }
    if (isSoundOn) NativeUtils::playEffect("colors");
}

// The four support items: double score, hint, transform and remove colour.
// Not in play yet: swaps charge nothing and no item fires.

#include "board/GameScene.h"

void GameScene::countSpecialItems(JEWEL_TYPE first, JEWEL_TYPE second) {
    (void)first;
    (void)second;
}

float GameScene::checkActiveSpecialItems() { return 0; }

void GameScene::animateActiveItem(engine::Vec2 point) { (void)point; }

void GameScene::addDotWhenActiveItem(engine::Vec2 from, engine::Vec2 to, float duration) {
    (void)from;
    (void)to;
    (void)duration;
}

void GameScene::activateTransformItem() {}

void GameScene::transformToSpecial(Jewel* jewel) { (void)jewel; }

void GameScene::removeJewelsBySupportItem() {}

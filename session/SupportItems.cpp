// The four support items: double score, hint, transform and remove colour.
// Not in play yet: swaps charge nothing and no item fires.

#include "session/GameSession.h"

void GameSession::countSpecialItems(JEWEL_TYPE first, JEWEL_TYPE second) {
    (void)first;
    (void)second;
}

float GameSession::checkActiveSpecialItems() { return 0; }

void GameSession::animateActiveItem(engine::Vec2 point) { (void)point; }

void GameSession::addDotWhenActiveItem(engine::Vec2 from, engine::Vec2 to, float duration) {
    (void)from;
    (void)to;
    (void)duration;
}

void GameSession::activateTransformItem() {}

void GameSession::removeJewelsBySupportItem() {}

/*
 * Creates entries autoreleased, so whoever keeps one must hold a reference.
 */
#include "promotion/PromotionGame.h"

PromotionGame* PromotionGame::create() { return engine::createAutoreleased<PromotionGame>(); }

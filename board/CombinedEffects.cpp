// Swaps of two special jewels (or of a multicolour jewel with any jewel) and their combined effects.
// The combinations are not in play yet: such a pair stands and the board refills after the usual wait.

#include "board/GameScene.h"

float GameScene::processingForSpecialMatched(Jewel* first, Jewel* second) {
    (void)first;
    (void)second;
    return 0.2f;
}

// The splash's start of the cross-promotion (declared in app/SplashServices.h).

#include "app/SplashServices.h"
#include "promotion/CrossPromotionManager.h"

void startCrossPromotion() {
    CrossPromotionManager::getInstance()->config(SCREEN_PORTRAIT, "com.kestrilo.game.glintmere");
    CrossPromotionManager::getInstance()->getPromotionGames();
}

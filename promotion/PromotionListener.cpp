/*
 * Passes a scene's registration and withdrawal to the run's manager, creating that manager if
 * neither was called before.
 */
#include "promotion/PromotionListener.h"

#include "promotion/CrossPromotionManager.h"

void listenToCrossPromotion(CrossPromotionDelegate* listener) {
    CrossPromotionManager::getInstance()->setDelegate(listener);
}

void stopListeningToCrossPromotion(CrossPromotionDelegate* listener) {
    CrossPromotionManager::getInstance()->clearDelegateIf(listener);
}

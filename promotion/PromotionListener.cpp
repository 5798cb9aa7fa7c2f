#include "promotion/PromotionListener.h"

void listenToCrossPromotion(CrossPromotionDelegate* listener) { (void)listener; }

void stopListeningToCrossPromotion(CrossPromotionDelegate* listener) { (void)listener; }

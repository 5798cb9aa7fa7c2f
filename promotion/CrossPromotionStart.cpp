// The splash's start of the cross-promotion (declared in app/SplashServices.h).

#include "app/SplashServices.h"

void startCrossPromotion() {
    // The cross-promotion manager does not exist yet; when it does, this configures it for
    // SCREEN_PORTRAIT and "com.kestrilo.game.glintmere" and asks for the promotion games.
}

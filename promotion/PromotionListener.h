#pragma once
// How a scene becomes, and stops being, the listener of the run's cross-promotion manager. The manager
// reports to one listener at a time; a scene that is destroyed must never be reached by a report, so
// its destructor calls stopListeningToCrossPromotion, which forgets it only while it is still the
// current listener.

class CrossPromotionDelegate;

void listenToCrossPromotion(CrossPromotionDelegate* listener);
void stopListeningToCrossPromotion(CrossPromotionDelegate* listener);

/*
 * Defines the shared globals with the values they hold until other code assigns them.
 */
#include "app/Globals.h"

int selectedMode = MODE_CLASSIC;
bool isSoundOn = false;
bool isMusicOn = false;
bool isIpad = false;
bool onStart = false;
int adCounter = 0;
int admobInterstitialCounter = 0;
int gameBGIdx = 0;
int gameBGCounter = 0;
engine::Size extraSize{0, 0};

#include "app/SceneAfterSplash.h"

#include "app/Scenes.h"

// Until the main menu exists, the splash hands over straight to a game in the mode of `selectedMode`.
engine::Scene* createSceneAfterSplash() { return createGameScene(); }

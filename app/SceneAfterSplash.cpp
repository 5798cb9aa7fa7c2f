/*
 * Forwards the splash's hand-over to the menu factory, passing on a null.
 */
#include "app/SceneAfterSplash.h"

#include "app/Scenes.h"

engine::Scene* createSceneAfterSplash() { return createMenuScene(); }

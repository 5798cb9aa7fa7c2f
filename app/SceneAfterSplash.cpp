#include "app/SceneAfterSplash.h"

engine::Scene* createSceneAfterSplash() { return nullptr; }

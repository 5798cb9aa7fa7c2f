/*
 * Finds the running scene's scriptable part by dynamic_cast, trying the scene first and then its
 * direct children in order; the first match wins, and deeper nodes are not searched.
 */
#include "launcher/RunningScene.h"

#include "app/ScriptableScene.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"

namespace launcher {

ScriptableScene* runningScriptableScene() {
    engine::Scene* scene = engine::Director::shared().getRunningScene();
    if (scene == nullptr) return nullptr;
    if (auto* own = dynamic_cast<ScriptableScene*>(scene)) return own;
    for (engine::Node* child : scene->getChildren()) {
        if (auto* layer = dynamic_cast<ScriptableScene*>(child)) return layer;
    }
    return nullptr;
}

}  // namespace launcher

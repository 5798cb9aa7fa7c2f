/*
 * Sets up a scene as a node of the visible size, placed by its bottom-left corner and scaled
 * around its centre.
 */
#include "engine/scene/Scene.h"

#include "engine/core/Director.h"

namespace engine {

Scene* Scene::create() { return createAutoreleased<Scene>(); }

bool Scene::init() {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::shared().getVisibleSize());
    return true;
}

}  // namespace engine

#include "engine/scene/Layer.h"

#include "engine/core/Director.h"

namespace engine {

Layer* Layer::create() { return createAutoreleased<Layer>(); }

bool Layer::init() {
    if (!Node::init()) return false;
    // Placed by its bottom-left corner, but scaled and rotated around the middle of the screen, so a
    // layer scaled down on a tablet shrinks towards the centre.
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::shared().getVisibleSize());
    return true;
}

void Layer::onTouchesBegan(const std::vector<Touch>&) {}
void Layer::onTouchesMoved(const std::vector<Touch>&) {}
void Layer::onTouchesEnded(const std::vector<Touch>&) {}
void Layer::onTouchesCancelled(const std::vector<Touch>&) {}
void Layer::onBackKey() {}
void Layer::onKey(const KeyEvent&) {}
void Layer::onFocusLost() {}

}  // namespace engine

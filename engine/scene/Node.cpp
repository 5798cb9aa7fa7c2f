/*
 * Keeps the node tree: who owns whom, where each node lies, when it runs and in what order it is
 * drawn. A parent holds a reference to each child in a list sorted by z, while a child points back
 * without one. Setters that change the geometry mark the cached transform as stale and ask the
 * director for a frame, and visit later walks the tree, combining transforms and opacities on the
 * way down. Entering and leaving the running scene spreads through the same tree, and resumes or
 * pauses the timers and actions that the director's scheduler and action manager keep for each
 * node.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"

namespace engine {
namespace {

// Gives every added child a rank, so children of equal z keep the order in which they were added.
std::uint64_t nextOrderOfArrival() {
    static std::uint64_t counter = 0;
    return ++counter;
}

ActionManager& actions() { return Director::shared().getActionManager(); }
Scheduler& scheduler() { return Director::shared().getScheduler(); }

// onEnter, onExit and cleanup may change the child list (a node that removes itself or adds a
// sibling), so they walk a retained copy.
std::vector<RefPtr<Node>> snapshot(const std::vector<Node*>& children) {
    return {children.begin(), children.end()};
}

}  // namespace

Node* Node::create() { return createAutoreleased<Node>(); }

bool Node::init() { return true; }

Node::Node() = default;

Node::~Node() {
    // Timers and actions retain their node, so only the unretained per-frame update can remain.
    scheduler().unscheduleUpdate(this);
    for (Node* child : children_) {
        // A child that someone else retains outlives this node, so its back pointer is cleared
        // before the reference is given up.
        child->parent_ = nullptr;
        child->release();
    }
}

namespace {

// Not hidden, nor under a hidden parent: what it shows is on screen.
bool shown(const Node* node) {
    // Starts at the node itself and goes up to the root. A null node counts as shown, which
    // setVisible relies on when a root has no parent.
    for (; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

}  // namespace

void Node::changedOnScreen() const {
    if (running_ && shown(this)) Director::shared().markNeedsRedraw();
}

// Setting a value a node already has changes nothing on screen: actions and per-frame updates that
// hold a value (a score label told its text every frame) leave the frame as it is.
void Node::setPosition(Vec2 position) {
    if (position == position_) return;
    position_ = position;
    markTransformDirty();
}

void Node::setAnchorPoint(Vec2 anchor) {
    if (anchor == anchor_) return;
    anchor_ = anchor;
    markTransformDirty();
}

void Node::setContentSize(Size size) {
    if (size == contentSize_) return;
    contentSize_ = size;
    markTransformDirty();
}

void Node::setScale(float scale) {
    // Both axes must match: with scales 2 and 1, setScale(2) still has the y axis to change.
    if (scale == scaleX_ && scale == scaleY_) return;
    scaleX_ = scale;
    scaleY_ = scale;
    markTransformDirty();
}

void Node::setScaleX(float scaleX) {
    if (scaleX == scaleX_) return;
    scaleX_ = scaleX;
    markTransformDirty();
}

void Node::setScaleY(float scaleY) {
    if (scaleY == scaleY_) return;
    scaleY_ = scaleY;
    markTransformDirty();
}

void Node::setRotation(float degreesClockwise) {
    if (degreesClockwise == rotation_) return;
    rotation_ = degreesClockwise;
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    if (ignore == ignoreAnchorForPosition_) return;
    ignoreAnchorForPosition_ = ignore;
    markTransformDirty();
}

void Node::setVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    // Asks about the parent, not this node: when a node has just been hidden, shown(this) is
    // false, yet the frame must be redrawn without it.
    if (running_ && shown(parent_)) Director::shared().markNeedsRedraw();
}

void Node::setOpacity(std::uint8_t opacity) {
    if (opacity == opacity_) return;
    opacity_ = opacity;
    changedOnScreen();
}

float Node::getDisplayedOpacity() const {
    float opacity = 1;
    // Each level contributes a fraction: 128 under a parent of 128 is about 0.502 * 0.502, or
    // 0.25.
    for (const Node* node = this; node != nullptr; node = node->parent_) opacity *= node->opacity_ / 255.0f;
    return opacity;
}

// ---- Children ----

void Node::addChild(Node* child) { addChild(child, child ? child->zOrder_ : 0); }

void Node::addChild(Node* child, int zOrder) {
    if (child == nullptr) {
        log("Node: addChild of a null node ignored");
        return;
    }
    if (child->parent_ != nullptr || child == this) {
        log("Node: addChild of a %s that already has a parent ignored", child->typeName());
        return;
    }
    // The child is retained, linked and in its place before onEnter runs, so its onEnter can use
    // its parent and siblings. Under a parent that is not running it waits for the parent's own
    // onEnter.
    child->retain();
    child->parent_ = this;
    insertChild(child, zOrder);
    changedOnScreen();
    if (running_) child->onEnter();
}

void Node::addChild(Node* child, int zOrder, int tag) {
    // Set before the child is added, so its onEnter can already read the tag. A child that has a
    // parent keeps its old tag, as the add will be refused.
    if (child != nullptr && child->parent_ == nullptr) child->tag_ = tag;
    addChild(child, zOrder);
}

void Node::insertChild(Node* child, int zOrder) {
    child->zOrder_ = zOrder;
    child->orderOfArrival_ = nextOrderOfArrival();
    // Finds the first child with a greater z, so a newcomer goes after its equals: z 0 added to
    // -1, 0, 0, 5 lands at index 3, before the 5. Drawing relies on this order.
    const auto at = std::upper_bound(children_.begin(), children_.end(), zOrder,
                                     [](int z, const Node* node) { return z < node->zOrder_; });
    children_.insert(at, child);
}

void Node::reorderChild(Node* child, int zOrder) {
    const auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // The parent's reference stays as it is, since the child only changes place. Even with an
    // unchanged z the child moves behind its equals and gets a new rank.
    children_.erase(it);
    insertChild(child, zOrder);
    changedOnScreen();
}

void Node::removeChild(Node* child, bool cleanup) {
    const auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // Detached before onExit, so a node that removes itself again from onExit finds nothing to do.
    children_.erase(it);
    child->parent_ = nullptr;
    changedOnScreen();
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    // Comes last: this may be the final reference, and onExit and cleanup still need the child.
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    std::vector<Node*> removed;
    // The list is emptied first, so callbacks that add or remove children do not disturb the loops
    // below, which walk the local one.
    removed.swap(children_);
    if (!removed.empty()) changedOnScreen();
    // All links are cut before the first onExit. A child that tries to remove a sibling from there
    // finds it has no parent, so nothing is released twice.
    for (Node* child : removed) child->parent_ = nullptr;
    for (Node* child : removed) {
        if (child->running_) child->onExit();
        if (cleanup) child->cleanup();
        child->release();
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // The parent may hold the last reference, so a caller must not count on this node existing
    // afterwards.
    if (parent_ != nullptr) parent_->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    // Looks at direct children, lowest z first, so with duplicate tags the one drawn earliest is
    // found.
    for (Node* child : children_) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

// ---- Transforms ----

AffineTransform Node::nodeToParentTransform() const {
    // The cache holds until a geometry setter marks it stale. Code that changes one of the values
    // used below has to mark it too, or the node stays where it was.
    if (!transformDirty_) return localTransform_;
    const double radians = static_cast<double>(rotation_) * std::numbers::pi / 180.0;
    const auto cosine = static_cast<float>(std::cos(radians));
    const auto sine = static_cast<float>(std::sin(radians));
    const Vec2 anchorInPoints(anchor_.x * contentSize_.width, anchor_.y * contentSize_.height);
    // Clockwise in a y-up space: (x, y) -> (x cos + y sin, -x sin + y cos), after the scale.
    AffineTransform t;
    // Example: at 90 degrees and scale 1, a and d are 0, b is -1 and c is 1, so a point at (1, 0)
    // goes to (0, -1), a quarter turn clockwise.
    t.a = cosine * scaleX_;
    t.b = -sine * scaleX_;
    t.c = sine * scaleY_;
    t.d = cosine * scaleY_;
    // The anchor stays where the position puts it, or, for nodes that ignore the anchor for position,
    // where it lies in the unscaled content placed at the position.
    const Vec2 anchorTarget = ignoreAnchorForPosition_ ? position_ + anchorInPoints : position_;
    // Solves for the offset that brings the anchor to its target. With content 100 x 50, anchor
    // (0.5, 0.5), scale 2, no rotation and position (200, 100), the anchor lies at (50, 25) and
    // the offset is (100, 50). If the anchor is ignored for position, the target is (250, 125) and
    // the offset (150, 75).
    t.tx = anchorTarget.x - (t.a * anchorInPoints.x + t.c * anchorInPoints.y);
    t.ty = anchorTarget.y - (t.b * anchorInPoints.x + t.d * anchorInPoints.y);
    localTransform_ = t;
    transformDirty_ = false;
    return t;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    for (const Node* node = parent_; node != nullptr; node = node->parent_) {
        // Ancestors go on the left, nearest first, the same order in which visit combines them.
        // The product is not cached; each call walks up to the root.
        t = node->nodeToParentTransform().concat(t);
    }
    return t;
}

AffineTransform Node::worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const { return worldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToNodeSpaceAR(Vec2 worldPoint) const {
    const Vec2 anchorInPoints(anchor_.x * contentSize_.width, anchor_.y * contentSize_.height);
    // With content 100 x 50 and a centred anchor, the node point (60, 25) becomes (10, 0).
    return convertToNodeSpace(worldPoint) - anchorInPoints;
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const { return nodeToWorldTransform().apply(nodePoint); }

Rect Node::getBoundingBox() const {
    const AffineTransform t = nodeToParentTransform();
    // All four corners are needed, because after a rotation or a negative scale any of them can be
    // the outermost. Content of 100 x 50 turned by 90 degrees has bounds of 50 x 100. Children do
    // not count.
    const Vec2 corners[] = {t.apply({0, 0}), t.apply({contentSize_.width, 0}),
                            t.apply({0, contentSize_.height}),
                            t.apply({contentSize_.width, contentSize_.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// ---- Actions and timers ----

Action* Node::runAction(Action* action) {
    if (action == nullptr) {
        log("Node: runAction of a null action ignored on a %s", typeName());
        return nullptr;
    }
    // The last argument starts the action paused when the node is not running; onEnter resumes it.
    // The timers below do the same.
    actions().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { actions().removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) {
    // An action that belongs to another node is left alone.
    if (action != nullptr && action->getTarget() == this) actions().removeAction(action);
}

void Node::stopActionByTag(int tag) { actions().removeActionByTag(tag, this); }

std::size_t Node::getNumberOfRunningActions() const { return actions().numberOfRunningActionsInTarget(this); }

void Node::scheduleUpdate() { scheduler().scheduleUpdate(this, !running_); }

void Node::unscheduleUpdate() { scheduler().unscheduleUpdate(this); }

void Node::update(float) {}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    // The false makes the timer fire once; schedule passes true to repeat.
    scheduler().schedule(this, std::move(callback), delay, false, key, !running_);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    scheduler().schedule(this, std::move(callback), interval, true, key, !running_);
}

void Node::unschedule(const std::string& key) { scheduler().unschedule(this, key); }

void Node::unscheduleAllCallbacks() { scheduler().unscheduleAll(this); }

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    for (const RefPtr<Node>& child : snapshot(children_)) child->cleanup();
}

void Node::onEnter() {
    // Set before the children enter: a child added during this walk enters through addChild, and
    // the check below then keeps it from entering twice. The parent check skips a child that a
    // sibling has removed meanwhile.
    running_ = true;
    scheduler().resumeTarget(this);
    actions().resumeTarget(this);
    for (const RefPtr<Node>& child : snapshot(children_)) {
        if (child->parent_ == this && !child->running_) child->onEnter();
    }
}

void Node::onExit() {
    // The reverse of onEnter: the children leave while this node still counts as running, then its
    // own timers and actions pause.
    for (const RefPtr<Node>& child : snapshot(children_)) {
        if (child->parent_ == this && child->running_) child->onExit();
    }
    scheduler().pauseTarget(this);
    actions().pauseTarget(this);
    running_ = false;
}

// ---- Drawing ----

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform, float parentOpacity) {
    // Skips the whole subtree, whatever the children's own visibility.
    if (!visible_) return;
    const AffineTransform transform = parentTransform.concat(nodeToParentTransform());
    const float opacity = parentOpacity * (opacity_ / 255.0f);
    // The index carries on from the first loop to the second, which works because the list is
    // sorted. With children at z -1, 0 and 3, the first is drawn, then this node, then the other
    // two on top.
    std::size_t i = 0;
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i)
        children_[i]->visit(renderer, transform, opacity);
    draw(renderer, transform, opacity);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, transform, opacity);
}

void Node::draw(Renderer&, const AffineTransform&, float) {}

}  // namespace engine

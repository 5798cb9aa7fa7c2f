#pragma once
// The node tree: every visible thing (scene, layer, sprite, label, menu) is a Node.
//
// Ownership: a parent retains its children; removing a child releases it. `cleanup` (done by removal
// with clean-up, and by the director for a replaced scene) stops the actions and timers of a node and
// of its whole subtree. Actions and timers of a node that is not in the running scene wait until it
// enters (onEnter), and pause again when it leaves (onExit).
//
// Geometry: position is in the parent's space; it places the anchor point (a fraction of the content
// size), except for nodes that ignore the anchor for position (layers, scenes), whose position places
// their bottom-left corner. Scale and rotation (degrees, clockwise) act around the anchor point.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Action;
class Renderer;
class TouchClaimer;

class Node : public Ref {
public:
    static Node* create();
    virtual bool init();

    // Geometry.
    void setPosition(Vec2 position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    [[nodiscard]] Vec2 getPosition() const { return position_; }
    [[nodiscard]] float getPositionX() const { return position_.x; }
    [[nodiscard]] float getPositionY() const { return position_.y; }
    void setAnchorPoint(Vec2 anchor);
    [[nodiscard]] Vec2 getAnchorPoint() const { return anchor_; }
    virtual void setContentSize(Size size);
    [[nodiscard]] Size getContentSize() const { return contentSize_; }
    void setScale(float scale);
    void setScaleX(float scaleX);
    void setScaleY(float scaleY);
    [[nodiscard]] float getScale() const { return scaleX_; }
    [[nodiscard]] float getScaleX() const { return scaleX_; }
    [[nodiscard]] float getScaleY() const { return scaleY_; }
    void setRotation(float degreesClockwise);
    [[nodiscard]] float getRotation() const { return rotation_; }
    void setIgnoreAnchorPointForPosition(bool ignore);
    [[nodiscard]] bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition_; }

    // Appearance. Opacity 0..255 multiplies into the children.
    virtual void setVisible(bool visible);
    [[nodiscard]] bool isVisible() const { return visible_; }
    void setOpacity(std::uint8_t opacity);
    [[nodiscard]] std::uint8_t getOpacity() const { return opacity_; }
    // Own opacity times the parents', 0..1.
    [[nodiscard]] float getDisplayedOpacity() const;
    void setTag(int tag) { tag_ = tag; }
    [[nodiscard]] int getTag() const { return tag_; }
    [[nodiscard]] int getLocalZOrder() const { return zOrder_; }
    // Moves a child to another z-order; it goes after the children already at that z.
    void reorderChild(Node* child, int zOrder);

    // Children, kept sorted by z-order; equal z keeps insertion order.
    void addChild(Node* child);
    void addChild(Node* child, int zOrder);
    void addChild(Node* child, int zOrder, int tag);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    [[nodiscard]] Node* getChildByTag(int tag) const;
    [[nodiscard]] const std::vector<Node*>& getChildren() const { return children_; }
    [[nodiscard]] Node* getParent() const { return parent_; }

    // Transforms and conversions between world (the scene's design space) and this node.
    [[nodiscard]] AffineTransform nodeToParentTransform() const;
    [[nodiscard]] AffineTransform nodeToWorldTransform() const;
    [[nodiscard]] AffineTransform worldToNodeTransform() const;
    // Into this node's space, measured from its bottom-left corner.
    [[nodiscard]] Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    // Into this node's space, measured from its anchor point.
    [[nodiscard]] Vec2 convertToNodeSpaceAR(Vec2 worldPoint) const;
    [[nodiscard]] Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    // The content rectangle in the parent's space (axis-aligned bounds).
    [[nodiscard]] Rect getBoundingBox() const;

    // Actions (run by the director's action manager, retained while they run).
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    [[nodiscard]] std::size_t getNumberOfRunningActions() const;

    // Per-frame update and timers (the director's scheduler).
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    // Calls `callback` once, `delay` seconds from now; a second timer with the same key replaces it.
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    // Calls `callback` every `interval` seconds (every frame when 0) until unscheduled.
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();

    // Stops actions and timers of this node and its subtree.
    virtual void cleanup();
    virtual void onEnter();
    virtual void onExit();
    [[nodiscard]] bool isRunning() const { return running_; }

    // Drawing: visit draws this node and its children in z-order (negative z below the node itself).
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform, float parentOpacity);
    virtual void draw(Renderer& renderer, const AffineTransform& transform, float opacity);

    // Input routing: menus answer with themselves; layers report whether they take touches / the back key.
    virtual TouchClaimer* asTouchClaimer() { return nullptr; }

    // A short description for dumps and logs ("Sprite", "Label"...).
    [[nodiscard]] virtual const char* typeName() const { return "Node"; }

protected:
    Node();
    ~Node() override;
    // What this node shows changed: a running node that is not hidden (nor under a hidden parent) asks
    // the director for a new frame.
    void changedOnScreen() const;

private:
    template <class T, class Init>
    friend T* createAutoreleased(Init&& init);

    void insertChild(Node* child, int zOrder);
    void markTransformDirty() {
        transformDirty_ = true;
        changedOnScreen();
    }

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float rotation_ = 0;
    bool ignoreAnchorForPosition_ = false;
    bool visible_ = true;
    std::uint8_t opacity_ = 255;
    int tag_ = -1;
    int zOrder_ = 0;
    std::uint64_t orderOfArrival_ = 0;
    bool running_ = false;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    mutable AffineTransform localTransform_;
    mutable bool transformDirty_ = true;
};

}  // namespace engine

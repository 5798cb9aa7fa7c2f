#pragma once

#include "engine/base/Geometry.h"

namespace engine {

// One finger (or the mouse), in design pixels of the visible screen: origin bottom left.
struct Touch {
    int id = 0;
    Vec2 location;
    Vec2 previousLocation;
    Vec2 startLocation;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// Single-touch handlers that can claim a touch when it begins (menus). A claimed touch goes on to the
// claimer alone; layers below do not see it.
class TouchClaimer {
public:
    virtual bool claimTouch(const Touch& touch) = 0;
    virtual void claimedTouchMoved(const Touch& touch) = 0;
    virtual void claimedTouchEnded(const Touch& touch) = 0;
    virtual void claimedTouchCancelled(const Touch& touch) = 0;

protected:
    ~TouchClaimer() = default;
};

}  // namespace engine

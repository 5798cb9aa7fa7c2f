#pragma once
// The director owns the running scene, the view's resolution and the main loop.
//
// One `step(dt)` is one frame:
//   1. a scene change asked for in the previous frame takes effect (the old scene exits, is cleaned up
//      and released; the new one enters);
//   2. work posted from worker threads (MainQueue) runs: texture and HTTP completions, host events;
//   3. queued input (touches, the back key) goes to the running scene;
//   4. timers and per-frame updates run (Scheduler), then actions advance (ActionManager);
//   5. the scene is drawn when a renderer is attached: every frame, or only when something on screen
//      changed since the last drawn frame (DrawPolicy::WhenChanged);
//   6. the autorelease pool is drained.
// Tests and scripts drive it headless with a fixed dt; the windowed backend calls it at 60 fps, or less
// often when nothing is due (secondsUntilDue).

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Touch.h"

namespace engine {

class Node;
class Renderer;
class Scene;

class Director final {
public:
    static Director& shared();

    // View. Fixed width: the design width stays as given and the visible design height is
    // designWidth * frameHeight / frameWidth.
    void setFrameSize(Size pixels);
    [[nodiscard]] Size getFrameSize() const { return frameSize_; }
    void setDesignResolutionFixedWidth(Size design);
    [[nodiscard]] Size getDesignResolution() const { return designSize_; }
    // The visible part of the design space (640 by 640*H/W), origin at (0, 0).
    [[nodiscard]] Size getVisibleSize() const;
    [[nodiscard]] Vec2 getVisibleOrigin() const { return {}; }
    [[nodiscard]] Size getWinSize() const { return getVisibleSize(); }
    void setContentScaleFactor(float factor) { contentScale_ = factor; }
    [[nodiscard]] float getContentScaleFactor() const { return contentScale_; }
    // Frame pixels (origin top left, y down) to design pixels (origin bottom left, y up).
    [[nodiscard]] Vec2 frameToDesign(Vec2 framePixel) const;
    [[nodiscard]] Vec2 designToFrame(Vec2 designPoint) const;

    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    [[nodiscard]] double getAnimationInterval() const { return animationInterval_; }

    // Scenes.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    [[nodiscard]] Scene* getRunningScene() const { return running_.get(); }
    [[nodiscard]] Scene* getNextScene() const { return next_.get(); }

    // Pause: timers and actions stop, drawing goes on. Stopping the animation stops the whole loop:
    // `step` then does nothing until startAnimation.
    void pause();
    void resume();
    [[nodiscard]] bool isPaused() const { return paused_; }
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    [[nodiscard]] bool isAnimating() const { return animating_; }

    [[nodiscard]] Scheduler& getScheduler() { return scheduler_; }
    [[nodiscard]] ActionManager& getActionManager() { return actionManager_; }

    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    [[nodiscard]] Renderer* getRenderer() const { return renderer_; }

    // Drawing. EveryFrame (the default) draws in every step; WhenChanged only in steps after something
    // on screen changed: a node of the running scene moved, turned, was scaled, appeared or left, took
    // another z-order, opacity, visibility, frame, text or bar extent; the scene or the view changed.
    enum class DrawPolicy { EveryFrame, WhenChanged };
    void setDrawPolicy(DrawPolicy policy) { drawPolicy_ = policy; }
    [[nodiscard]] DrawPolicy getDrawPolicy() const { return drawPolicy_; }
    // Nodes call it when they change what is on screen.
    void markNeedsRedraw() { needsRedraw_ = true; }
    [[nodiscard]] bool needsRedraw() const { return needsRedraw_; }
    // Draws the running scene with `renderer` now (nothing without a running scene). A target that is
    // not drawn every frame uses it when it needs the picture, e.g. for a screenshot.
    void drawFrame(Renderer& renderer);
    // The frame count at the last drawing, and the frames drawn since the last reset.
    [[nodiscard]] std::optional<std::uint64_t> getLastDrawnFrame() const { return lastDrawnFrame_; }
    [[nodiscard]] std::uint64_t getDrawnFrames() const { return drawnFrames_; }
    // How long a caller may wait before the next step has anything to do: 0 while a per-frame update,
    // a running action, posted work, queued input or a scene change is pending; the time left on the
    // nearest timer otherwise; infinity when nothing is due (stopped, paused or still).
    [[nodiscard]] double secondsUntilDue() const;

    // Input, queued for the next step. Points are design pixels of the visible screen. Touches queued
    // one after another with the same phase (and different ids) make one event, delivered together.
    void queueTouch(TouchPhase phase, int id, Vec2 designPoint);
    void queueBackKey();

    void step(double dt);
    [[nodiscard]] std::uint64_t getFrameCount() const { return frames_; }
    [[nodiscard]] double getTotalTime() const { return totalTime_; }

    // Ends the run: exits and releases the scenes, stops every action and timer, drops queued input and
    // tracked touches, drains the pool, and puts the view, the frame interval, pause and animation back
    // to their defaults with no renderer. Also used by tests to start from a clean director.
    void reset();

private:
    Director() = default;
    void applySceneChange();
    void dispatchInput();
    void dispatchTouches(TouchPhase phase, const std::vector<Touch>& touches);
    void dispatchBackKey();
    void restoreDefaults();

    // What the director remembers of a finger between events.
    struct TrackedTouch {
        Touch touch;
        RefPtr<Node> claimer;  // the node that claimed it, kept until the touch ends
    };

    struct InputEvent {
        bool backKey;
        TouchPhase phase;
        int id;
        Vec2 point;
    };

    Size frameSize_{640, 960};
    Size designSize_{640, 960};
    float contentScale_ = 1;
    double animationInterval_ = 1.0 / 60;
    RefPtr<Scene> running_;
    RefPtr<Scene> next_;
    bool paused_ = false;
    bool animating_ = true;
    Scheduler scheduler_;
    ActionManager actionManager_;
    Renderer* renderer_ = nullptr;
    DrawPolicy drawPolicy_ = DrawPolicy::EveryFrame;
    bool needsRedraw_ = true;
    std::optional<std::uint64_t> lastDrawnFrame_;
    std::uint64_t drawnFrames_ = 0;
    std::vector<InputEvent> input_;
    std::map<int, TrackedTouch> touches_;
    std::uint64_t frames_ = 0;
    double totalTime_ = 0;
};

}  // namespace engine

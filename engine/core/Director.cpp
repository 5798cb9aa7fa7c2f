/*
 * Scene changes and input are stored when requested and acted on inside step, so replaceScene does
 * not swap the running scene under a handler. Each batch of touches goes first to the claimers,
 * which keep a finger until it lifts or is cancelled, and what they leave goes to the layers.
 * Handlers may change the tree or queue more work, so events are swapped out and targets collected
 * with owning references before delivery. Changes to the view or scene just set the redraw flag,
 * which drawFrame clears.
 */
#include "engine/core/Director.h"

#include <algorithm>
#include <limits>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// What one event reaches, collected before anything is delivered, so that handlers that change the
// tree do not change who gets this event. Topmost (last drawn) first.
struct InputTargets {
    std::vector<RefPtr<Node>> claimers;
    std::vector<RefPtr<Layer>> layers;
};

// Walks in draw order: children below zero, the node, then the others. Claimers count only when they
// and all their ancestors are visible: a hidden menu takes no touch.
void collectInputTargets(Node* node, bool ancestorsVisible, InputTargets& targets) {
    const bool visible = ancestorsVisible && node->isVisible();
    const auto& children = node->getChildren();
    std::size_t i = 0;
    // Stopping at the first child that is not below zero relies on the children being sorted by
    // z-order.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        collectInputTargets(children[i], visible, targets);
    }
    if (visible && node->asTouchClaimer() != nullptr) targets.claimers.emplace_back(node);
    // Layers are gathered even when hidden; visibility limits claimers alone.
    if (auto* layer = dynamic_cast<Layer*>(node)) targets.layers.emplace_back(layer);
    for (; i < children.size(); ++i) collectInputTargets(children[i], visible, targets);
}

InputTargets inputTargets(Scene* scene) {
    InputTargets targets;
    if (scene != nullptr) collectInputTargets(scene, true, targets);
    std::reverse(targets.claimers.begin(), targets.claimers.end());
    std::reverse(targets.layers.begin(), targets.layers.end());
    return targets;
}

void drainAutoreleasePool() {
    // Releasing objects can autorelease others (a destructor handing something on); those go too.
    auto& pool = AutoreleasePool::shared();
    // Capped at 16 rounds, so destructors that keep autoreleasing cannot hang the frame; what
    // remains waits for a later drain.
    for (int round = 0; round < 16 && pool.size() > 0; ++round) pool.drain();
}

}  // namespace

Director& Director::shared() {
    // Never destroyed: nodes released late in the exit sequence still reach the scheduler.
    union Holder {
        // A union member is not destroyed automatically, and the empty ~Holder leaves it alone, so
        // the director's destructor never runs.
        Director director;
        Holder() : director() {}
        ~Holder() {}
    };
    static Holder holder;
    return holder.director;
}

// ---- View ----

void Director::setFrameSize(Size pixels) {
    // Written as a negated test so that NaN is refused too; both sizes serve as divisors in the
    // conversions below.
    if (!(pixels.width > 0 && pixels.height > 0)) {
        log("Director: frame size %f x %f ignored", static_cast<double>(pixels.width),
            static_cast<double>(pixels.height));
        return;
    }
    if (pixels == frameSize_) return;
    frameSize_ = pixels;
    markNeedsRedraw();
}

void Director::setDesignResolutionFixedWidth(Size design) {
    if (!(design.width > 0 && design.height > 0)) {
        log("Director: design resolution %f x %f ignored", static_cast<double>(design.width),
            static_cast<double>(design.height));
        return;
    }
    if (design == designSize_) return;
    designSize_ = design;
    markNeedsRedraw();
}

Size Director::getVisibleSize() const {
    // A 1280 by 2400 frame with a design 640 wide shows 640 * 2400 / 1280 = 1200 design pixels of
    // height.
    return {designSize_.width, designSize_.width * frameSize_.height / frameSize_.width};
}

Vec2 Director::frameToDesign(Vec2 framePixel) const {
    const float scale = designSize_.width / frameSize_.width;
    // With a 1280 by 2400 frame and a design width of 640 the scale is 0.5, so frame pixel (640,
    // 600) becomes (320, 1200 - 300) = (320, 900).
    return {framePixel.x * scale, getVisibleSize().height - framePixel.y * scale};
}

Vec2 Director::designToFrame(Vec2 designPoint) const {
    const float scale = frameSize_.width / designSize_.width;
    return {designPoint.x * scale, (getVisibleSize().height - designPoint.y) * scale};
}

// ---- Scenes ----

void Director::runWithScene(Scene* scene) {
    if (running_ || next_) {
        log("Director: runWithScene while a scene runs; replacing it");
    }
    replaceScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (scene == nullptr) {
        log("Director: replaceScene with a null scene ignored");
        return;
    }
    // Owned here so that an autoreleased scene survives until the next step; a second request
    // before then replaces the first.
    next_ = scene;
}

void Director::applySceneChange() {
    if (!next_) return;
    // Taken out of next_ first, so a scene requested from onExit or onEnter below is kept for the
    // following frame.
    RefPtr<Scene> incoming = std::move(next_);
    next_ = nullptr;
    // Asking for the scene already running does not restart it.
    if (incoming == running_) return;
    RefPtr<Scene> outgoing = std::move(running_);
    running_ = incoming;
    markNeedsRedraw();
    if (outgoing) {
        outgoing->onExit();
        outgoing->cleanup();
    }
    running_->onEnter();
    // `outgoing` lets go of the old scene here, after the new one has entered.
}

void Director::pause() { paused_ = true; }

void Director::resume() { paused_ = false; }

// ---- Input ----

void Director::queueTouch(TouchPhase phase, int id, Vec2 designPoint) {
    input_.push_back(InputEvent{false, phase, id, designPoint});
}

void Director::queueBackKey() { input_.push_back(InputEvent{true, TouchPhase::Began, 0, {}}); }

void Director::dispatchInput() {
    std::vector<InputEvent> events;
    events.swap(input_);
    std::size_t i = 0;
    while (i < events.size()) {
        if (events[i].backKey) {
            dispatchBackKey();
            ++i;
            continue;
        }
        const TouchPhase phase = events[i].phase;
        std::vector<Touch> touches;
        // Began 1, Began 2, Moved 1, Moved 1 gives three batches: both starts together, then each
        // move alone.
        for (; i < events.size() && !events[i].backKey && events[i].phase == phase; ++i) {
            const InputEvent& event = events[i];
            const bool repeatedId = std::any_of(touches.begin(), touches.end(),
                                                [&](const Touch& touch) { return touch.id == event.id; });
            // Leaves i on the repeated event, so it opens the next batch; the first event of a
            // batch is never a repeat, so the outer loop still advances.
            if (repeatedId) break;
            auto tracked = touches_.find(event.id);
            if (phase == TouchPhase::Began || tracked == touches_.end()) {
                // A finger that goes down again (or a move with no known start) starts afresh.
                TrackedTouch fresh;
                fresh.touch = Touch{event.id, event.point, event.point, event.point};
                // Replacing the whole entry also drops a claimer left over from an earlier touch
                // with this id.
                tracked = touches_.insert_or_assign(event.id, std::move(fresh)).first;
            } else {
                Touch& touch = tracked->second.touch;
                touch.previousLocation = touch.location;
                touch.location = event.point;
            }
            touches.push_back(tracked->second.touch);
        }
        dispatchTouches(phase, touches);
    }
}

void Director::dispatchTouches(TouchPhase phase, const std::vector<Touch>& touches) {
    const InputTargets targets = inputTargets(running_.get());
    std::vector<Touch> unclaimed;
    for (const Touch& touch : touches) {
        // dispatchInput has entered each id of the batch, and a batch holds an id once, so the
        // erase below affects no other touch here.
        const auto tracked = touches_.find(touch.id);
        if (phase == TouchPhase::Began) {
            for (const RefPtr<Node>& node : targets.claimers) {
                // An earlier claimTouch may have taken this node out of the scene.
                if (!node->isRunning()) continue;
                if (node->asTouchClaimer()->claimTouch(touch)) {
                    tracked->second.claimer = node;
                    break;
                }
            }
            if (!tracked->second.claimer) unclaimed.push_back(touch);
            continue;
        }
        // Copied because the erase below destroys the tracked entry, and the node must live
        // through its last call.
        const RefPtr<Node> claimer = tracked->second.claimer;
        const bool ending = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
        if (ending) touches_.erase(tracked);
        if (!claimer) {
            unclaimed.push_back(touch);
            continue;
        }
        // A claimer that has left the scene since keeps the touch to itself but hears nothing more.
        TouchClaimer* handler = claimer->isRunning() ? claimer->asTouchClaimer() : nullptr;
        if (handler == nullptr) continue;
        if (phase == TouchPhase::Moved) handler->claimedTouchMoved(touch);
        if (phase == TouchPhase::Ended) handler->claimedTouchEnded(touch);
        if (phase == TouchPhase::Cancelled) handler->claimedTouchCancelled(touch);
    }
    if (unclaimed.empty()) return;
    // Each layer that is still running and touch-enabled at its turn gets the same touches; none
    // of them consumes a touch.
    for (const RefPtr<Layer>& layer : targets.layers) {
        if (!layer->isRunning() || !layer->isTouchEnabled()) continue;
        switch (phase) {
            case TouchPhase::Began:
                layer->onTouchesBegan(unclaimed);
                break;
            case TouchPhase::Moved:
                layer->onTouchesMoved(unclaimed);
                break;
            case TouchPhase::Ended:
                layer->onTouchesEnded(unclaimed);
                break;
            case TouchPhase::Cancelled:
                layer->onTouchesCancelled(unclaimed);
                break;
        }
    }
}

void Director::dispatchBackKey() {
    const InputTargets targets = inputTargets(running_.get());
    for (const RefPtr<Layer>& layer : targets.layers) {
        // The key is not consumed: each eligible layer receives it, topmost first.
        if (layer->isRunning() && layer->isKeypadEnabled()) layer->onBackKey();
    }
}

// ---- The frame ----

void Director::step(double dt) {
    if (!animating_) return;
    ++frames_;
    totalTime_ += dt;
    scheduler_.beginFrame();
    actionManager_.beginFrame();
    // Comes before posted work and input, so both meet the new scene; touches queued by posted
    // tasks are still delivered in this step.
    applySceneChange();
    MainQueue::drain();
    dispatchInput();
    // Scene changes, posted work, input and drawing carry on while paused, so a touch handler can
    // resume the game.
    if (!paused_) {
        scheduler_.update(dt);
        actionManager_.update(dt);
    }
    if (renderer_ != nullptr && running_ && (drawPolicy_ == DrawPolicy::EveryFrame || needsRedraw_)) {
        drawFrame(*renderer_);
    }
    drainAutoreleasePool();
}

void Director::drawFrame(Renderer& renderer) {
    if (!running_) return;
    // Cleared first: a change made while drawing still asks for the next frame.
    needsRedraw_ = false;
    renderer.renderFrame(*running_);
    lastDrawnFrame_ = frames_;
    ++drawnFrames_;
}

double Director::secondsUntilDue() const {
    if (!animating_) return std::numeric_limits<double>::infinity();
    // Checked before the pause, since step handles all three even when paused.
    if (next_ || !input_.empty() || !MainQueue::empty()) return 0;
    if (paused_) return std::numeric_limits<double>::infinity();
    if (actionManager_.hasRunningActions()) return 0;
    return scheduler_.secondsUntilDue();
}

void Director::reset() {
    input_.clear();
    touches_.clear();
    next_ = nullptr;
    RefPtr<Scene> outgoing = std::move(running_);
    running_ = nullptr;
    if (outgoing) {
        // The exit handlers find no running scene: getRunningScene already returns null.
        outgoing->onExit();
        outgoing->cleanup();
    }
    // Also what runs on nodes outside the scene, and whatever the exit handlers started on the way out.
    actionManager_.removeAll();
    scheduler_.removeAll();
    // Lets go of the scene before the drain, so that what its destruction autoreleases is drained
    // too.
    outgoing = nullptr;
    // An exit handler or destructor may have asked for another scene in the meantime.
    next_ = nullptr;
    drainAutoreleasePool();
    // Comes last, so that view or pause settings changed by exit handlers or destructors are
    // overwritten as well.
    restoreDefaults();
}

void Director::restoreDefaults() {
    frameSize_ = {640, 960};
    designSize_ = {640, 960};
    contentScale_ = 1;
    animationInterval_ = 1.0 / 60;
    paused_ = false;
    animating_ = true;
    scheduler_.resumeAll();
    renderer_ = nullptr;
    drawPolicy_ = DrawPolicy::EveryFrame;
    needsRedraw_ = true;
    lastDrawnFrame_.reset();
    drawnFrames_ = 0;
    frames_ = 0;
    totalTime_ = 0;
}

}  // namespace engine

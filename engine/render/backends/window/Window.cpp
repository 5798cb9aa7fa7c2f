/*
 * Shows an offscreen frame in an SDL window and turns SDL events into touches and back keys for
 * the director. Events also set quit_, repaint_ and the activity state; present later copies the
 * frame if the render count has moved or repaint_ is set. The same letterbox calculation places
 * the picture and maps clicks back, so a click reaches the frame pixel shown under it.
 */
#include "engine/render/backends/window/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "engine/core/Director.h"

namespace engine {
namespace {

// A DRM render node is what a GPU driver offers; without one OpenGL would run on the processor.
bool hasRenderNode() {
    // With an error_code a missing /dev/dri yields an empty iteration instead of an exception, and
    // the answer is false.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        if (entry.path().filename().string().starts_with("renderD")) return true;
    }
    return false;
}

// Posted work wakes a window that sleeps in waitForEvents.
void wakeWindow() {
    // The event carries nothing and handle ignores it; its arrival alone ends the wait.
    // SDL_PushEvent may be called from any thread, so work posted by a worker wakes the window
    // too.
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    SDL_PushEvent(&event);
}

}  // namespace

std::unique_ptr<Window> Window::open(Size frame, const std::string& title) {
    // Normal priority: SDL_FRAMEBUFFER_ACCELERATION in the environment still decides.
    if (!hasRenderNode()) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("WINDOW: no video: %s", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<FrameSurface> surface = FrameSurface::create(frame);
    if (!surface) {
        // Each failure after SDL_InitSubSystem gives its reference back; on success the destructor
        // of Window does.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    const Size size = surface->getFrameSize();
    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         static_cast<int>(size.width), static_cast<int>(size.height), SDL_WINDOW_RESIZABLE);
    if (window == nullptr) {
        log("WINDOW: cannot open a window: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // The frame is opaque; presenting copies it instead of blending it onto the window.
    SDL_SetSurfaceBlendMode(surface->surface(), SDL_BLENDMODE_NONE);
    return std::make_unique<Window>(Key{}, window, std::move(surface));
}

Window::Window(Key, SDL_Window* window, std::unique_ptr<FrameSurface> frame)
    : window_(window), frame_(std::move(frame)) {
    MainQueue::setWakeUp(wakeWindow);
}

Window::~Window() {
    // Taken off first, so later posts push no events into a video subsystem that is closing.
    MainQueue::setWakeUp(nullptr);
    frame_.reset();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::uint32_t Window::windowId() const { return SDL_GetWindowID(window_); }

Window::Letterbox Window::letterbox(Size frame, Size window) {
    // An empty size, as a window may report, gives offset 0 and scale 1, so toDesign does not
    // divide by zero.
    if (frame.width <= 0 || frame.height <= 0 || window.width <= 0 || window.height <= 0) return {};
    // The tighter side decides: a frame of 800x600 in a window of 1600x900 gets min(2, 1.5) = 1.5,
    // covers 1200x900 and starts at x 200, y 0.
    const float scale = std::min(window.width / frame.width, window.height / frame.height);
    return {(window.width - frame.width * scale) / 2, (window.height - frame.height * scale) / 2, scale};
}

Vec2 Window::toDesign(int windowX, int windowY) const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    const Letterbox box =
        letterbox(getFrameSize(), Size(static_cast<float>(width), static_cast<float>(height)));
    // Undoes the letterbox: in that 1600x900 window a click at (800, 450) is frame pixel (400,
    // 300). A click on a bar falls outside the frame and is not clamped here.
    const Vec2 framePixel((static_cast<float>(windowX) - box.x) / box.scale,
                          (static_cast<float>(windowY) - box.y) / box.scale);
    return Director::shared().frameToDesign(framePixel);
}

bool Window::pollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) handle(event);
    return !quit_;
}

bool Window::waitForEvents(double seconds) {
    if (quit_) return false;
    // SDL takes -1 as waiting forever, so negative times become 0; the upper bound of 1e6 ms,
    // nearly 17 minutes, keeps the value within an int.
    const double milliseconds = std::clamp(seconds * 1000.0, 0.0, 1e6);
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(std::lround(milliseconds))) != 0) handle(event);
    return pollEvents();
}

void Window::handle(const SDL_Event& event) {
    Director& director = Director::shared();
    switch (event.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.windowID != windowId()) break;
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    quit_ = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    setActivity(false, shown_);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    setActivity(true, shown_);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    setActivity(focused_, false);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    repaint_ = true;
                    setActivity(focused_, true);
                    break;
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    repaint_ = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
            // A held key repeats its event; only the first press counts as a back key.
            if (event.key.repeat != 0) break;
            if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_BACKSPACE ||
                event.key.keysym.sym == SDLK_AC_BACK) {
                director.queueBackKey();
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button != SDL_BUTTON_LEFT || touching_ || !active_) break;
            touching_ = true;
            lastTouch_ = toDesign(event.button.x, event.button.y);
            director.queueTouch(TouchPhase::Began, 0, lastTouch_);
            break;
        case SDL_MOUSEMOTION:
            if (!touching_) break;
            lastTouch_ = toDesign(event.motion.x, event.motion.y);
            director.queueTouch(TouchPhase::Moved, 0, lastTouch_);
            break;
        case SDL_MOUSEBUTTONUP:
            // After a cancelled touch touching_ is already false, so releasing the button later
            // sends no Ended behind the Cancelled.
            if (event.button.button != SDL_BUTTON_LEFT || !touching_) break;
            touching_ = false;
            lastTouch_ = toDesign(event.button.x, event.button.y);
            director.queueTouch(TouchPhase::Ended, 0, lastTouch_);
            break;
        default:
            break;
    }
}

void Window::setActivity(bool focused, bool shown) {
    focused_ = focused;
    shown_ = shown;
    const bool active = focused && shown;
    // Losing focus and being minimised often come together; only the first changes active_, so the
    // callback hears it once. Coming back needs both focus and a shown window.
    if (active == active_) return;
    active_ = active;
    // The release may never reach this window, so the touch ends here at its last known place,
    // queued before the callback runs.
    if (!active && touching_) {
        touching_ = false;
        Director::shared().queueTouch(TouchPhase::Cancelled, 0, lastTouch_);
    }
    if (activityCallback_) activityCallback_(active);
}

void Window::present() {
    const std::uint64_t rendered = frame_->renderer().renderedFrames();
    if (rendered == shownRender_ && !repaint_) return;
    // Fetched for each copy, because SDL invalidates the surface when the window is resized. If
    // there is none, repaint_ and shownRender_ stay as they were and the next present tries again.
    SDL_Surface* screen = SDL_GetWindowSurface(window_);
    if (screen == nullptr) return;
    const Letterbox box =
        letterbox(getFrameSize(), Size(static_cast<float>(screen->w), static_cast<float>(screen->h)));
    const Size frame = getFrameSize();
    SDL_Rect target{static_cast<int>(std::lround(box.x)), static_cast<int>(std::lround(box.y)),
                    static_cast<int>(std::lround(frame.width * box.scale)),
                    static_cast<int>(std::lround(frame.height * box.scale))};
    // At scale 1 with the window filled exactly there are no bars to paint, and a plain copy is
    // enough.
    if (target.w == screen->w && target.h == screen->h && box.scale == 1.0f) {
        SDL_BlitSurface(frame_->surface(), nullptr, screen, &target);
    } else {
        // The whole window is blackened first, since the bars may still hold parts of the picture
        // from before a resize.
        SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
        SDL_BlitScaled(frame_->surface(), nullptr, screen, &target);
    }
    SDL_UpdateWindowSurface(window_);
    shownRender_ = rendered;
    repaint_ = false;
    ++presentedFrames_;
}

}  // namespace engine

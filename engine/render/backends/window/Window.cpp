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
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        if (entry.path().filename().string().starts_with("renderD")) return true;
    }
    return false;
}

// Posted work wakes a window that sleeps in waitForEvents.
void wakeWindow() {
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    SDL_PushEvent(&event);
}

// The left stick counts as the d-pad: pushed past the first mark it presses, back inside the second it
// lets go, so a stick resting near the mark does not chatter.
constexpr int kStickPress = 16000;
constexpr int kStickRelease = 8000;

int stickDirection(int value, int before) {
    if (value > kStickPress) return 1;
    if (value < -kStickPress) return -1;
    if (value > -kStickRelease && value < kStickRelease) return 0;
    return before;
}

void queuePad(const char* button, KeyPhase phase) {
    Director::shared().queueKey(KeyEvent{KeyDevice::Pad, button, phase});
}

}  // namespace

struct Window::Pad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID instance = -1;
    int stickX = 0;  // -1 left, 1 right
    int stickY = 0;  // -1 up, 1 down
};

std::optional<Size> Window::usableDisplayArea() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::nullopt;
    SDL_Rect area{};
    const bool known = SDL_GetDisplayUsableBounds(0, &area) == 0 && area.w > 0 && area.h > 0;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (!known) return std::nullopt;
    return Size(static_cast<float>(area.w), static_cast<float>(area.h));
}

std::unique_ptr<Window> Window::open(const Shape& shape, const std::string& title) {
    // Normal priority: SDL_FRAMEBUFFER_ACCELERATION in the environment still decides.
    if (!hasRenderNode()) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The click that brings the window back is the game's too.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("WINDOW: no video: %s", SDL_GetError());
        return nullptr;
    }
    SDL_Window* window = SDL_CreateWindow(
        title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, static_cast<int>(shape.window.width),
        static_cast<int>(shape.window.height), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) {
        log("WINDOW: cannot open a window: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    Size frame = shape.window;
    if (shape.frame) {
        frame = *shape.frame;
    } else {
        int width = 0;
        int height = 0;
        SDL_GetWindowSizeInPixels(window, &width, &height);
        if (width > 0 && height > 0) frame = Size(static_cast<float>(width), static_cast<float>(height));
    }
    std::unique_ptr<FrameSurface> surface = FrameSurface::create(frame);
    if (!surface) {
        SDL_DestroyWindow(window);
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
    // Pads already plugged in are announced as added by the first events.
    padsReady_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!padsReady_) log("WINDOW: no gamepads: %s", SDL_GetError());
}

Window::~Window() {
    MainQueue::setWakeUp(nullptr);
    for (const Pad& pad : pads_) SDL_GameControllerClose(pad.controller);
    pads_.clear();
    if (padsReady_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    frame_.reset();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::size_t Window::padCount() const { return pads_.size(); }

Size Window::windowSize() const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

std::uint32_t Window::windowId() const { return SDL_GetWindowID(window_); }

Window::Letterbox Window::letterbox(Size frame, Size window) {
    if (frame.width <= 0 || frame.height <= 0 || window.width <= 0 || window.height <= 0) return {};
    const float scale = std::min(window.width / frame.width, window.height / frame.height);
    return {(window.width - frame.width * scale) / 2, (window.height - frame.height * scale) / 2, scale};
}

Vec2 Window::toDesign(int windowX, int windowY) const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    const Letterbox box =
        letterbox(getFrameSize(), Size(static_cast<float>(width), static_cast<float>(height)));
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
    const double milliseconds = std::clamp(seconds * 1000.0, 0.0, 1e6);
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(std::lround(milliseconds))) != 0) handle(event);
    return pollEvents();
}

void Window::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.windowID == windowId()) handleWindowEvent(event);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (inputEnabled_) handleKey(event);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONUP:
            if (inputEnabled_) handleMouse(event);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            openPad(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            closePad(event.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            if (inputEnabled_) handlePad(event);
            break;
        default:
            break;
    }
}

void Window::handleWindowEvent(const SDL_Event& event) {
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
}

void Window::handleKey(const SDL_Event& event) {
    const char* name = SDL_GetKeyName(event.key.keysym.sym);
    if (name == nullptr || *name == '\0') return;
    KeyPhase phase = KeyPhase::Up;
    if (event.type == SDL_KEYDOWN) phase = event.key.repeat != 0 ? KeyPhase::Repeat : KeyPhase::Down;
    Director::shared().queueKey(KeyEvent{KeyDevice::Keyboard, name, phase});
}

void Window::handleMouse(const SDL_Event& event) {
    Director& director = Director::shared();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button != SDL_BUTTON_LEFT || touching_ || !shown_) break;
            // A click on the window while another had the focus gives it back: the focus event may come
            // after it, and the click is the game's as well.
            if (!focused_) setActivity(true, shown_);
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
            if (event.button.button != SDL_BUTTON_LEFT || !touching_) break;
            touching_ = false;
            lastTouch_ = toDesign(event.button.x, event.button.y);
            director.queueTouch(TouchPhase::Ended, 0, lastTouch_);
            break;
        default:
            break;
    }
}

void Window::openPad(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        log("WINDOW: cannot open gamepad %d: %s", deviceIndex, SDL_GetError());
        return;
    }
    const SDL_JoystickID instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    for (const Pad& pad : pads_) {
        if (pad.instance == instance) {
            // Announced twice (plugged in as the subsystem started): already open.
            SDL_GameControllerClose(controller);
            return;
        }
    }
    pads_.push_back(Pad{controller, instance, 0, 0});
    log("WINDOW: gamepad '%s' plugged in", SDL_GameControllerName(controller));
}

void Window::closePad(std::int32_t instance) {
    const auto pad =
        std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.instance == instance; });
    if (pad == pads_.end()) return;
    // SDL lets go of the buttons itself; the stick's d-pad is ours to let go.
    if (pad->stickX != 0) queuePad(pad->stickX < 0 ? "dpleft" : "dpright", KeyPhase::Up);
    if (pad->stickY != 0) queuePad(pad->stickY < 0 ? "dpup" : "dpdown", KeyPhase::Up);
    SDL_GameControllerClose(pad->controller);
    pads_.erase(pad);
    log("WINDOW: gamepad unplugged");
}

void Window::handlePad(const SDL_Event& event) {
    if (event.type != SDL_CONTROLLERAXISMOTION) {
        const auto button = static_cast<SDL_GameControllerButton>(event.cbutton.button);
        const char* name = SDL_GameControllerGetStringForButton(button);
        if (name != nullptr)
            queuePad(name, event.type == SDL_CONTROLLERBUTTONDOWN ? KeyPhase::Down : KeyPhase::Up);
        return;
    }
    const auto pad = std::find_if(pads_.begin(), pads_.end(),
                                  [&](const Pad& p) { return p.instance == event.caxis.which; });
    if (pad == pads_.end()) return;
    const bool alongX = event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX;
    if (!alongX && event.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) return;
    int& held = alongX ? pad->stickX : pad->stickY;
    const int now = stickDirection(event.caxis.value, held);
    if (now == held) return;
    const char* less = alongX ? "dpleft" : "dpup";
    const char* more = alongX ? "dpright" : "dpdown";
    if (held != 0) queuePad(held < 0 ? less : more, KeyPhase::Up);
    if (now != 0) queuePad(now < 0 ? less : more, KeyPhase::Down);
    held = now;
}

void Window::setActivity(bool focused, bool shown) {
    focused_ = focused;
    shown_ = shown;
    const bool active = focused && shown;
    if (active == active_) return;
    active_ = active;
    if (!active && touching_) {
        touching_ = false;
        Director::shared().queueTouch(TouchPhase::Cancelled, 0, lastTouch_);
    }
    if (activityCallback_ && inputEnabled_) activityCallback_(active);
}

void Window::present() {
    const std::uint64_t rendered = frame_->renderer().renderedFrames();
    if (rendered == shownRender_ && !repaint_) return;
    SDL_Surface* screen = SDL_GetWindowSurface(window_);
    if (screen == nullptr) return;
    const Letterbox box =
        letterbox(getFrameSize(), Size(static_cast<float>(screen->w), static_cast<float>(screen->h)));
    const Size frame = getFrameSize();
    SDL_Rect target{static_cast<int>(std::lround(box.x)), static_cast<int>(std::lround(box.y)),
                    static_cast<int>(std::lround(frame.width * box.scale)),
                    static_cast<int>(std::lround(frame.height * box.scale))};
    if (target.w == screen->w && target.h == screen->h && box.scale == 1.0f) {
        SDL_BlitSurface(frame_->surface(), nullptr, screen, &target);
    } else {
        SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
        SDL_BlitScaled(frame_->surface(), nullptr, screen, &target);
    }
    SDL_UpdateWindowSurface(window_);
    shownRender_ = rendered;
    repaint_ = false;
    ++presentedFrames_;
}

}  // namespace engine

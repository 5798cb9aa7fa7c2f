#pragma once
// The desktop backend: an SDL window showing the frame that the software renderer draws (the same
// pixels as headless), scaled to the window with black bars so that resizing keeps the layout.
//
// Presenting copies a frame to the screen only when the renderer drew a new one, or when the window
// needs its picture again (uncovered, resized, shown); a window at rest costs nothing. Without a GPU
// (no DRM render node) the window is shown through SDL's plain surface path: a software OpenGL would
// only add a copy, tens of megabytes and much of the idle processor time. Waiting for events
// (waitForEvents) sleeps until input, posted work (MainQueue wakes it) or the time given.
//
// Input: the left mouse button is a single touch (id 0); Escape, Backspace and the Android back key
// are the back key; closing the window ends the run. Losing focus or being minimised makes the window
// inactive, and getting both back active again; the activity callback hears each change once (the
// launcher maps it to the application going to the background and coming back). A touch in progress
// when the window becomes inactive is cancelled.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/FrameSurface.h"
#include "engine/render/backends/RenderTarget.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class Window final : public RenderTarget {
    struct Key {};

public:
    // Opens a resizable window of `frame` pixels. Null and one log line when there is no display.
    [[nodiscard]] static std::unique_ptr<Window> open(Size frame, const std::string& title);
    Window(Key, SDL_Window* window, std::unique_ptr<FrameSurface> frame);
    ~Window() override;

    [[nodiscard]] Renderer& renderer() override { return frame_->renderer(); }
    [[nodiscard]] Size getFrameSize() const override { return frame_->getFrameSize(); }
    [[nodiscard]] bool pollEvents() override;
    // Sleeps until an event arrives or `seconds` have passed, then takes in what happened; false once
    // the run should end.
    [[nodiscard]] bool waitForEvents(double seconds);
    void present() override;
    // Frames copied to the screen so far.
    [[nodiscard]] std::uint64_t presentedFrames() const { return presentedFrames_; }
    [[nodiscard]] bool saveScreenshot(const std::string& path) const override {
        return frame_->saveScreenshot(path);
    }
    [[nodiscard]] Color4B pixelAt(int x, int y) const override { return frame_->pixelAt(x, y); }

    // `active` false: focus lost or minimised; true: focused and shown again.
    void setActivityCallback(std::function<void(bool active)> callback) {
        activityCallback_ = std::move(callback);
    }
    [[nodiscard]] bool isActive() const { return active_; }
    void requestQuit() { quit_ = true; }

    // Where the frame lies in a window of `window` pixels: as large as fits, centred.
    struct Letterbox {
        float x = 0, y = 0, scale = 1;
    };
    [[nodiscard]] static Letterbox letterbox(Size frame, Size window);
    // The SDL window, for events and sizes made by tests.
    [[nodiscard]] SDL_Window* sdlWindow() const { return window_; }
    [[nodiscard]] std::uint32_t windowId() const;

private:
    void handle(const SDL_Event& event);
    void setActivity(bool focused, bool shown);
    // Window pixels to design space, through the letterbox and the director's view.
    [[nodiscard]] Vec2 toDesign(int windowX, int windowY) const;

    SDL_Window* window_ = nullptr;
    std::unique_ptr<FrameSurface> frame_;
    std::function<void(bool)> activityCallback_;
    bool quit_ = false;
    bool focused_ = true;
    bool shown_ = true;
    bool active_ = true;
    bool touching_ = false;
    Vec2 lastTouch_;
    bool repaint_ = true;
    std::uint64_t shownRender_ = 0;
    std::uint64_t presentedFrames_ = 0;
};

}  // namespace engine

#pragma once
// Where a run's frames go: the offscreen frame, or a desktop window of the size launcher/WindowFit.h
// chooses, the window's size remembered in the settings store when it chose its own.

#include <memory>
#include <variant>

#include "engine/render/backends/RenderTarget.h"
#include "engine/render/backends/window/Window.h"
#include "launcher/LaunchOptions.h"
#include "launcher/LaunchPlan.h"

namespace launcher {

struct Output {
    std::unique_ptr<engine::RenderTarget> offscreen;
    std::unique_ptr<engine::Window> window;
    [[nodiscard]] engine::RenderTarget* target() const {
        return window ? static_cast<engine::RenderTarget*>(window.get()) : offscreen.get();
    }
};

// The settings store must be open: a window that chooses its own size reads and writes it.
[[nodiscard]] std::variant<Output, StartupError> openOutput(const LaunchOptions& options);

// A window that chooses its own size: no frame size was asked for, and no script or replay needs one.
[[nodiscard]] bool windowChoosesItsSize(const LaunchOptions& options);
// Writes the window's size into the settings store, for the next launch.
void rememberWindow(const engine::Window& window);

}  // namespace launcher

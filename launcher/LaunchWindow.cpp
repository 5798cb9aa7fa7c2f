/*
 * Opens the one place a run's frames go: an offscreen target when headless, otherwise a desktop
 * window. openWindow sizes the window from the requested frame or, when windowChoosesItsSize
 * holds, from the size kept in the settings store; its null on failure becomes a StartupError in
 * openOutput. The size rememberWindow stores is what rememberedWindow reads on the next launch.
 */
#include "launcher/LaunchWindow.h"

#include "app/SettingsKeys.h"
#include "engine/base/Log.h"
#include "engine/render/backends/headless/HeadlessTarget.h"
#include "engine/services/SettingsStore.h"
#include "launcher/WindowFit.h"

namespace launcher {
namespace {

constexpr const char* kWindowTitle = "Glintmere";

std::optional<engine::Size> rememberedWindow() {
    engine::SettingsStore& store = engine::SettingsStore::shared();
    const int width = store.getInt(WINDOW_WIDTH_SETTING.key, WINDOW_WIDTH_SETTING.defaultValue);
    const int height = store.getInt(WINDOW_HEIGHT_SETTING.key, WINDOW_HEIGHT_SETTING.defaultValue);
    // A zero or negative side drops the whole pair, and chosenWindow then gets no remembered size.
    if (width <= 0 || height <= 0) return std::nullopt;
    return engine::Size(static_cast<float>(width), static_cast<float>(height));
}

std::unique_ptr<engine::Window> openWindow(const LaunchOptions& options) {
    const engine::Size frame(static_cast<float>(options.frameWidth), static_cast<float>(options.frameHeight));
    // Without a display no window opens anyway; the frame's own size then stands for the display.
    const engine::Size usable =
        engine::Window::usableDisplayArea().value_or(engine::Size(frame.width + 100, frame.height + 100));
    engine::Window::Shape shape{windowForFrame(frame, usable), frame};
    // No frame size is asked for here, so the caller must read the real one back through
    // getFrameSize.
    if (windowChoosesItsSize(options)) shape = {chosenWindow(rememberedWindow(), usable), std::nullopt};
    std::unique_ptr<engine::Window> window = engine::Window::open(shape, kWindowTitle);
    if (!window) return nullptr;
    const engine::Size points = window->windowSize();
    const engine::Size pixels = window->getFrameSize();
    engine::log("LAUNCHER: a window of %d x %d points showing a frame of %d x %d pixels",
                static_cast<int>(points.width), static_cast<int>(points.height),
                static_cast<int>(pixels.width), static_cast<int>(pixels.height));
    // Stored at once as well as at the end of the run, so a run cut short still leaves its opening
    // size.
    if (windowChoosesItsSize(options)) rememberWindow(*window);
    return window;
}

}  // namespace

bool windowChoosesItsSize(const LaunchOptions& options) {
    // A script shown in a window keeps the frame size of the options, 640x960 by default, even
    // without --size.
    return !options.headless && !options.sizeGiven && !options.scriptPath && !options.replayPath;
}

void rememberWindow(const engine::Window& window) {
    engine::SettingsStore& store = engine::SettingsStore::shared();
    const engine::Size size = window.windowSize();
    // Kept in whole points, fractions cut off: 800.5 is stored as 800.
    store.setInt(WINDOW_WIDTH_SETTING.key, static_cast<int>(size.width));
    store.setInt(WINDOW_HEIGHT_SETTING.key, static_cast<int>(size.height));
    (void)store.flush();
}

std::variant<Output, StartupError> openOutput(const LaunchOptions& options) {
    Output output;
    // On success exactly one of the output's two pointers is set.
    if (options.headless) {
        output.offscreen = engine::HeadlessTarget::create(
            engine::Size(static_cast<float>(options.frameWidth), static_cast<float>(options.frameHeight)));
        if (!output.offscreen) return StartupError{1, "cannot make the offscreen frame"};
        return output;
    }
    output.window = openWindow(options);
    if (!output.window) return StartupError{1, "cannot open a window (no display?); try --headless"};
    return output;
}

}  // namespace launcher

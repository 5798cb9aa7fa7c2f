#include "launcher/Launcher.h"

#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/GameApplication.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/render/backends/RenderTarget.h"
#include "engine/render/backends/headless/HeadlessTarget.h"
#include "engine/render/backends/window/Window.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HttpClient.h"
#include "engine/services/SettingsStore.h"
#include "engine/services/SoundEngine.h"
#include "launcher/LaunchOptions.h"
#include "launcher/Script.h"
#include "launcher/ScriptRunner.h"
#include "platform/AccountConfig.h"
#include "platform/HostBridge.h"
#include "platform/JvmHost.h"

namespace launcher {
namespace {

namespace fs = std::filesystem;

constexpr double kFrameSeconds = 1.0 / 60;
constexpr const char* kWindowTitle = "Glintmere";
// Far beyond any script a person or a tool writes; /dev/zero or an endless pipe stops here.
constexpr std::size_t kMaxScriptBytes = std::size_t{16} << 20;
// Long enough for any server that answers at all; one that never answers delays a script once.
constexpr std::chrono::milliseconds kScriptedNetworkPatience{3000};

struct StartupError {
    int status;
    std::string message;
};

fs::path executableDirectory() {
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error) return fs::current_path(error);
    return self.parent_path();
}

struct ScriptText {
    std::string text;
    // The script passed kMaxScriptBytes; `text` is what came before.
    bool tooLarge = false;
};

std::optional<ScriptText> readScriptText(const std::string& path) {
    // A directory opens, but is no script.
    const engine::BoundedRead read = path == "-" ? engine::readAtMost(STDIN_FILENO, kMaxScriptBytes)
                                                 : engine::readAtMost(path, kMaxScriptBytes);
    if (read.status == engine::BoundedRead::Status::CannotRead) return std::nullopt;
    return ScriptText{std::string(read.bytes.begin(), read.bytes.end()),
                      read.status == engine::BoundedRead::Status::TooLarge};
}

// Everything the run needs, checked before the game starts, so that a mistake stops it cleanly.
struct Plan {
    LaunchOptions options;
    std::string scriptName;
    std::vector<ScriptLine> script;
    fs::path assets;
    fs::path config;
    fs::path hostJar;
};

std::variant<Plan, StartupError> makePlan(const LaunchOptions& options) {
    Plan plan{options, {}, {}, {}, {}, {}};
    const fs::path here = executableDirectory();
    std::error_code error;

    if (options.scriptPath) {
        auto text = readScriptText(*options.scriptPath);
        if (!text) return StartupError{2, "--script: cannot read '" + *options.scriptPath + "'"};
        plan.scriptName = *options.scriptPath == "-" ? "standard input" : *options.scriptPath;
        if (text->tooLarge) {
            const auto line = std::count(text->text.begin(), text->text.end(), '\n') + 1;
            return StartupError{2, "script " + plan.scriptName + " line " + std::to_string(line) +
                                       ": the script is larger than 16 MiB"};
        }
        auto parsed = parseScript(text->text);
        if (auto* failure = std::get_if<ScriptError>(&parsed)) {
            return StartupError{2, "script " + plan.scriptName + " line " + std::to_string(failure->line) +
                                       ": " + failure->message};
        }
        plan.script = std::get<std::vector<ScriptLine>>(std::move(parsed));
    }

    plan.assets = options.assetsDir ? fs::path(*options.assetsDir) : here / "assets";
    if (options.assetsDir && !fs::is_directory(plan.assets, error)) {
        return StartupError{2, "--assets: '" + *options.assetsDir + "' is not a directory"};
    }

    plan.config = options.configPath ? fs::path(*options.configPath) : here / "glintmere.json";
    if (options.configPath && !fs::is_regular_file(plan.config, error)) {
        return StartupError{2, "--config: cannot read '" + *options.configPath + "'"};
    }

    if (options.dataDir) {
        fs::create_directories(*options.dataDir, error);
        if (!fs::is_directory(*options.dataDir, error)) {
            return StartupError{2, "--data-dir: cannot make the directory '" + *options.dataDir + "'"};
        }
    }

    plan.hostJar = here / JvmHost::kJarName;
    return plan;
}

void prepareServices(const Plan& plan) {
    engine::FileUtils& files = engine::FileUtils::shared();
    if (plan.options.dataDir) files.setWritablePath(fs::absolute(*plan.options.dataDir).string());
    if (!fs::is_directory(plan.assets)) engine::log("LAUNCHER: no assets in %s", plan.assets.c_str());
    files.addSearchPath(fs::absolute(plan.assets).string());

    if (!accountConfig().loadFile(plan.config.string())) {
        engine::log("LAUNCHER: configuration %s not loaded; using the defaults", plan.config.c_str());
    }
    // A relative bundle lies beside the configuration file, as the build tree's demo CA does.
    const std::string caBundle = accountConfig().getString("HTTP_CA_BUNDLE", "");
    if (!caBundle.empty()) {
        engine::HttpClient::shared().setCaBundlePath(
            fs::absolute(plan.config.parent_path() / caBundle).string());
    }
    // A store that cannot write its file says why itself, once.
    (void)engine::SettingsStore::shared().open(files.getWritablePath());
}

void startHost(const Plan& plan) {
    HostBridge::setBackend(nullptr);
    if (plan.options.host != HostMode::Jvm) return;
    JvmHostOptions host;
    host.classPath = {plan.hostJar.string()};
    host.writableDirectory = engine::FileUtils::shared().getWritablePath();
    host.adsMode = plan.options.ads == AdsMode::Simulate ? "simulate" : "none";
    host.openLinks = !plan.options.headless;
    if (!JvmHost::start(host)) engine::log("LAUNCHER: running without the Java host");
}

volatile std::sig_atomic_t interrupted = 0;

void onInterrupt(int) { interrupted = 1; }

using Clock = std::chrono::steady_clock;

// One frame of the run: host events due, the director's step, the picture shown. Headless runs that
// do not draw every frame draw only when a picture is asked for; it then shows the state of the last
// frame, exactly what drawing every frame would have left.
class Frames final : public FrameDriver {
public:
    // `window` is null headless; a windowed script keeps the pace of the frame interval.
    Frames(engine::RenderTarget& target, engine::Window* window, bool deterministic)
        : target_(target), window_(window), deterministic_(deterministic) {}

    bool advanceFrame() override {
        if (window_ != nullptr) {
            const auto due = lastFrame_ + std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double>(kFrameSeconds));
            if (Clock::now() < due) std::this_thread::sleep_until(due);
            lastFrame_ = Clock::now();
        }
        return advance(kFrameSeconds);
    }

    bool advance(double dt) {
        if (interrupted != 0 || !target_.pollEvents()) return false;
        engine::Director& director = engine::Director::shared();
        // Scripts run far faster than the wall clock; waiting for the picture decoder and for downloads
        // keeps the frame in which each picture or download completes the same on every run. A server
        // that does not answer within kScriptedNetworkPatience is no longer waited for.
        if (deterministic_) {
            engine::TextureCache::shared().waitForWorker();
            engine::HttpClient::shared().waitForTransfers(kScriptedNetworkPatience);
        }
        if (JvmHost::isRunning()) JvmHost::tick(director.getTotalTime());
        director.step(dt);
        target_.present();
        return !JvmHost::hostExitRequested();
    }

    void drawPendingFrame() override {
        engine::Director& director = engine::Director::shared();
        if (director.getLastDrawnFrame() != director.getFrameCount()) director.drawFrame(target_.renderer());
    }

    std::optional<std::string> saveScreenshot(const std::string& path) override {
        drawPendingFrame();
        if (!target_.saveScreenshot(path)) return std::string("cannot write the picture");
        return std::nullopt;
    }

private:
    engine::RenderTarget& target_;
    engine::Window* window_;
    bool deterministic_;
    Clock::time_point lastFrame_;
};

// A long stall (a debugger, a suspended laptop) is one slow frame, not a burst of catching up; a
// window at rest also sleeps at most this long, so game time keeps up with the wall clock.
constexpr double kLongestFrame = 0.25;

// A run without a script: frames at the pace of the wall clock until the window closes, the host asks
// to exit, or the process is interrupted. A window waits for events between frames: one frame
// interval while something runs every frame, until the next timer when only timers wait, and as long
// as it may when nothing is due.
void runFreely(Frames& frames, engine::Window* window) {
    const auto seconds = [](double s) {
        return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
    };
    auto last = Clock::now();
    while (true) {
        const auto now = Clock::now();
        const double dt = std::min(std::chrono::duration<double>(now - last).count(), kLongestFrame);
        last = now;
        if (!frames.advance(dt > 0 ? dt : kFrameSeconds)) return;
        std::this_thread::sleep_until(now + seconds(kFrameSeconds));
        if (window == nullptr) continue;
        const double idle = std::min(engine::Director::shared().secondsUntilDue(), kLongestFrame);
        const double left = std::chrono::duration<double>(now + seconds(idle) - Clock::now()).count();
        if (left > 0 && !window->waitForEvents(left)) return;
    }
}

void shutDown() {
    engine::Director::shared().reset();
    // Pictures still being decoded complete now, so that nothing they make outlives the run.
    engine::TextureCache::shared().waitForWorker();
    engine::MainQueue::drain();
    engine::AutoreleasePool::shared().drain();
    engine::HttpClient::shared().shutdown();
    if (JvmHost::isRunning()) JvmHost::shutdown();
    // Closed while the log still exists: changes that cannot be written are reported once, here, and
    // nothing is left for the store to do at exit.
    (void)engine::SettingsStore::shared().close();
}

}  // namespace

int runLauncher(int argc, char** argv) {
#if defined(__GLIBC__)
    // Pictures are large allocations that come and go (the texture cache lets them go and decodes
    // them again). A fixed threshold keeps each in its own mapping, returned to the system when freed;
    // glibc would otherwise raise the threshold after the first large free and keep later pictures in
    // a heap it cannot give back.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    auto parsedOptions = parseLaunchOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (auto* error = std::get_if<OptionError>(&parsedOptions)) {
        std::fprintf(stderr, "glintmere: %s\n", error->message.c_str());
        return 2;
    }
    const LaunchOptions& options = std::get<LaunchOptions>(parsedOptions);
    if (options.help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    auto planned = makePlan(options);
    if (auto* error = std::get_if<StartupError>(&planned)) {
        std::fprintf(stderr, "glintmere: %s\n", error->message.c_str());
        return error->status;
    }
    const Plan& plan = std::get<Plan>(planned);

    if (options.seed) srand48(*options.seed);
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);

    const engine::Size frame(static_cast<float>(options.frameWidth), static_cast<float>(options.frameHeight));
    std::unique_ptr<engine::RenderTarget> target;
    std::unique_ptr<engine::Window> window;
    if (options.headless) {
        target = engine::HeadlessTarget::create(frame);
    } else {
        window = engine::Window::open(frame, kWindowTitle);
        if (!window) {
            std::fprintf(stderr, "glintmere: cannot open a window (no display?); try --headless\n");
            return 1;
        }
    }
    engine::RenderTarget* output = window ? static_cast<engine::RenderTarget*>(window.get()) : target.get();
    if (output == nullptr) {
        std::fprintf(stderr, "glintmere: cannot make the offscreen frame\n");
        return 1;
    }

    engine::SoundEngine::shared().useNullDevice(options.headless);
    prepareServices(plan);
    startHost(plan);

    engine::Director& director = engine::Director::shared();
    // Headless, pictures are drawn when a screenshot asks for one (Frames::drawPendingFrame); drawing
    // so seldom, the run keeps no pictures' pixels but those of the last screenshot.
    if (window || options.drawEveryFrame) {
        director.setRenderer(&output->renderer());
    } else {
        engine::TextureCache::shared().setBudget(0);
    }
    director.setDrawPolicy(options.drawEveryFrame ? engine::Director::DrawPolicy::EveryFrame
                                                  : engine::Director::DrawPolicy::WhenChanged);
    director.setFrameSize(frame);
    GameApplication application;
    if (window) {
        window->setActivityCallback([&application](bool active) {
            if (active) {
                application.enterForeground();
            } else {
                application.enterBackground();
            }
        });
    }
    if (!application.run()) engine::log("LAUNCHER: the game did not start");

    Frames frames(*output, window.get(), options.scriptPath.has_value());
    int status = 0;
    if (options.scriptPath) {
        if (auto failure = runScript(plan.script, frames)) {
            std::fprintf(stderr, "glintmere: script %s line %d: %s\n", plan.scriptName.c_str(), failure->line,
                         failure->message.c_str());
            status = 2;
        }
    } else {
        runFreely(frames, window.get());
    }

    shutDown();
    director.setRenderer(nullptr);
    return status;
}

}  // namespace launcher

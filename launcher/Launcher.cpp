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
#include "engine/actions/ReducedFlashing.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/render/backends/RenderTarget.h"
#include "engine/render/backends/window/Window.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HttpClient.h"
#include "engine/services/SettingsStore.h"
#include "engine/services/SoundEngine.h"
#include "launcher/GameCommands.h"
#include "launcher/LaunchOptions.h"
#include "launcher/LaunchPlan.h"
#include "launcher/LaunchWindow.h"
#include "launcher/Recorder.h"
#include "launcher/Replay.h"
#include "launcher/ReplayPlayer.h"
#include "launcher/ScriptRunner.h"
#include "platform/AccountConfig.h"
#include "platform/HostBridge.h"
#include "platform/JvmHost.h"

namespace launcher {
namespace {

namespace fs = std::filesystem;

constexpr double kFrameSeconds = 1.0 / 60;
// Long enough for any server that answers at all; one that never answers delays a script once.
constexpr std::chrono::milliseconds kScriptedNetworkPatience{3000};

// A replay without --data-dir plays on a directory of its own, so that the player's saved games and
// settings are never overwritten by the recorded ones; it goes when the run ends.
class ScratchDirectory final {
public:
    ScratchDirectory() {
        std::error_code error;
        std::string pattern = (fs::temp_directory_path(error) / "glintmere-replay-XXXXXX").string();
        if (!error && mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        if (!path_.empty()) fs::remove_all(path_, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    [[nodiscard]] const std::string& path() const { return path_; }

private:
    std::string path_;
};

void prepareServices(const Plan& plan, const ScratchDirectory* scratch) {
    engine::FileUtils& files = engine::FileUtils::shared();
    if (plan.options.dataDir) files.setWritablePath(fs::absolute(*plan.options.dataDir).string());
    if (scratch != nullptr && !scratch->path().empty()) files.setWritablePath(scratch->path());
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

// One frame of the run: host events due, what a replay did before it, the director's step, the
// picture shown. Headless runs that do not draw every frame draw only when a picture is asked for; it
// then shows the state of the last frame, exactly what drawing every frame would have left. In a window
// the host's request to end the game (exit, exitGame) ends the run; headless, it is journaled and
// logged once and the run goes on, so that a script can look at what followed.
class Frames final : public FrameDriver {
public:
    // `window` is null headless. A paced run keeps to the frame interval of the wall clock (a window,
    // a run without a script); a deterministic one waits for pictures and downloads every frame.
    Frames(engine::RenderTarget& target, engine::Window* window, bool paced, bool deterministic)
        : target_(target),
          window_(window),
          paced_(paced),
          deterministic_(deterministic),
          endsOnHostExit_(window != nullptr) {}

    void play(ReplayPlayer* replay) { replay_ = replay; }

    bool advanceFrame() override {
        if (paced_) {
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
        if (replay_ != nullptr) {
            replay_->beforeFrame(*this);
            // The window's own input waits for the end of the recording, then the player takes over.
            if (window_ != nullptr) window_->setInputEnabled(replay_->finished());
        }
        if (JvmHost::isRunning()) JvmHost::tick(director.getTotalTime());
        director.step(dt);
        target_.present();
        return !hostEndsTheRun();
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
    bool hostEndsTheRun() {
        if (!JvmHost::hostExitRequested()) return false;
        if (endsOnHostExit_) return true;
        if (!exitReported_) engine::log("LAUNCHER: the game asked to end; a headless run goes on");
        exitReported_ = true;
        return false;
    }

    engine::RenderTarget& target_;
    engine::Window* window_;
    bool paced_;
    bool deterministic_;
    ReplayPlayer* replay_ = nullptr;
    Clock::time_point lastFrame_;
    bool endsOnHostExit_;
    bool exitReported_ = false;
};

// A long stall (a debugger, a suspended laptop) is one slow frame, not a burst of catching up; a
// window at rest also sleeps at most this long, so game time keeps up with the wall clock.
constexpr double kLongestFrame = 0.25;

// A run without a script: frames at the pace of the wall clock until the window closes, the host asks
// a window run to exit, or the process is interrupted. A window waits for events between frames: one frame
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

// The seed of the random generator: the recording's, --seed's, none under a script (every script
// runs the same), the clock's otherwise, so that every launch deals a fresh board as a host would.
std::optional<long> chosenSeed(const Plan& plan) {
    if (plan.replay) return plan.replay->header.seed;
    if (plan.options.seed) return plan.options.seed;
    // A window run deals afresh every launch, as a phone's host would; script and headless runs keep
    // the generator's own sequence, the same on every launch.
    if (plan.options.scriptPath || plan.options.headless) return std::nullopt;
    return static_cast<long>(std::chrono::system_clock::now().time_since_epoch().count());
}

void applyRecordedSettings(const Replay& replay) {
    GameCommands unrecorded(nullptr);
    for (const command::Set& setting : replay.header.settings) {
        if (!unrecorded.writeSetting(setting))
            engine::log("REPLAY: the recorded settings could not be written");
    }
}

ReplayHeader recordingHeader(const LaunchOptions& options, std::optional<long> seed, engine::Size frame,
                             bool reducedFlash) {
    ReplayHeader header;
    header.seed = seed;
    header.host = options.host == HostMode::Jvm ? "jvm" : "none";
    header.ads = options.ads == AdsMode::Simulate ? "simulate" : "none";
    header.frameWidth = static_cast<int>(frame.width);
    header.frameHeight = static_cast<int>(frame.height);
    header.reducedFlash = reducedFlash;
    for (const engine::SettingsEntry& entry : engine::SettingsStore::shared().entries()) {
        // A recording's line holds one word for the key; another tool may have written any text.
        if (entry.key.empty() || entry.key.find_first_of(" \t\r\n") != std::string::npos) {
            engine::log("LAUNCHER: the setting '%s' is not recorded", entry.key.c_str());
            continue;
        }
        header.settings.push_back(command::Set{entry.key, entry.isBool
                                                              ? std::variant<int, bool>(entry.intValue != 0)
                                                              : std::variant<int, bool>(entry.intValue)});
    }
    return header;
}

// Runs the frames to the end: of the script, of a headless replay, or until the window closes, the
// host asks to exit or the process is interrupted. Returns the exit status.
int play(const Plan& plan, Frames& frames, GameCommands& commands, ReplayPlayer* replay,
         engine::Window* window) {
    if (plan.options.scriptPath) {
        if (auto failure = runScript(plan.script, frames, commands)) {
            std::fprintf(stderr, "glintmere: script %s line %d: %s\n", plan.scriptName.c_str(), failure->line,
                         failure->message.c_str());
            return 2;
        }
        return 0;
    }
    if (replay != nullptr && window == nullptr) {
        while (!replay->finished() && frames.advanceFrame()) {
        }
        return 0;
    }
    // A recording, or a replay in a window, steps frames of exactly 1/60 s, as a script does.
    if (replay != nullptr || plan.recorder) {
        while (frames.advanceFrame()) {
        }
        return 0;
    }
    runFreely(frames, window);
    return 0;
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

// The game from start to end with what the plan holds.
int runPlan(Plan& plan) {
    const LaunchOptions& options = plan.options;
    const std::optional<long> seed = chosenSeed(plan);
    if (seed) srand48(*seed);
    if (seed && !plan.replay && !options.seed)
        engine::log("LAUNCHER: a fresh deal, seeded from the clock with %ld (--seed %ld deals it again)",
                    *seed, *seed);
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);

    engine::SoundEngine::shared().useNullDevice(options.headless);
    std::optional<ScratchDirectory> scratch;
    if (plan.replay && !options.dataDir) scratch.emplace();
    prepareServices(plan, scratch ? &*scratch : nullptr);
    if (plan.replay) applyRecordedSettings(*plan.replay);
    auto opened = openOutput(options);
    if (auto* error = std::get_if<StartupError>(&opened)) {
        std::fprintf(stderr, "glintmere: %s\n", error->message.c_str());
        (void)engine::SettingsStore::shared().close();
        return error->status;
    }
    Output& output = std::get<Output>(opened);
    engine::Window* window = output.window.get();
    startHost(plan);

    engine::Director& director = engine::Director::shared();
    // Headless, pictures are drawn when a screenshot asks for one (Frames::drawPendingFrame); drawing
    // so seldom, the run keeps no pictures' pixels but those of the last screenshot.
    if (window != nullptr || options.drawEveryFrame) {
        director.setRenderer(&output.target()->renderer());
    } else {
        engine::TextureCache::shared().setBudget(0);
    }
    director.setDrawPolicy(options.drawEveryFrame ? engine::Director::DrawPolicy::EveryFrame
                                                  : engine::Director::DrawPolicy::WhenChanged);
    const engine::Size frame = output.target()->getFrameSize();
    director.setFrameSize(frame);
    const bool reducedFlash = options.reducedFlash || (plan.replay && plan.replay->header.reducedFlash);
    if (reducedFlash) engine::setReducedFlashing(true);
    if (plan.recorder) plan.recorder->start(recordingHeader(options, seed, frame, reducedFlash));

    GameCommands commands(plan.recorder.get());
    GameApplication application;
    if (window != nullptr)
        window->setActivityCallback([&commands](bool active) { commands.changeFocus(active); });
    if (!application.run()) engine::log("LAUNCHER: the game did not start");

    std::optional<ReplayPlayer> replay;
    if (plan.replay) replay.emplace(std::move(*plan.replay), commands);
    const bool paced = window != nullptr || (!options.scriptPath && !options.replayPath);
    const bool deterministic = options.scriptPath || options.replayPath || options.recordPath;
    Frames frames(*output.target(), window, paced, deterministic);
    frames.play(replay ? &*replay : nullptr);
    const int status = play(plan, frames, commands, replay ? &*replay : nullptr, window);

    if (window != nullptr && windowChoosesItsSize(options)) rememberWindow(*window);
    if (plan.recorder) plan.recorder->finish();
    shutDown();
    director.setRenderer(nullptr);
    return status;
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
    if (std::get<LaunchOptions>(parsedOptions).help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    auto planned = makePlan(std::get<LaunchOptions>(parsedOptions));
    if (auto* error = std::get_if<StartupError>(&planned)) {
        std::fprintf(stderr, "glintmere: %s\n", error->message.c_str());
        return error->status;
    }
    return runPlan(std::get<Plan>(planned));
}

}  // namespace launcher

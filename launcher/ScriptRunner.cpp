/*
 * Plays a parsed script by visiting its commands in order with one Runner, which turns them into
 * queued input, scene calls, settings or files. Input is queued first and a frame is advanced
 * after it, while commands such as set-board, set and dump take no frame. Flow::Stop is handed
 * back through the helpers to the loop in runScript and ends the script; a failure stored in the
 * Runner is what tells an error from an ordinary end.
 */
#include "launcher/ScriptRunner.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/Scenes.h"
#include "app/ScriptableScene.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SettingsStore.h"
#include "launcher/RunningScene.h"
#include "launcher/StateDump.h"

namespace launcher {
namespace {

constexpr double kFramesPerSecond = 60;
// Began, Moved and Ended share this id, so the events of a gesture belong to one touch.
constexpr int kScriptTouchId = 0;

enum class Flow { Continue, Stop };

struct Runner {
    FrameDriver& frames;
    int line = 0;
    std::optional<ScriptFailure> failure;

    // A count of zero or less advances nothing and continues. Callers pass Stop on at once,
    // because the driver has then said that the run must end.
    Flow advance(long long count) {
        for (long long i = 0; i < count; ++i) {
            if (!frames.advanceFrame()) return Flow::Stop;
        }
        return Flow::Continue;
    }

    Flow touch(engine::TouchPhase phase, engine::Vec2 point) {
        engine::Director::shared().queueTouch(phase, kScriptTouchId, point);
        return advance(1);
    }

    // Began and Ended get a frame each, so a tap takes two frames.
    Flow tap(engine::Vec2 point) {
        if (touch(engine::TouchPhase::Began, point) == Flow::Stop) return Flow::Stop;
        return touch(engine::TouchPhase::Ended, point);
    }

    void notAvailable(const char* command, const std::string& why) {
        engine::log("script line %d: %s: %s", line, command, why.c_str());
    }

    // The scene is asked for again on each call, since the frames run in between may have replaced
    // it. A missing scene and a cell without a centre are treated alike: one log line, no frame,
    // and the script continues.
    Flow tapCell(int row, int column, const char* command) {
        ScriptableScene* scene = runningScriptableScene();
        std::optional<engine::Vec2> centre = scene ? scene->boardCellCentre(row, column) : std::nullopt;
        if (!centre) {
            notAvailable(command, SCRIPT_NOT_AVAILABLE);
            return Flow::Continue;
        }
        return tap(*centre);
    }

    Flow fail(std::string message) {
        failure = ScriptFailure{line, std::move(message)};
        return Flow::Stop;
    }

    // Rounded to whole frames: 0.5 s is 30 frames, 0.01 s (0.6) is 1 and 0.005 s (0.3) is none.
    Flow operator()(const command::Wait& c) { return advance(std::llround(c.seconds * kFramesPerSecond)); }
    Flow operator()(const command::Frames& c) { return advance(c.count); }
    Flow operator()(const command::Tap& c) { return tap(c.point); }
    Flow operator()(const command::Touch& c) { return touch(c.phase, c.point); }
    Flow operator()(const command::Back&) {
        engine::Director::shared().queueBackKey();
        return advance(1);
    }
    // Takes moves + 2 frames. From x = 100 to x = 300 with 4 moves, the Moved events are at 150,
    // 200, 250 and 300, then Ended comes at 300. With no moves the loop, and so the division, is
    // skipped.
    Flow operator()(const command::Drag& c) {
        if (touch(engine::TouchPhase::Began, c.from) == Flow::Stop) return Flow::Stop;
        for (int i = 1; i <= c.moves; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(c.moves);
            const engine::Vec2 at = c.from + (c.to - c.from) * t;
            if (touch(engine::TouchPhase::Moved, at) == Flow::Stop) return Flow::Stop;
        }
        return touch(engine::TouchPhase::Ended, c.to);
    }
    Flow operator()(const command::TapCell& c) { return tapCell(c.row, c.column, "tap-cell"); }
    // The second centre is looked up after the first tap's frames have run. If the first cell is
    // not available, the second is still tapped.
    Flow operator()(const command::Swap& c) {
        if (tapCell(c.row1, c.column1, "swap") == Flow::Stop) return Flow::Stop;
        return tapCell(c.row2, c.column2, "swap");
    }
    Flow operator()(const command::SetBoard& c) {
        ScriptableScene* scene = runningScriptableScene();
        if (scene == nullptr) {
            notAvailable("set-board", SCRIPT_NOT_AVAILABLE);
            return Flow::Continue;
        }
        // The script has row 7 first and setBoard() takes the bottom row first, hence the reversed
        // copy.
        std::vector<std::string> bottomFirst(c.rowsTopFirst.rbegin(), c.rowsTopFirst.rend());
        frames.drawPendingFrame();
        if (auto problem = scene->setBoard(bottomFirst)) notAvailable("set-board", *problem);
        return Flow::Continue;
    }
    Flow operator()(const command::Set& c) {
        engine::SettingsStore& store = engine::SettingsStore::shared();
        if (const bool* flag = std::get_if<bool>(&c.value)) {
            store.setBool(c.key, *flag);
        } else {
            store.setInt(c.key, std::get<int>(c.value));
        }
        // Flushed at once, so a store that cannot be written stops the script at this very line.
        if (!store.flush()) return fail("set: the settings store could not be written");
        return Flow::Continue;
    }
    Flow operator()(const command::Screenshot& c) {
        if (auto problem = frames.saveScreenshot(c.path))
            return fail("screenshot " + c.path + ": " + *problem);
        return Flow::Continue;
    }
    Flow operator()(const command::Dump& c) {
        // Entries a script wrote and log lines may hold bytes that are not UTF-8; they are shown as
        // U+FFFD rather than ending the run.
        const std::string text =
            stateDump().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
        if (c.path == "-") {
            const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
            // The flush comes first in the condition so that it is done even after a short write;
            // buffered output may fail only here.
            if (std::fflush(stdout) != 0 || !written) return fail("dump -: cannot write standard output");
            return Flow::Continue;
        }
        // Whole or not at all, as pictures are: a tool reading the dump never sees half of one.
        if (!engine::FileUtils::shared().writeFileAtomically(c.path, text.data(), text.size()))
            return fail("dump " + c.path + ": cannot write the file");
        return Flow::Continue;
    }
    Flow operator()(const command::Autoplay& c) {
        bool played = false;
        const long long count = std::llround(c.seconds * kFramesPerSecond);
        for (long long i = 0; i < count; ++i) {
            // The call stands left of || so that it is made on every frame; the other way round,
            // autoplay would end after the first frame that returned true.
            if (ScriptableScene* scene = runningScriptableScene()) played = scene->autoplayFrame() || played;
            if (!frames.advanceFrame()) return Flow::Stop;
        }
        // Reported once for the whole command, and only if no frame was played; a duration that
        // rounds to no frames says nothing.
        if (!played && count > 0) notAvailable("autoplay", SCRIPT_NOT_AVAILABLE);
        return Flow::Continue;
    }
    Flow operator()(const command::StartGame& c) {
        // As the menu starts a game: the mode is chosen first, then the scene is made for it.
        selectedMode = c.mode;
        if (engine::Scene* scene = createGameScene()) {
            engine::Director::shared().replaceScene(scene);
        } else {
            notAvailable("start-game", "no game scene could be made");
        }
        return advance(1);
    }
    // Stops without a failure, so runScript returns nullopt as it does at the end of the script.
    Flow operator()(const command::Quit&) { return Flow::Stop; }
};

}  // namespace

std::optional<ScriptFailure> runScript(const std::vector<ScriptLine>& script, FrameDriver& frames) {
    Runner runner{frames, 0, std::nullopt};
    for (const ScriptLine& step : script) {
        runner.line = step.line;
        // The runner is visited by reference, so a failure set by a command is still there after
        // the loop.
        if (std::visit(runner, step.command) == Flow::Stop) break;
    }
    return runner.failure;
}

}  // namespace launcher

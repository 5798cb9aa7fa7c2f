// Headless runs draw only when a picture is asked for. A screenshot then shows exactly what drawing
// every frame (--draw-every-frame) would have shown, whatever happened in the frames that were not
// drawn and whatever a command changed since the last frame.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "tests/launcher/LauncherRun.h"

namespace {

using launchertest::LauncherSandbox;
using launchertest::RunResult;

// The pixels of a PNG, row after row.
std::vector<std::uint32_t> pixelsOf(const std::string& path) {
    std::string error;
    engine::SurfacePtr picture = engine::Texture::decodeFile(path, error);
    if (!picture) {
        ADD_FAILURE() << path << ": " << error;
        return {};
    }
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < picture->h; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(picture->pixels) +
                                                   static_cast<std::ptrdiff_t>(y) * picture->pitch);
        pixels.insert(pixels.end(), row, row + picture->w);
    }
    return pixels;
}

const char* const kShots[] = {"splash", "falling", "selected", "set", "after-set"};

// The splash, the board dropping in, a selection, then a board set between frames: the screenshot
// right after it still shows the frame before, the next frame shows the new board.
const char* const kScript =
    "frames 3\nscreenshot splash.png\n"
    "start-game classic\nwait 0.6\nscreenshot falling.png\n"
    "wait 2\ntap-cell 3 3\nframes 4\nscreenshot selected.png\n"
    "set-board\nR G A Y V W B D\nG A Y V W B D R\nA Y V W B D R G\nY V W B D R G A\n"
    "V W B D R G A Y\nW B D R G A Y V\nB D R G A Y V W\nD R G A Y V W B\n"
    "screenshot set.png\nframes 1\nscreenshot after-set.png\n";

TEST(LauncherDrawing, ScreenshotsShowWhatDrawingEveryFrameShows) {
    LauncherSandbox onDemand;
    LauncherSandbox everyFrame;
    const RunResult first = onDemand.runScript(kScript, {"--seed", "3"});
    const RunResult second = everyFrame.runScript(kScript, {"--seed", "3", "--draw-every-frame"});
    ASSERT_EQ(first.exitStatus, 0) << first.err;
    ASSERT_EQ(second.exitStatus, 0) << second.err;
    for (const char* shot : kShots) {
        SCOPED_TRACE(shot);
        const std::vector<std::uint32_t> drawnWhenAsked = pixelsOf(onDemand.path(std::string(shot) + ".png"));
        ASSERT_EQ(drawnWhenAsked.size(), 640u * 960u);
        EXPECT_TRUE(drawnWhenAsked == pixelsOf(everyFrame.path(std::string(shot) + ".png")));
    }
    EXPECT_TRUE(pixelsOf(onDemand.path("set.png")) == pixelsOf(onDemand.path("selected.png")));
    EXPECT_FALSE(pixelsOf(onDemand.path("set.png")) == pixelsOf(onDemand.path("after-set.png")));
    EXPECT_FALSE(pixelsOf(onDemand.path("falling.png")) == pixelsOf(onDemand.path("selected.png")));
}

TEST(LauncherDrawing, DrawingEveryFrameIsAFlagWithoutAValue) {
    LauncherSandbox sandbox;
    const RunResult refused = sandbox.runRaw({"--draw-every-frame=yes"});
    EXPECT_EQ(refused.exitStatus, 2);
    EXPECT_NE(refused.err.find("--draw-every-frame"), std::string::npos) << refused.err;
    const RunResult help = sandbox.runRaw({"--help"});
    EXPECT_NE(help.out.find("--draw-every-frame"), std::string::npos) << help.out;
}

}  // namespace

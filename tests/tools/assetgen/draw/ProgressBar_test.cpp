// The progress bar as the game scene puts it together (board/GameSceneUI.cpp, session/ModeRules.cpp):
// the frame "game_time_bar.png" and the fill "game_time_progress.png" both centred at (320, 100),
// the fill shown from its left edge up to p % of its 640 pixels and cut straight there, and the
// marker "anim_time_progress_1/2.png" centred on the cut, shown only above 2 %. Read back from the
// sheets: the fill lies inside the frame's channel, no square end shows at any percentage, and the
// marker reads at both ends of its travel.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/tools/assetgen/AssetTestSupport.h"

namespace assetgen {
namespace {

constexpr double kBarWidth = 640;
constexpr double kMarkerShownAbove = 2;  // percent

testing::Picture frame(const std::string& name) {
    std::optional<testing::Picture> picture = testing::sheetFrame(name);
    if (!picture) ADD_FAILURE() << name << " is not in the sheets";
    return picture.value_or(testing::Picture{});
}

struct Extent {
    int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;  // right and bottom exclusive
};

Extent drawnExtent(const testing::Picture& picture, int minimumAlpha) {
    Extent e;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.at(x, y).a < minimumAlpha) continue;
            e.left = std::min(e.left, x);
            e.right = std::max(e.right, x + 1);
            e.top = std::min(e.top, y);
            e.bottom = std::max(e.bottom, y + 1);
        }
    }
    return e;
}

TEST(ProgressBar, TheFillLiesInsideTheFramesChannelWithAMargin) {
    const testing::Picture bar = frame("game_time_bar.png"), fill = frame("game_time_progress.png");
    ASSERT_EQ(bar.width, fill.width);
    ASSERT_EQ(bar.height, fill.height);
    // The channel is the frame's dark inside, the border its gold.
    auto inChannel = [&](int x, int y) {
        const testing::Rgba p = bar.get(x, y);
        return p.a == 255 && testing::luminance(p) < 0.3;
    };
    int outside = 0;
    for (int y = 0; y < fill.height; ++y) {
        for (int x = 0; x < fill.width; ++x) {
            if (fill.at(x, y).a == 0) continue;
            bool clear = true;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) clear = clear && inChannel(x + dx, y + dy);
            }
            outside += clear ? 0 : 1;
        }
    }
    EXPECT_EQ(outside, 0) << "fill pixels on or next to the frame's border";
}

// At p % the fill is cut at x = 6.4 p. Up to 2 %, with the marker hidden, the cut must fall before
// the fill starts; above, the marker's opaque core must cover the whole height of the cut.
TEST(ProgressBar, NoSquareEndShowsAtAnyPercentage) {
    const testing::Picture fill = frame("game_time_progress.png");
    const Extent drawn = drawnExtent(fill, 1);
    ASSERT_GE(drawn.right, 0);
    EXPECT_GT(drawn.left, kBarWidth * kMarkerShownAbove / 100) << "a sliver with a straight end shows at 2 %";
    for (const char* name : {"anim_time_progress_1.png", "anim_time_progress_2.png"}) {
        SCOPED_TRACE(name);
        const testing::Picture marker = frame(name);
        ASSERT_EQ(marker.width % 2, 0);
        // The marker and the bar share their vertical centre.
        const int shift = (marker.height - fill.height) / 2;
        for (int column : {marker.width / 2 - 1, marker.width / 2}) {
            for (int y = drawn.top; y < drawn.bottom; ++y) {
                EXPECT_GE(marker.at(column, y + shift).a, 230) << "the cut shows at row " << y;
            }
        }
    }
}

// At the first percentage that shows it and at 100 % the marker sits at the ends of the screen,
// partly off it: what is on the screen still holds most of the core, with its dark ring and its
// light centre, so it stands out on the fill, the channel and the gold frame alike.
TEST(ProgressBar, TheMarkerReadsAtBothEndsOfItsTravel) {
    for (const char* name : {"anim_time_progress_1.png", "anim_time_progress_2.png"}) {
        SCOPED_TRACE(name);
        const testing::Picture marker = frame(name);
        for (double percent : {kMarkerShownAbove + 0.01, 100.0}) {
            SCOPED_TRACE(percent);
            const double centre = kBarWidth * percent / 100;
            int core = 0, coreOnScreen = 0, darkRing = 0, lightCentre = 0;
            for (int y = 0; y < marker.height; ++y) {
                for (int x = 0; x < marker.width; ++x) {
                    const testing::Rgba p = marker.at(x, y);
                    if (p.a < 230) continue;
                    ++core;
                    const double screenX = centre + x + 0.5 - marker.width / 2.0;
                    if (screenX < 0 || screenX > kBarWidth) continue;
                    ++coreOnScreen;
                    darkRing += testing::luminance(p) < 0.25 ? 1 : 0;
                    lightCentre += testing::luminance(p) > 0.85 ? 1 : 0;
                }
            }
            EXPECT_GE(coreOnScreen * 2, core) << "most of the marker is off the screen";
            EXPECT_GT(darkRing, 10);
            EXPECT_GT(lightCentre, 10);
        }
    }
}

}  // namespace
}  // namespace assetgen

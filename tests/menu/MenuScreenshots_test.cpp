// Pictures of the main menu and each of its popups on a tall screen, written to <build>/artifacts/ for
// a person to look at. Each is also checked for what it is meant to show: the popup's own picture
// where its first button stands, and the menu dimmed beneath it.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Director.h"
#include "engine/render/FrameSurface.h"
#include "tests/menu/MenuFixture.h"

namespace {

using menutest::MenuFixture;

class MenuScreenshotsTest : public MenuFixture {
protected:
    // One frame drawn: only the frames looked at are, which keeps the test quick.
    void drawOneFrame() const {
        director().setRenderer(&surface->renderer());
        step();
        director().setRenderer(nullptr);
    }

    void save(const std::string& name) const {
        const std::filesystem::path artifacts = std::filesystem::path(GLINTMERE_BUILD_DIR) / "artifacts";
        std::filesystem::create_directories(artifacts);
        const std::filesystem::path file = artifacts / name;
        std::filesystem::remove(file);
        ASSERT_TRUE(surface->saveScreenshot(file.string()));
    }

    // The mean brightness (0..765) of a 40 by 40 square of design pixels around a point of the menu.
    [[nodiscard]] double brightnessAround(engine::Vec2 layerPoint) const {
        const engine::Vec2 centre = director().designToFrame(onScreen(layerPoint));
        const engine::Vec2 corner = director().designToFrame(onScreen(layerPoint + engine::Vec2(20, 20)));
        const int half = static_cast<int>(std::abs(corner.x - centre.x));
        double sum = 0;
        int count = 0;
        for (int y = static_cast<int>(centre.y) - half; y <= static_cast<int>(centre.y) + half; ++y) {
            for (int x = static_cast<int>(centre.x) - half; x <= static_cast<int>(centre.x) + half; ++x) {
                const engine::Color4B pixel = surface->pixelAt(x, y);
                sum += pixel.r + pixel.g + pixel.b;
                ++count;
            }
        }
        return count > 0 ? sum / count : 0;
    }

    std::unique_ptr<engine::FrameSurface> surface;
};

TEST_F(MenuScreenshotsTest, TheMenuAndEachPopupAreDrawnOverTheDimmedMenu) {
    struct Shot {
        const char* file;
        std::function<void()> open;
        // Where the popup's own picture stands, and a point of the menu left uncovered by it.
        engine::Vec2 popupPoint;
        engine::Vec2 dimmedPoint;
    };
    constexpr engine::Size kTall{720, 1280};
    surface = engine::FrameSurface::create(kTall);
    ASSERT_NE(surface, nullptr);
    store().setInt("GLINTMERE_CLASSIC_SAVED_LEVEL", 3);

    const Shot shots[] = {
        {"menu_continue.png", [&] { tap(at(320, 500)); }, {320, 540}, {320, 170}},
        {"menu_new_game.png",
         [&] {
             tap(at(320, 500));
             step(menutest::kScaleInFrames);
             tap(at(320, 450));
         },
         {200, 390},
         {320, 170}},
        {"menu_help.png", [&] { tap(bottomRow(470)); }, {200, 150}, {320, 940}},
        {"menu_rate.png",
         [&] {
             store().setInt("GLINTMERE_RATE_SETTING_KEY", 3);
             back();
         },
         {440, 400},
         {320, 170}},
        {"menu_exit_ad.png",
         [&] {
             store().setInt("GLINTMERE_RATE_PERIOD_SETTING_KEY", -1);
             back();
         },
         {400, 200},
         {320, 940}},
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.file);
        ASSERT_NE(startMenu(kTall), nullptr);
        settle();
        drawOneFrame();
        save("menu.png");
        const double popupBefore = brightnessAround(at(shot.popupPoint.x, shot.popupPoint.y));
        const double dimmedBefore = brightnessAround(at(shot.dimmedPoint.x, shot.dimmedPoint.y));

        shot.open();
        step(menutest::kScaleInFrames);
        drawOneFrame();
        save(shot.file);
        EXPECT_NE(brightnessAround(at(shot.popupPoint.x, shot.popupPoint.y)), popupBefore);
        EXPECT_LT(brightnessAround(at(shot.dimmedPoint.x, shot.dimmedPoint.y)), dimmedBefore * 0.9);
    }
}

}  // namespace

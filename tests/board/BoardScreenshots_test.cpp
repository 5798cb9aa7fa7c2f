// Pictures of game scenes for a person to look at, written to <build>/artifacts/: an Arcade level
// with its cell backgrounds, and a board of every special kind on a tall screen and on a tablet. The
// checks here are only that the frames were drawn and saved; the looking is done by eye.

#include <filesystem>
#include <memory>
#include <string>

#include "app/Modes.h"
#include "engine/core/Director.h"
#include "engine/render/FrameSurface.h"
#include "tests/support/BoardFixture.h"

namespace boardtest {
namespace {

class BoardScreenshotsTest : public BoardFixture {
protected:
    void TearDown() override {
        director().setRenderer(nullptr);
        BoardFixture::TearDown();
    }

    // Starts the game with a software frame of `frame` attached, lets it settle, and saves the frame.
    void shoot(const std::string& name, engine::Size frame, int mode, const BoardSketch* sketch) {
        surface_ = engine::FrameSurface::create(frame);
        ASSERT_NE(surface_, nullptr);
        director().setRenderer(&surface_->renderer());
        ASSERT_NE(startGame(mode, frame), nullptr);
        if (sketch != nullptr) setBoard(*sketch);
        // Long enough for the overlays to be caught mid-flash on some jewels and at rest on others.
        stepSeconds(0.3);
        const std::filesystem::path artifacts = std::filesystem::path(GLINTMERE_BUILD_DIR) / "artifacts";
        std::filesystem::create_directories(artifacts);
        const std::filesystem::path file = artifacts / name;
        std::filesystem::remove(file);
        ASSERT_TRUE(surface_->saveScreenshot(file.string()));
        EXPECT_TRUE(std::filesystem::exists(file));
        // The board picture is drawn under the jewels: the frame is not one flat colour there.
        const engine::Vec2 corner = game()->boardCellCentre(0, 0).value();
        const engine::Vec2 pixel = director().designToFrame(corner);
        EXPECT_NE(surface_->pixelAt(static_cast<int>(pixel.x), static_cast<int>(pixel.y)).a, 0);
    }

    std::unique_ptr<engine::FrameSurface> surface_;
};

TEST_F(BoardScreenshotsTest, ArcadeLevelSevenWithItsCellBackgrounds) {
    store().setInt("GLINTMERE_ARCADE_SAVED_LEVEL", 7);
    shoot("arcade-level7-640x960.png", {640, 960}, MODE_ARCADE, nullptr);
}

TEST_F(BoardScreenshotsTest, EverySpecialKindOnATallScreenAndOnATablet) {
    BoardSketch sketch;
    sketch.setRow(6, 0, {"Rh", "Gv", "Ab", "Yh", "Vv", "Wb", "Bh", "Dv"})
        .setRow(4, 0, {"Rb", "Gh", "Av", "Yb", "M", "Wh", "Bv", "Db"})
        .set(2, 3, "M")
        .set(1, 6, ".");
    shoot("specials-720x1280.png", {720, 1280}, MODE_TIME_ATTACK, &sketch);
    director().reset();
    shoot("specials-768x1024.png", {768, 1024}, MODE_ENDLESS, &sketch);
}

}  // namespace
}  // namespace boardtest

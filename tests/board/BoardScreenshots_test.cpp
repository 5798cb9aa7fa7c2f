// Pictures of game scenes, written to <build>/artifacts/ for a person to look at: an Arcade level with
// its cell backgrounds, and a board of every special kind on a tall screen and on a tablet. Each
// picture is also checked for what it is meant to show: a part of the scene is drawn when hiding that
// part alone, and drawing the same frame again, changes the pixels over its cell.

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/Modes.h"
#include "engine/core/Director.h"
#include "engine/render/FrameSurface.h"
#include "engine/render/Sprite.h"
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
    }

    // The frame's pixels over the middle of a cell (60 of its 72 design pixels each way), as drawn now.
    [[nodiscard]] std::vector<engine::Color4B> cellPixels(int row, int col) const {
        const engine::Layer* layer = game()->boardLayer;
        const engine::Vec2 low =
            director().designToFrame(layer->convertToWorldSpace({cellX(col) - 30, cellY(row) - 30}));
        const engine::Vec2 high =
            director().designToFrame(layer->convertToWorldSpace({cellX(col) + 30, cellY(row) + 30}));
        std::vector<engine::Color4B> pixels;
        for (int y = static_cast<int>(std::min(low.y, high.y));
             y <= static_cast<int>(std::max(low.y, high.y)); ++y) {
            for (int x = static_cast<int>(std::min(low.x, high.x));
                 x <= static_cast<int>(std::max(low.x, high.x)); ++x)
                pixels.push_back(surface_->pixelAt(x, y));
        }
        return pixels;
    }

    // Whether `node` shows over the cell: the frame, drawn again without it, differs there.
    [[nodiscard]] bool showsOver(engine::Node* node, int row, int col) {
        const std::vector<engine::Color4B> with = cellPixels(row, col);
        node->setVisible(false);
        surface_->renderer().renderFrame(*director().getRunningScene());
        const std::vector<engine::Color4B> without = cellPixels(row, col);
        node->setVisible(true);
        surface_->renderer().renderFrame(*director().getRunningScene());
        return with != without;
    }

    [[nodiscard]] engine::Node* boardPicture() const {
        for (engine::Node* child : game()->boardLayer->getChildren()) {
            if (child->getLocalZOrder() == zBoardPicture) return child;
        }
        return nullptr;
    }

    std::unique_ptr<engine::FrameSurface> surface_;
};

TEST_F(BoardScreenshotsTest, ArcadeLevelSevenWithItsCellBackgrounds) {
    store().setInt("GLINTMERE_ARCADE_SAVED_LEVEL", 7);
    shoot("arcade-level7-640x960.png", {640, 960}, MODE_ARCADE, nullptr);
    int shown = 0;
    for (int row = 0; row < kBoardSize; ++row) {
        for (int col = 0; col < kBoardSize; ++col) {
            engine::Sprite* background =
                game()->cellBgs[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
            if (background == nullptr) continue;
            EXPECT_TRUE(showsOver(background, row, col)) << "cell (" << row << ", " << col << ")";
            ++shown;
        }
    }
    EXPECT_EQ(shown, 44) << "level 7's layout";
}

TEST_F(BoardScreenshotsTest, EverySpecialKindOnATallScreenAndOnATablet) {
    BoardSketch sketch;
    sketch.setRow(6, 0, {"Rh", "Gv", "Ab", "Yh", "Vv", "Wb", "Bh", "Dv"})
        .setRow(4, 0, {"Rb", "Gh", "Av", "Yb", "M", "Wh", "Bv", "Db"})
        .set(2, 3, "M")
        .set(1, 6, ".");
    for (const auto& [name, frame, mode] :
         {std::tuple{"specials-720x1280.png", engine::Size{720, 1280}, MODE_TIME_ATTACK},
          std::tuple{"specials-768x1024.png", engine::Size{768, 1024}, MODE_ENDLESS}}) {
        SCOPED_TRACE(name);
        director().reset();
        shoot(name, frame, mode, &sketch);
        // Every thunder and bomb shows its overlay; the multicolour jewels show themselves.
        for (int row : {4, 6}) {
            for (int col = 0; col < kBoardSize; ++col) {
                Jewel* jewel = jewelAt(row, col);
                ASSERT_NE(jewel, nullptr);
                engine::Node* shownPart =
                    jewel->special == SPECIAL_COLOR ? jewel : jewel->getChildren().front();
                EXPECT_TRUE(showsOver(shownPart, row, col)) << "cell (" << row << ", " << col << ")";
            }
        }
        EXPECT_TRUE(showsOver(jewelAt(2, 3), 2, 3));
        // The empty cell shows the board beneath.
        ASSERT_NE(boardPicture(), nullptr);
        EXPECT_TRUE(showsOver(boardPicture(), 1, 6));
    }
}

}  // namespace
}  // namespace boardtest

#pragma once
// Helpers of the render tests: temporary folders, pictures written through SDL_image, headless frames
// and their pixels, and counting log lines.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Geometry.h"
#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/render/backends/headless/HeadlessTarget.h"
#include "tests/support/EngineTest.h"

namespace engine::testing {

inline const std::string kRenderFixtures = std::string(GLINTMERE_FIXTURE_DIR) + "/render/";

// A directory of its own under $TMPDIR (or /tmp), removed with everything in it.
class TempDir final {
public:
    TempDir() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern =
            std::string(base != nullptr && *base != 0 ? base : "/tmp") + "/glintmere-render-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    [[nodiscard]] const std::string& path() const { return path_; }
    [[nodiscard]] std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

using Painter = std::function<Color4B(int x, int y)>;

// A picture of `width` x `height` whose pixel (x, y) (from the top left) is `paint(x, y)`.
inline SurfacePtr makePicture(int width, int height, const Painter& paint) {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < width; ++x) {
            const Color4B c = paint(x, y);
            row[x] = SDL_MapRGBA(surface->format, c.r, c.g, c.b, c.a);
        }
    }
    return surface;
}

inline Painter solid(Color4B color) {
    return [color](int, int) { return color; };
}

// Writes the picture as PNG (or JPEG for a .jpg name) through SDL_image; the full path.
inline std::string savePicture(const TempDir& dir, const std::string& name, int width, int height,
                               const Painter& paint) {
    const SurfacePtr surface = makePicture(width, height, paint);
    const std::string path = dir.file(name);
    const bool jpeg = name.size() > 4 && name.substr(name.size() - 4) == ".jpg";
    const int status =
        jpeg ? IMG_SaveJPG(surface.get(), path.c_str(), 95) : IMG_SavePNG(surface.get(), path.c_str());
    EXPECT_EQ(status, 0) << IMG_GetError();
    return path;
}

inline constexpr Color4B kRed{255, 0, 0, 255};
inline constexpr Color4B kGreen{0, 255, 0, 255};
inline constexpr Color4B kBlue{0, 0, 255, 255};
inline constexpr Color4B kYellow{255, 255, 0, 255};
inline constexpr Color4B kMagenta{255, 0, 255, 255};
inline constexpr Color4B kCyan{0, 255, 255, 255};
inline constexpr Color4B kWhite{255, 255, 255, 255};
inline constexpr Color4B kBlack{0, 0, 0, 255};
inline constexpr Color4B kClear{0, 0, 0, 0};

inline bool near(Color4B a, Color4B b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

inline bool looksLike(Color4B a, Color4B b) { return near(a, b); }

inline std::string describe(Color4B c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

// Log lines that contain `text`, since the last clearRecent.
inline int logLinesWith(const std::string& text) {
    int count = 0;
    for (const std::string& line : Log::recentLines()) count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
}

// An engine test with a 640 x 960 headless frame; a frame pixel is looked up by design coordinates
// (origin bottom left, y up), so expectations read like the layout code.
class RenderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Log::setEcho(false);
        Log::clearRecent();
        target = HeadlessTarget::create(Size(640, 960));
        ASSERT_NE(target, nullptr);
    }

    void TearDown() override {
        EngineTest::TearDown();
        target.reset();
        Log::setEcho(true);
    }

    void render(Node& scene) { target->renderer().renderFrame(scene); }

    // The frame pixel that shows design point (x, y).
    [[nodiscard]] Color4B at(float x, float y) const {
        const float scale = target->getFrameSize().width / 640.0f;
        return target->pixelAt(static_cast<int>(x * scale),
                               static_cast<int>(target->getFrameSize().height - y * scale));
    }

    std::unique_ptr<HeadlessTarget> target;
};

#define EXPECT_COLOR_AT(expected, x, y)                            \
    EXPECT_PRED2(::engine::testing::looksLike, at(x, y), expected) \
        << "at (" << (x) << ", " << (y) << ") got " << describe(at(x, y))

}  // namespace engine::testing

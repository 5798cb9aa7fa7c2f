// Frames rendered headless, each reported as the median time of a frame and its ratio to one
// full-screen copy of a frame buffer of the same size, measured in the same run:
//   syntheticFrame  a full-screen background, the 8 x 8 board of 72-pixel jewels (with soft edges, so
//                   they blend), an animated translucent overlay on every jewel, and 20 labels (16
//                   bitmap-font score labels, 4 system-font texts), at 640 x 960;
//   gameSceneFrame  the real game scene (bench/PlayedGameScene.h): a dealt board with specials of
//                   every kind, the interface, a row thunder's beams and score labels in flight, at
//                   640 x 960 and 1536 x 2048.

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/PlayedGameScene.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/LabelTTF.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/render/backends/headless/HeadlessTarget.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

// Calls `paint` once for each pixel, from the top row down, and passes the size along so that a
// shape can centre itself. The caller owns the returned surface.
SurfacePtr picture(int width, int height, Uint32 (*paint)(int x, int y, int w, int h)) {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    for (int y = 0; y < height; ++y) {
        // Rows are stepped by the pitch, which is in bytes, because SDL may pad a row beyond width
        // * 4.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < width; ++x) row[x] = paint(x, y, width, height);
    }
    return surface;
}

// An opaque gradient. The shifts carry no mask, so x / 3 and y / 4 must fit a byte: at 640 x 960
// they reach 213 and 239, but a picture wider than 768 or taller than 1024 would spill into the
// next channel.
Uint32 backgroundPaint(int x, int y, int, int) {
    return 0xff000000u | (static_cast<Uint32>(x / 3) << 16) | (static_cast<Uint32>(y / 4) << 8) | 0x40u;
}

// A disc with a soft rim: opaque inside, fading alpha at the edge, transparent corners.
Uint32 jewelPaint(int x, int y, int w, int h) {
    // Distance of the pixel's centre from the picture's centre in half widths: 0 in the middle, 1
    // at the rim, above 1 in the corners.
    const double d = std::hypot(x + 0.5 - w / 2.0, y + 0.5 - h / 2.0) / (w / 2.0);
    // Opaque up to d = 0.875, which is 31.5 of a 72-pixel jewel's 36 pixels of radius, then a
    // straight fall to 0 at the rim; d = 0.95 gives about 0.4.
    const double alpha = std::clamp((1.0 - d) * 8.0, 0.0, 1.0);
    return (static_cast<Uint32>(alpha * 255) << 24) | 0x00d04080u;
}

// Fades from the centre outwards and peaks at 0.6, so no pixel is opaque and an overlay has to be
// blended wherever it shows.
Uint32 glowPaint(int x, int y, int w, int h) {
    const double d = std::hypot(x + 0.5 - w / 2.0, y + 0.5 - h / 2.0) / (w / 2.0);
    const double alpha = std::clamp(1.0 - d, 0.0, 1.0) * 0.6;
    return (static_cast<Uint32>(alpha * 255) << 24) | 0x00ffffe0u;
}

Uint32 glyphPaint(int, int, int, int) { return 0xffffffffu; }

// A bitmap font of ten digit blocks, 20 x 28 each, written to `directory`.
std::string writeDigitFont(const std::string& directory) {
    // Ten glyphs at a step of 22 pixels fill the 220 of the width; the height of 30 leaves two
    // rows below the 28-pixel glyphs.
    const SurfacePtr page = picture(220, 30, glyphPaint);
    IMG_SavePNG(page.get(), (directory + "/digits_0.png").c_str());
    std::ofstream fnt(directory + "/digits.fnt");
    fnt << "info face=\"Digits\" size=28\ncommon lineHeight=32 base=28 scaleW=220 scaleH=30 pages=1\n"
           "page id=0 file=\"digits_0.png\"\nchars count=10\n";
    for (int d = 0; d < 10; ++d) {
        // 48 is the character code of '0', so d = 3 describes character 51 at x = 66. With only
        // digits defined, labels in this font must be made of digits.
        fnt << "char id=" << (48 + d) << " x=" << d * 22 << " y=0 width=20 height=28 xoffset=1 yoffset=2 "
            << "xadvance=22 page=0\n";
    }
    return directory + "/digits.fnt";
}

// Takes its own copy because nth_element reorders the samples. They must not be empty; for an even
// count the result is the upper of the two middle values, index 150 of 300.
double medianMs(std::vector<double> samples) {
    std::nth_element(samples.begin(), samples.begin() + static_cast<long>(samples.size() / 2), samples.end());
    return samples[samples.size() / 2];
}

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The median time of one full-screen copy of a frame of `size`.
double fullScreenCopyMs(int width, int height) {
    SurfacePtr copy(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    SurfacePtr frame(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    // SDL gives a surface with an alpha channel blending by default; without this line the
    // yardstick would time a blend instead of a plain copy.
    SDL_SetSurfaceBlendMode(frame.get(), SDL_BLENDMODE_NONE);
    std::vector<double> copies;
    for (int i = 0; i < 300; ++i) {
        const auto start = Clock::now();
        SDL_BlitSurface(frame.get(), nullptr, copy.get(), nullptr);
        copies.push_back(msSince(start));
    }
    return medianMs(std::move(copies));
}

void report(benchmark::State& state, std::vector<double> frames, double copyMs) {
    const double frameMs = medianMs(std::move(frames));
    state.counters["frame_ms"] = frameMs;
    state.counters["copy_ms"] = copyMs;
    state.counters["frame_per_copy"] = frameMs / copyMs;
}

// The benchmark library may call this function several times while it settles the iteration count,
// so each call builds everything from scratch and takes it down again at the end.
void syntheticFrame(benchmark::State& state) {
    Log::setEcho(false);
    Director& director = Director::shared();
    director.reset();
    director.setFrameSize(Size(640, 960));
    director.setDesignResolutionFixedWidth(Size(640, 960));

    std::string directory = (std::filesystem::temp_directory_path() / "glintmere-bench-XXXXXX").string();
    // mkdtemp writes the final name over the X's in the string itself, so `directory` holds the
    // real path afterwards.
    if (mkdtemp(directory.data()) == nullptr) {
        state.SkipWithError("no temporary directory");
        return;
    }
    const std::string font = writeDigitFont(directory);

    auto target = HeadlessTarget::create(Size(640, 960));
    // The scene is never handed to the director, so this reference holds it until the reset below.
    RefPtr<Scene> scene(Scene::create());

    Sprite* background =
        Sprite::createWithTexture(Texture::createWithSurface(picture(640, 960, backgroundPaint), "bg"));
    background->setPosition(320, 480);
    scene->addChild(background, 0);

    Texture* jewel = Texture::createWithSurface(picture(72, 72, jewelPaint), "jewel");
    std::vector<RefPtr<SpriteFrame>> glowFrames;
    for (int i = 0; i < 8; ++i) {
        glowFrames.emplace_back(
            SpriteFrame::create(Texture::createWithSurface(picture(72, 72, glowPaint), "glow")));
    }
    std::vector<Sprite*> overlays;
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col) {
            Sprite* sprite = Sprite::createWithTexture(jewel);
            // Centres run from 68 to 572 across, which leaves 32 pixels free on both sides of the
            // 576-pixel board, and from 186 to 690 upwards.
            sprite->setPosition(static_cast<float>(col * 72 + 68), static_cast<float>(row * 72 + 186));
            Sprite* overlay = Sprite::createWithSpriteFrame(glowFrames[0].get());
            // The middle of the 72-pixel jewel, in the jewel's own coordinates.
            overlay->setPosition(36, 36);
            sprite->addChild(overlay);
            overlays.push_back(overlay);
            scene->addChild(sprite, 2);
        }
    }
    for (int i = 0; i < 16; ++i) {
        // Gives different numbers of four to six digits, from 1000 to 119785.
        LabelBMFont* label = LabelBMFont::create(std::to_string(1000 + i * 7919), font);
        // Four columns, 80 to 560, by four rows, 760 to 910, all centred above the board's top
        // edge at 726.
        label->setPosition(static_cast<float>(80 + (i % 4) * 160), static_cast<float>(760 + (i / 4) * 50));
        scene->addChild(label, 4);
    }
    for (int i = 0; i < 4; ++i) {
        LabelTTF* label =
            LabelTTF::create("Level up! Keep going", "Arial", 32, Size(300, 80), TextAlignment::Center);
        label->setPosition(static_cast<float>(160 + (i % 2) * 320), static_cast<float>(90 + (i / 2) * 40));
        scene->addChild(label, 4);
    }

    const double copyMs = fullScreenCopyMs(640, 960);

    std::vector<double> frames;
    std::size_t tick = 0;
    for (auto _ : state) {
        ++tick;
        // Every overlay changes its frame on each tick, and neighbours in the list show different
        // ones: on tick 1 overlay 0 takes frame 1 and overlay 7 wraps round to frame 0. This
        // happens before the clock is read, so frame_ms leaves it out.
        for (std::size_t i = 0; i < overlays.size(); ++i) {
            overlays[i]->setSpriteFrame(glowFrames[(tick + i) % glowFrames.size()].get());
        }
        const auto start = Clock::now();
        target->renderer().renderFrame(*scene);
        frames.push_back(msSince(start));
        // Reading a pixel keeps the rendered result in use. It comes after the sample is taken, so
        // it counts in the library's own time but not in frame_ms.
        benchmark::DoNotOptimize(target->pixelAt(320, 480));
    }

    report(state, std::move(frames), copyMs);

    // References go first: the scene, the frames, the target and the director's state, then
    // whatever the autorelease pool still holds. Only then are the font and texture caches
    // emptied.
    scene.reset();
    glowFrames.clear();
    target.reset();
    director.reset();
    AutoreleasePool::shared().drain();
    BitmapFont::clearLoadedFonts();
    TextureCache::shared().removeAllTextures();
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
}

// Renders one frozen moment of the game over and over: the loop never steps the director, so every
// sample draws the same scene state.
void gameSceneFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const Size size(static_cast<float>(width), static_cast<float>(height));
    // Declared before the target, so it is destroyed after it. Its destructor resets the director,
    // which is why the scene pointer below must not be used beyond this function.
    bench::PlayedGameScene game(size);
    // playMove steps 16 + 10 frames after the taps, about 0.43 s, of which the swap itself takes
    // 0.25 s.
    if (!game.playMove(10)) {
        state.SkipWithError("the game scene did not play its move");
        return;
    }
    auto target = HeadlessTarget::create(size);
    Scene* scene = Director::shared().getRunningScene();
    const double copyMs = fullScreenCopyMs(width, height);
    std::vector<double> frames;
    for (auto _ : state) {
        const auto start = Clock::now();
        target->renderer().renderFrame(*scene);
        frames.push_back(msSince(start));
        benchmark::DoNotOptimize(target->pixelAt(width / 2, height / 2));
    }
    report(state, std::move(frames), copyMs);
}

BENCHMARK(syntheticFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// Each pair of arguments is a separate run with its own game, target and copy time, so a ratio
// compares equal sizes.
BENCHMARK(gameSceneFrame)->Args({640, 960})->Args({1536, 2048})->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();

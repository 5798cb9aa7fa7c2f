/*
 * Pushes SDL events at a real window and checks what comes out: touches, back keys, activity
 * reports and presented frames. pollEvents takes the events in and the next frame delivers the
 * input to a recording layer in the running scene, so tests poll first and then step. Window y
 * points down and design y points up, so at the opening size a window y of 860 is a design y of
 * 960 - 860 = 100. Where no window can be opened, the tests of the fixture are skipped; the
 * letterbox arithmetic needs none.
 */
#include "engine/render/backends/window/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "engine/base/MainQueue.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::testing {
namespace {

// Records what reaches it: touch phases with their design locations, and back keys.
class InputLayer final : public Layer {
public:
    static InputLayer* create() { return createAutoreleased<InputLayer>(); }
    bool init() override {
        if (!Layer::init()) return false;
        setTouchEnabled(true);
        setKeypadEnabled(true);
        return true;
    }
    void onTouchesBegan(const std::vector<Touch>& t) override { record('B', t); }
    void onTouchesMoved(const std::vector<Touch>& t) override { record('M', t); }
    void onTouchesEnded(const std::vector<Touch>& t) override { record('E', t); }
    void onTouchesCancelled(const std::vector<Touch>& t) override { record('C', t); }
    void onBackKey() override { ++backKeys; }

    // Gets one letter per touch, in step with locations: phases[i] and locations[i] describe the
    // same touch.
    std::string phases;
    std::vector<Vec2> locations;
    int backKeys = 0;

private:
    void record(char phase, const std::vector<Touch>& touches) {
        for (const Touch& touch : touches) {
            phases += phase;
            locations.push_back(touch.location);
        }
    }
};

class WindowTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        window = Window::open(Size(640, 960), "Glintmere test");
        // Skipping leaves SetUp at once and the test body does not run, but TearDown still does,
        // so it has to cope with a null window.
        if (!window) GTEST_SKIP() << "no video driver";
        scene = runNewScene();
        input = InputLayer::create();
        scene->addChild(input);
    }
    void TearDown() override {
        // The window was opened after the base fixture was set up, so it goes before that is taken
        // down.
        window.reset();
        RenderTest::TearDown();
    }

    // SDL copies the event, so a local one will do. A return of 1 means queued; a failed assertion
    // leaves only this helper, and the test goes on.
    void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    void mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        // Motion and button data are different members of the SDL_Event union, so the coordinates
        // must go into the one that the type selects.
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = window->windowId();
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.windowID = window->windowId();
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        push(e);
    }
    void windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = window->windowId();
        e.window.event = what;
        push(e);
    }
    void key(SDL_Keycode code) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = window->windowId();
        e.key.keysym.sym = code;
        push(e);
    }
    // Takes the events in and runs one frame, which delivers the queued input.
    bool pollAndStep() {
        const bool running = window->pollEvents();
        // Input is delivered here and not by pollEvents, so what the layer recorded may be checked
        // only after this step.
        stepFrames(1);
        return running;
    }

    std::unique_ptr<Window> window;
    Scene* scene = nullptr;
    InputLayer* input = nullptr;
};

TEST_F(WindowTest, TheMouseIsASingleTouchInDesignCoordinates) {
    mouse(SDL_MOUSEMOTION, 5, 5);  // no button down: not a touch
    mouse(SDL_MOUSEBUTTONDOWN, 100, 860);
    mouse(SDL_MOUSEMOTION, 110, 850);
    mouse(SDL_MOUSEBUTTONUP, 120, 840);
    EXPECT_TRUE(pollAndStep());
    // Four events give three touches: the first motion came before the button went down and leaves
    // no trace.
    EXPECT_EQ(input->phases, "BME");
    ASSERT_EQ(input->locations.size(), 3u);
    EXPECT_EQ(input->locations[0], Vec2(100, 100));
    EXPECT_EQ(input->locations[1], Vec2(110, 110));
    EXPECT_EQ(input->locations[2], Vec2(120, 120));
}

TEST_F(WindowTest, EscapeAndBackspaceAreTheBackKey) {
    key(SDLK_ESCAPE);
    key(SDLK_BACKSPACE);
    // An ordinary key, to show that not every key counts as back.
    key(SDLK_a);
    EXPECT_TRUE(pollAndStep());
    EXPECT_EQ(input->backKeys, 2);
}

TEST_F(WindowTest, ClosingTheWindowEndsTheRun) {
    windowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_FALSE(window->pollEvents());
    EXPECT_FALSE(window->pollEvents()) << "and stays ended";
}

TEST_F(WindowTest, FocusAndMinimisingAreReportedOnceEachWay) {
    std::vector<bool> reports;
    window->setActivityCallback([&reports](bool active) { reports.push_back(active); });
    mouse(SDL_MOUSEBUTTONDOWN, 100, 860);
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    // The window is still minimised, so gaining focus alone does not make it active; that report
    // comes with the restore below. Minimising after the loss of focus adds none either, as the
    // window was already inactive.
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_TRUE(pollAndStep());
    EXPECT_EQ(reports, std::vector<bool>{false});
    EXPECT_EQ(input->phases, "BC") << "the touch in progress is cancelled";
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    EXPECT_TRUE(pollAndStep());
    EXPECT_EQ(reports, (std::vector<bool>{false, true}));
    EXPECT_TRUE(window->isActive());
}

TEST_F(WindowTest, PresentShowsTheFrameThatWasRendered) {
    Sprite* sprite =
        Sprite::createWithTexture(Texture::createWithSurface(makePicture(40, 40, solid(kRed)), "r"));
    sprite->setPosition(100, 100);
    scene->addChild(sprite);
    // Draws the scene to the headless target; the next call draws the same scene with the window's
    // renderer, for the comparison at the end.
    render(*scene);
    window->renderer().renderFrame(*scene);
    window->present();
    SDL_Surface* shown = SDL_GetWindowSurface(window->sdlWindow());
    ASSERT_NE(shown, nullptr);
    Uint8 r = 0, g = 0, b = 0;
    const auto pixel = [&](int x, int y) {
        const auto* row = reinterpret_cast<const Uint8*>(shown->pixels) + y * shown->pitch;
        Uint32 value = 0;
        // Copied byte by byte because a pixel of the window surface may be shorter than four bytes
        // and need not be aligned for a Uint32.
        std::memcpy(&value, row + x * shown->format->BytesPerPixel, shown->format->BytesPerPixel);
        SDL_GetRGB(value, shown->format, &r, &g, &b);
        return Color4B{r, g, b, 255};
    };
    // The sprite is 40 wide around design (100, 100), so it covers 80 to 120; the pixel at 200 in
    // the same row shows the background.
    EXPECT_EQ(pixel(100, 860), kRed);
    EXPECT_EQ(pixel(200, 860), kBlack);
    // The window and the headless target draw the same pixels.
    EXPECT_EQ(window->pixelAt(100, 860), target->pixelAt(100, 860));
}

TEST_F(WindowTest, ResizingLetterboxesTheFrameAndTouchesFollow) {
    // At 1280 x 960 the height allows a scale of 1, which leaves (1280 - 640) / 2 = 320 pixels of
    // bar on each side. Touches have to take off that offset, hence the 320 + 100 below.
    SDL_SetWindowSize(window->sdlWindow(), 1280, 960);
    mouse(SDL_MOUSEBUTTONDOWN, 320 + 100, 860);
    mouse(SDL_MOUSEBUTTONUP, 320 + 100, 860);
    EXPECT_TRUE(pollAndStep());
    ASSERT_EQ(input->locations.size(), 2u);
    EXPECT_EQ(input->locations[0], Vec2(100, 100));
    EXPECT_EQ(window->getFrameSize(), Size(640, 960)) << "the frame keeps the launcher's size";
    window->present();
}

TEST_F(WindowTest, AWindowAtRestPresentsNothingNewAndEachChangeOnce) {
    director().setRenderer(&window->renderer());
    // With this policy a step draws only if something changed, and present() has a new picture
    // only after such a step.
    director().setDrawPolicy(Director::DrawPolicy::WhenChanged);
    Sprite* sprite =
        Sprite::createWithTexture(Texture::createWithSurface(makePicture(40, 40, solid(kRed)), "r"));
    sprite->setPosition(100, 100);
    scene->addChild(sprite);
    const auto frame = [&] {
        EXPECT_TRUE(pollAndStep());
        window->present();
    };
    frame();
    EXPECT_EQ(window->presentedFrames(), 1u);
    for (int i = 0; i < 120; ++i) frame();
    EXPECT_EQ(window->presentedFrames(), 1u) << "two seconds at rest";
    sprite->setPosition(200, 100);
    frame();
    // The second frame after the move finds nothing changed, so the count rises by one and not by
    // two.
    frame();
    EXPECT_EQ(window->presentedFrames(), 2u);
    EXPECT_EQ(window->pixelAt(200, 860), kRed);
    // Uncovered: the same picture again, without drawing it again.
    const std::uint64_t drawn = director().getDrawnFrames();
    windowEvent(SDL_WINDOWEVENT_EXPOSED);
    frame();
    EXPECT_EQ(window->presentedFrames(), 3u);
    EXPECT_EQ(director().getDrawnFrames(), drawn);
    // The director holds a plain pointer to the window's renderer, which must not outlive the
    // window that TearDown destroys.
    director().setRenderer(nullptr);
}

TEST_F(WindowTest, PostedWorkWakesAWindowWaitingForEvents) {
    // Clears user events left from before, so that the one counted below comes from the post.
    SDL_FlushEvent(SDL_USEREVENT);
    MainQueue::post([] {});
    // Peeking leaves the event in the queue, where waitForEvents then has to take it.
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_USEREVENT, SDL_USEREVENT), 1);
    EXPECT_TRUE(window->waitForEvents(0));
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_USEREVENT, SDL_USEREVENT), 0);
    // Runs the empty job, so that it is not left in the shared queue for the next test.
    MainQueue::drain();
}

TEST(WindowLetterbox, FitsTheFrameCentred) {
    const struct {
        Size window;
        float x, y, scale;
    } cases[] = {
        {Size(640, 960), 0, 0, 1},
        {Size(1280, 960), 320, 0, 1},
        {Size(320, 960), 0, 240, 0.5f},
        {Size(1280, 1920), 0, 0, 2},
    };
    for (const auto& c : cases) {
        // The scale is the smaller of the two ratios and the rest is split evenly: a window of 320
        // x 960 gives min(0.5, 1) = 0.5, a frame 480 high and (960 - 480) / 2 = 240 above it.
        const Window::Letterbox box = Window::letterbox(Size(640, 960), c.window);
        EXPECT_FLOAT_EQ(box.x, c.x);
        EXPECT_FLOAT_EQ(box.y, c.y);
        EXPECT_FLOAT_EQ(box.scale, c.scale);
    }
}

}  // namespace
}  // namespace engine::testing

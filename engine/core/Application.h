#pragma once
// The application object the platform creates once its drawing surface exists (on the desktop, the
// launcher). The game derives from it and fills in the three lifecycle operations; the platform calls
// run() once, then the two transitions as its window or activity loses and regains the foreground.

namespace engine {

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The one live application, or null before it is made.
    [[nodiscard]] static Application* sharedApplication();

    // Start-up: sets up the view and runs the first scene. Returns false when the game cannot start.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Launches the game. The frames themselves are driven by the platform's loop (Director::step).
    [[nodiscard]] bool run();

    // The transitions are applied once each: a second "background" while already in the background
    // (a focus loss followed by a minimise, say) does nothing. Going to the background first tells the
    // running scene (Director::sendFocusLost), then calls applicationDidEnterBackground.
    void enterBackground();
    void enterForeground();
    [[nodiscard]] bool isInBackground() const { return inBackground_; }

private:
    bool inBackground_ = false;
};

}  // namespace engine

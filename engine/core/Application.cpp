#include "engine/core/Application.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"

namespace engine {
namespace {
Application* current = nullptr;
}

Application::Application() {
    if (current != nullptr) log("Application: a second application replaces the first");
    current = this;
}

Application::~Application() {
    if (current == this) current = nullptr;
}

Application* Application::sharedApplication() { return current; }

bool Application::run() { return applicationDidFinishLaunching(); }

void Application::enterBackground() {
    if (inBackground_) return;
    inBackground_ = true;
    // The scene first, while it still runs: a game pauses, so that coming back shows its pause popup.
    Director::shared().sendFocusLost();
    applicationDidEnterBackground();
}

void Application::enterForeground() {
    if (!inBackground_) return;
    inBackground_ = false;
    applicationWillEnterForeground();
}

}  // namespace engine

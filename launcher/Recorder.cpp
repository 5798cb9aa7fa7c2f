/*
 * Turns queued input and commands into lines of text and appends them to an open file. record()
 * takes events from the observer that start() sets on the director, and can be called directly
 * too. start() has to come first, since a reader takes the opening line for the format's mark.
 * finish() ends the text, and a second call, such as the destructor's, does nothing.
 */
#include "launcher/Recorder.h"

#include <cerrno>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/core/Director.h"

namespace launcher {
namespace {

// With 92 frames counted, input is stamped 93.
std::uint64_t nextFrame() { return engine::Director::shared().getFrameCount() + 1; }

struct FromQueued {
    ReplayEvent operator()(const engine::TouchInput& touch) const {
        return replay::Touch{touch.phase, touch.id, touch.point};
    }
    ReplayEvent operator()(const engine::KeyEvent& key) const { return key; }
    ReplayEvent operator()(const engine::BackKeyInput&) const { return replay::Back{}; }
};

}  // namespace

std::unique_ptr<Recorder> Recorder::create(const std::string& path, std::string& reason) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) {
        reason = std::strerror(errno);
        return nullptr;
    }
    return std::make_unique<Recorder>(Key{}, file, path);
}

Recorder::Recorder(Key, std::FILE* file, std::string path) : file_(file), path_(std::move(path)) {}

Recorder::~Recorder() {
    // The observer holds this object's address, so it must be removed, and the end line written,
    // before the file closes.
    finish();
    std::fclose(file_);
}

void Recorder::start(const ReplayHeader& header) {
    write(replayHeaderText(header));
    engine::Director::shared().setInputObserver(
        [this](const engine::QueuedInput& input) { record(std::visit(FromQueued{}, input)); });
}

void Recorder::record(const ReplayEvent& event) {
    if (finished_) return;
    write(replayEntryText(ReplayEntry{nextFrame(), event}));
}

void Recorder::finish() {
    if (finished_) return;
    finished_ = true;
    engine::Director::shared().setInputObserver(nullptr);
    write(replayEndText(engine::Director::shared().getFrameCount()));
}

void Recorder::write(const std::string& text) {
    if (failed_) return;
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0) {
        failed_ = true;
        engine::log("LAUNCHER: the recording %s could not be written on: %s", path_.c_str(),
                    std::strerror(errno));
    }
}

}  // namespace launcher

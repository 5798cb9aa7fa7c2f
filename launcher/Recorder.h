#pragma once
// Writes a recording (launcher/Replay.h) as the run goes: the header when the game starts, then every
// input the director queues from outside a step (touches, keys and gamepad buttons, the back key; the
// built-in player's taps among them) and every command GameCommands carries out, each stamped with
// the frame it comes before, and the end line when the run ends. Each line is flushed as it is
// written, so a run that crashes leaves its recording up to the crash. A write that fails stops the
// recording with one log line; the game goes on.

#include <cstdio>
#include <memory>
#include <string>

#include "launcher/Replay.h"

namespace launcher {

class Recorder final {
    struct Key {};

public:
    // Null and the reason when FILE cannot be written.
    [[nodiscard]] static std::unique_ptr<Recorder> create(const std::string& path, std::string& reason);
    Recorder(Key, std::FILE* file, std::string path);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Writes the header and starts listening to the director's input.
    void start(const ReplayHeader& header);
    void record(const ReplayEvent& event);
    // The end line; the director is no longer listened to.
    void finish();

private:
    void write(const std::string& text);

    std::FILE* file_;
    std::string path_;
    bool failed_ = false;
    bool finished_ = false;
};

}  // namespace launcher

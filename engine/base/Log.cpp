/*
 * Lines formatted by log and lines passed straight to Log::write take the same path: under one
 * mutex to standard error, the file and a bounded queue, so the order is the same in all three.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <deque>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::deque<std::string> recent;
    std::FILE* file = nullptr;
    bool echo = true;
};

LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

void log(const char* format, ...) {
    // Formatted text is cut at 2047 characters, since vsnprintf reserves the last byte for the
    // terminator.
    char buffer[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    Log::write(buffer);
}

void Log::start() { (void)state(); }

bool Log::setFile(const std::string& path) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    // The old file is already closed, so a failed open returns false and leaves file output off.
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
    return path.empty() || s.file != nullptr;
}

void Log::setEcho(bool echo) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.echo = echo;
}

void Log::write(const std::string& line) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.echo) std::fprintf(stderr, "%s\n", line.c_str());
    if (s.file) {
        std::fprintf(s.file, "%s\n", line.c_str());
        // Flushing hands the line to the system at once, so a later crash of the process does not
        // lose it.
        std::fflush(s.file);
    }
    s.recent.push_back(line);
    while (s.recent.size() > kKeptLines) s.recent.pop_front();
}

std::vector<std::string> Log::recentLines() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return {s.recent.begin(), s.recent.end()};
}

void Log::clearRecent() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.recent.clear();
}

}  // namespace engine

#pragma once
// The engine's log: printf-style lines to standard error and, when set, a file. The last lines are
// kept in memory for the launcher's state dump. Safe to call from any thread.

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

class Log final {
public:
    static constexpr std::size_t kKeptLines = 200;

    // Makes the log's state now. An object of static storage duration that may log in its destructor
    // calls this in its constructor: the log is then destroyed after it, never before.
    static void start();

    // Appends every later line to this file as well; an empty path stops it.
    static bool setFile(const std::string& path);
    // Standard error is on by default; tests switch it off to keep their output readable.
    static void setEcho(bool echo);
    static void write(const std::string& line);
    // The newest lines, oldest first, at most kKeptLines.
    [[nodiscard]] static std::vector<std::string> recentLines();
    static void clearRecent();
};

}  // namespace engine

#pragma once
// Files: the writable directory, the resource search path for the generated assets, and whole-file
// reads and atomic writes.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// A whole file read with a ceiling, so that a huge file, a device or an endless pipe cannot exhaust
// memory: past `maxBytes` the read stops (TooLarge), keeping the first `maxBytes` bytes, so that a
// caller can tell where the ceiling was passed.
struct BoundedRead {
    enum class Status { Ok, CannotRead, TooLarge };
    Status status = Status::CannotRead;
    std::vector<std::uint8_t> bytes;
    // Why it could not be read (the system's reason).
    std::string error;

    [[nodiscard]] bool ok() const { return status == Status::Ok; }
};

[[nodiscard]] BoundedRead readAtMost(const std::string& path, std::size_t maxBytes);
// From an open descriptor (standard input), which stays open.
[[nodiscard]] BoundedRead readAtMost(int fd, std::size_t maxBytes);

class FileUtils final {
public:
    static FileUtils& shared();

    // The directory for the settings store, caches, analytics and host records. Defaults to
    // $XDG_DATA_HOME/glintmere/ (~/.local/share/glintmere/ when unset); made on first use; always
    // ends with a separator.
    [[nodiscard]] std::string getWritablePath();
    void setWritablePath(const std::string& directory);

    // Resource names ("splash.png") are looked up in the search path, first directory first.
    void addSearchPath(const std::string& directory);
    void clearSearchPaths();
    [[nodiscard]] const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
    // The full path of the first match; an absolute path is returned as it is; "" when not found.
    [[nodiscard]] std::string fullPathForFilename(const std::string& name) const;

    // A relative path is looked up in the search path.
    [[nodiscard]] bool isFileExist(const std::string& path) const;
    // Files the engine reads whole (pictures, fonts, sheets) are far smaller than this.
    static constexpr std::size_t kMaxReadBytes = std::size_t{64} << 20;

    // A relative path is looked up in the search path. nullopt (and one log line) when unreadable or
    // larger than `maxBytes`.
    [[nodiscard]] std::optional<std::vector<std::uint8_t>> readFile(
        const std::string& path, std::size_t maxBytes = kMaxReadBytes) const;
    // Writes to a temporary file beside the target, then renames it over the target. A target that
    // exists and is not a regular file (a device such as /dev/null or /dev/full, a pipe) cannot be
    // replaced: it is written in place, and a failed write is still a failure.
    [[nodiscard]] bool writeFileAtomically(const std::string& path, const void* data, std::size_t size) const;

private:
    FileUtils() = default;
    // The writable directory may be asked for from worker threads while the main thread sets it.
    mutable std::mutex mutex_;
    std::string writablePath_;
    bool writableMade_ = false;
    std::vector<std::string> searchPaths_;
};

}  // namespace engine

#pragma once
// Files: the writable directory, the resource search path for the generated assets, and whole-file
// reads and atomic writes.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace engine {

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
    // A relative path is looked up in the search path. nullopt (and one log line) when unreadable.
    [[nodiscard]] std::optional<std::vector<std::uint8_t>> readFile(const std::string& path) const;
    // Writes to a temporary file beside the target, then renames it over the target.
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

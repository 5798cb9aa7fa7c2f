#include "engine/services/FileUtils.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string withSeparator(std::string directory) {
    if (directory.empty() || directory.back() != '/') directory.push_back('/');
    return directory;
}

std::string homeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home == '/') return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir == '/') {
        return entry->pw_dir;
    }
    return ".";
}

// The XDG base-directory rule: a relative $XDG_DATA_HOME is invalid and ignored.
std::string defaultWritablePath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const std::string base =
        dataHome && *dataHome == '/' ? std::string(dataHome) : homeDirectory() + "/.local/share";
    return withSeparator(base) + "glintmere/";
}

bool writeAll(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

FileUtils& FileUtils::shared() {
    static FileUtils files;
    return files;
}

std::string FileUtils::getWritablePath() {
    std::lock_guard lock(mutex_);
    if (writablePath_.empty()) writablePath_ = defaultWritablePath();
    if (!writableMade_) {
        std::error_code error;
        fs::create_directories(writablePath_, error);
        if (error || !fs::is_directory(writablePath_)) {
            log("FILES: cannot make the writable directory %s: %s", writablePath_.c_str(),
                error.message().c_str());
        }
        // Tried once: the log line is not repeated on every call.
        writableMade_ = true;
    }
    return writablePath_;
}

void FileUtils::setWritablePath(const std::string& directory) {
    std::lock_guard lock(mutex_);
    writablePath_ = directory.empty() ? std::string() : withSeparator(directory);
    writableMade_ = false;
}

void FileUtils::addSearchPath(const std::string& directory) {
    std::lock_guard lock(mutex_);
    searchPaths_.push_back(withSeparator(directory));
}

void FileUtils::clearSearchPaths() {
    std::lock_guard lock(mutex_);
    searchPaths_.clear();
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    if (name.front() == '/') return name;
    std::lock_guard lock(mutex_);
    for (const std::string& directory : searchPaths_) {
        std::string candidate = directory + name;
        std::error_code error;
        if (fs::is_regular_file(candidate, error)) return candidate;
    }
    return {};
}

bool FileUtils::isFileExist(const std::string& path) const {
    if (path.empty()) return false;
    if (path.front() != '/') return !fullPathForFilename(path).empty();
    std::error_code error;
    return fs::is_regular_file(path, error);
}

std::optional<std::vector<std::uint8_t>> FileUtils::readFile(const std::string& path) const {
    const std::string full = path.empty() || path.front() == '/' ? path : fullPathForFilename(path);
    std::error_code error;
    if (full.empty() || !fs::is_regular_file(full, error)) {
        log("FILES: no file %s", path.c_str());
        return std::nullopt;
    }
    std::ifstream in(full, std::ios::binary);
    std::vector<std::uint8_t> bytes;
    if (in) {
        in.seekg(0, std::ios::end);
        const std::streamoff size = in.tellg();
        in.seekg(0, std::ios::beg);
        if (size >= 0) {
            bytes.resize(static_cast<std::size_t>(size));
            in.read(reinterpret_cast<char*>(bytes.data()), size);
        }
    }
    if (!in) {
        log("FILES: cannot read %s", full.c_str());
        return std::nullopt;
    }
    return bytes;
}

bool FileUtils::writeFileAtomically(const std::string& path, const void* data, std::size_t size) const {
    if (path.empty()) {
        log("FILES: cannot write a file without a name");
        return false;
    }
    std::string temporary = path + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        log("FILES: cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    // The data reaches the disk before the rename, so that a crash leaves the old file or the whole new
    // one, never a short one under the final name.
    bool ok = writeAll(fd, data, size) && ::fsync(fd) == 0;
    const int writeError = errno;
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(temporary.c_str(), path.c_str()) == 0) return true;
    log("FILES: cannot write %s: %s", path.c_str(), std::strerror(ok ? errno : writeError));
    ::unlink(temporary.c_str());
    return false;
}

}  // namespace engine

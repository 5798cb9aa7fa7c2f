/*
 * Resolves file names and moves whole files between disk and memory with POSIX calls. A relative
 * name to be read goes through the search directories to a full path, which is then read in chunks
 * under a byte ceiling. Writes use the path as given, through a temporary file and a rename when
 * the target is an ordinary file or does not exist yet. The object's mutex guards the writable
 * directory and the search list, and is not held while file contents are read or written.
 */
#include "engine/services/FileUtils.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/base/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string withSeparator(std::string directory) {
    if (directory.empty() || directory.back() != '/') directory.push_back('/');
    return directory;
}

// $HOME counts only when absolute; otherwise the password database is asked, and the current
// directory is the last resort.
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

// One write may take only part of the data, so the loop goes on from the first unwritten byte: of
// 100 bytes with 60 taken, the next call offers 40. A call interrupted by a signal is repeated. On
// false, errno still holds the reason.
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

bool writeInPlace(const std::string& path, const void* data, std::size_t size) {
    // Without O_CREAT this opens only what already exists, so a target that vanished after the
    // caller's check is an error and not a new file.
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) {
        log("FILES: cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    const bool ok = writeAll(fd, data, size);
    // Saved before close, which may overwrite errno. A failing close also counts as a failed
    // write, since some errors are reported only there.
    const int writeError = errno;
    if (::close(fd) == 0 && ok) return true;
    log("FILES: cannot write %s: %s", path.c_str(), std::strerror(ok ? errno : writeError));
    return false;
}

}  // namespace

// Reads until the end of the data, an error or the ceiling. At the top of the loop the size is at
// most `maxBytes`, so the subtraction cannot wrap. With a ceiling of 10, the first read asks for
// 11 bytes: getting 11 means TooLarge, trimmed to 10, while getting 10 leads to a one-byte read
// that returns 0 and ends in Ok.
BoundedRead readAtMost(int fd, std::size_t maxBytes) {
    BoundedRead result;
    std::vector<std::uint8_t>& bytes = result.bytes;
    constexpr std::size_t kChunk = 64 * 1024;
    for (;;) {
        // One byte past the ceiling tells a file of exactly `maxBytes` from a longer one.
        const std::size_t left = maxBytes - bytes.size();
        const std::size_t room = left >= kChunk ? kChunk : left + 1;
        const std::size_t used = bytes.size();
        bytes.resize(used + room);
        const ssize_t got = ::read(fd, bytes.data() + used, room);
        if (got < 0) {
            // Takes back the room added for this read, so an interrupted attempt leaves no zero
            // bytes in the result.
            bytes.resize(used);
            if (errno == EINTR) continue;
            result.error = std::strerror(errno);
            bytes.clear();
            return result;
        }
        bytes.resize(used + static_cast<std::size_t>(got));
        if (got == 0) break;
        if (bytes.size() > maxBytes) {
            result.status = BoundedRead::Status::TooLarge;
            bytes.resize(maxBytes);
            return result;
        }
    }
    result.status = BoundedRead::Status::Ok;
    return result;
}

BoundedRead readAtMost(const std::string& path, std::size_t maxBytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        BoundedRead failed;
        failed.error = std::strerror(errno);
        return failed;
    }
    BoundedRead result = readAtMost(fd, maxBytes);
    ::close(fd);
    return result;
}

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
        // The directory is checked as well as the error code. A failure is only logged: the path
        // is still returned, and later writes below it report their own errors.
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
    // An empty argument brings back the default on the next use; withSeparator alone would turn it
    // into the root directory. Clearing the flag below makes the new directory get created then.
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
    // An absolute path comes back without a check that it exists; callers that need the file test
    // it themselves.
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
    // The lookup takes the mutex itself, so it must not be held here.
    if (path.front() != '/') return !fullPathForFilename(path).empty();
    std::error_code error;
    return fs::is_regular_file(path, error);
}

std::optional<std::vector<std::uint8_t>> FileUtils::readFile(const std::string& path,
                                                             std::size_t maxBytes) const {
    const std::string full = path.empty() || path.front() == '/' ? path : fullPathForFilename(path);
    std::error_code error;
    // Requiring a regular file turns away directories, and also pipes, whose opening could block.
    if (full.empty() || !fs::is_regular_file(full, error)) {
        log("FILES: no file %s", path.c_str());
        return std::nullopt;
    }
    BoundedRead read = readAtMost(full, maxBytes);
    if (read.status == BoundedRead::Status::TooLarge) {
        log("FILES: %s is larger than %zu bytes; not read", full.c_str(), maxBytes);
        return std::nullopt;
    }
    if (!read.ok()) {
        log("FILES: cannot read %s: %s", full.c_str(), read.error.c_str());
        return std::nullopt;
    }
    // The explicit move is needed because a member is returned: without it the whole buffer would
    // be copied into the optional.
    return std::move(read.bytes);
}

bool FileUtils::writeFileAtomically(const std::string& path, const void* data, std::size_t size) const {
    if (path.empty()) {
        log("FILES: cannot write a file without a name");
        return false;
    }
    struct stat existing {};
    // A target that does not exist makes stat fail and takes the temporary-file route below, as an
    // ordinary file does.
    if (::stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        if (S_ISDIR(existing.st_mode)) {
            log("FILES: cannot write %s: it is a directory", path.c_str());
            return false;
        }
        return writeInPlace(path, data, size);
    }
    std::string temporary = path + ".XXXXXX";
    // mkostemp replaces the six X's in the string itself, so `temporary` afterwards holds the real
    // name for the rename or the removal. Being in the target's directory keeps the rename within
    // one file system, which rename requires.
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        log("FILES: cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    // The data reaches the disk before the rename, so that a crash leaves the old file or the whole new
    // one, never a short one under the final name.
    bool ok = writeAll(fd, data, size) && ::fsync(fd) == 0;
    const int writeError = errno;
    // close stands first so that the descriptor is released even when writing failed.
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(temporary.c_str(), path.c_str()) == 0) return true;
    log("FILES: cannot write %s: %s", path.c_str(), std::strerror(ok ? errno : writeError));
    ::unlink(temporary.c_str());
    return false;
}

}  // namespace engine

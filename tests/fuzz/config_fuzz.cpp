// The configuration file (JSON), read from a file as the launcher reads it.

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "engine/services/Config.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// The path lives in a function-local static so that the start-up hook can set it once and each
// input can reuse it. The reference is returned non-const for that one assignment.
std::string& inputPath() {
    static std::string path;
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    char pattern[] = "/tmp/glintmere-fuzz-config-XXXXXX";
    // mkstemp writes the chosen name over the X's, so the pattern must be a writable array. It
    // also creates the file, which the open for each input relies on, having no O_CREAT.
    const int fd = mkstemp(pattern);
    if (fd >= 0) close(fd);
    inputPath() = pattern;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // O_TRUNC drops the previous input, whose tail would otherwise follow a shorter one.
    const int fd = open(inputPath().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) return 0;
    // A short write counts as a failure, so the parser is not run on a cut input.
    const bool written = write(fd, data, size) == static_cast<ssize_t>(size);
    close(fd);
    if (!written) return 0;
    engine::Config config({{"PROMOTION_HOST", "storage.example.com"}, {"ACH_05", "PLACEHOLDER_ACH_05"}});
    if (config.loadFile(inputPath())) {
        (void)config.getString("PROMOTION_HOST", "");
        (void)config.getInt("PROMOTION_HOST", 0);
        (void)config.getInt("EXTRA", 0);
    }
    engine::Log::clearRecent();
    return 0;
}

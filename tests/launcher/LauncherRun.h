#pragma once
// Runs the built launcher as a child process in a private temporary directory (its working directory
// and data directory) and collects its exit status and output.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace launchertest {

struct RunResult {
    int exitStatus = -1;  // the exit code, or -1 when the process did not exit normally
    std::string out;
    std::string err;
};

class LauncherSandbox final {
public:
    LauncherSandbox();
    ~LauncherSandbox();
    LauncherSandbox(const LauncherSandbox&) = delete;
    LauncherSandbox& operator=(const LauncherSandbox&) = delete;

    [[nodiscard]] const std::string& directory() const { return directory_; }
    [[nodiscard]] std::string dataDirectory() const { return directory_ + "/data"; }
    [[nodiscard]] std::string path(const std::string& name) const { return directory_ + "/" + name; }
    void writeFile(const std::string& name, const std::string& text) const;
    [[nodiscard]] std::string readFile(const std::string& name) const;

    // The launcher with exactly these arguments; `input` is its standard input; `environment` sets
    // NAME=VALUE entries over the test's own environment.
    [[nodiscard]] RunResult runRaw(const std::vector<std::string>& arguments, const std::string& input = "",
                                   const std::vector<std::string>& environment = {}) const;
    // The launcher with these arguments, sent SIGTERM once its standard error shows `line` (or after a
    // minute, when it never does); `environment` as for runRaw.
    [[nodiscard]] RunResult runThenTerminate(const std::vector<std::string>& arguments,
                                             const std::string& line,
                                             const std::vector<std::string>& environment = {}) const;
    // The launcher headless, without a host, on this sandbox's data directory, with `script` as its
    // script file, plus the extra arguments.
    [[nodiscard]] RunResult runScript(const std::string& script,
                                      const std::vector<std::string>& extra = {}) const;
    // runScript with "dump -" appended: the parsed dump (the test fails when there is none).
    [[nodiscard]] nlohmann::json dumpAfter(const std::string& script,
                                           const std::vector<std::string>& extra = {}) const;

private:
    [[nodiscard]] RunResult run(const std::vector<std::string>& arguments, const std::string& input,
                                const std::vector<std::string>& environment,
                                const std::string& terminateAfter) const;

    std::string directory_;
};

}  // namespace launchertest

/*
 * Starts the built launcher, waits for it to end and hands back its exit status and output. The
 * public ways to run it all end in `run`: dumpAfter builds on runScript, which builds on runRaw.
 * The child's standard streams are files in the sandbox, so a long output cannot block it as a
 * full pipe would, and they are read in full once it has exited. Every run overwrites these files,
 * so runs in one sandbox must follow one another. Other files, the data directory among them, last
 * until the sandbox is destroyed, which lets a test check what one run leaves for the next.
 */
#include "tests/launcher/LauncherRun.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace launchertest {
namespace {

// The build directory has to be an absolute path, since the child changes its directory before the
// program is executed.
std::string launcherPath() { return std::string(GLINTMERE_BUILD_DIR) + "/glintmere"; }

// A file that does not exist reads as an empty string. The polling in `run` relies on this, as do
// tests that wait for a file to appear.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

LauncherSandbox::LauncherSandbox() {
    const char* base = std::getenv("TMPDIR");
    // An unset and an empty TMPDIR both fall back to /tmp. mkdtemp then overwrites the six X's in
    // place, so `pattern` ends up holding the real directory name.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/glintmere-launcher-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed for " << pattern;
    directory_ = pattern;
}

LauncherSandbox::~LauncherSandbox() {
    std::error_code ignored;
    // The overload taking an error code is used so that a failed removal does not throw out of the
    // destructor.
    std::filesystem::remove_all(directory_, ignored);
}

void LauncherSandbox::writeFile(const std::string& name, const std::string& text) const {
    std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
    out << text;
}

std::string LauncherSandbox::readFile(const std::string& name) const { return slurp(path(name)); }

RunResult LauncherSandbox::runRaw(const std::vector<std::string>& arguments, const std::string& input,
                                  const std::vector<std::string>& environment) const {
    // The empty last argument means that no signal is sent: the call waits, without a time limit,
    // until the launcher ends by itself.
    return run(arguments, input, environment, "");
}

RunResult LauncherSandbox::runThenTerminate(const std::vector<std::string>& arguments,
                                            const std::string& line,
                                            const std::vector<std::string>& environment) const {
    return run(arguments, "", environment, line);
}

RunResult LauncherSandbox::run(const std::vector<std::string>& arguments, const std::string& input,
                               const std::vector<std::string>& environment,
                               const std::string& terminateAfter) const {
    const std::string inPath = path(".stdin");
    const std::string outPath = path(".stdout");
    const std::string errPath = path(".stderr");
    // Written before the spawn because the child opens it without O_CREAT. Empty input gives the
    // child an immediate end of file.
    writeFile(".stdin", input);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addchdir_np(&actions, directory_.c_str());

    std::vector<std::string> argv = {launcherPath()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> pointers;
    // The pointers refer into the strings of `argv`, so they are taken only once the vector is
    // complete; a later insertion could move the strings. The list must end with a null pointer.
    for (std::string& a : argv) pointers.push_back(a.data());
    pointers.push_back(nullptr);

    // The test's entries replace the inherited ones of the same name: a child reading its environment
    // into a map (the JVM does) must not see the inherited value instead.
    std::vector<std::string> variables = environment;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string inherited(*e);
        // The name keeps its "=", so an entry "PATH=/bin" from the test replaces PATH but not a
        // variable such as PATH_EXTRA.
        const std::string name = inherited.substr(0, inherited.find('=') + 1);
        const bool replaced = std::any_of(environment.begin(), environment.end(),
                                          [&](const std::string& own) { return own.starts_with(name); });
        if (!replaced) variables.push_back(inherited);
    }
    std::vector<char*> envp;
    for (std::string& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);

    RunResult result;
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, pointers.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << argv[0];
        return result;
    }
    if (!terminateAfter.empty()) {
        // 1200 polls of 50 ms make the one-minute limit.
        constexpr int kPolls = 1200;
        for (int i = 0; i < kPolls && slurp(errPath).find(terminateAfter) == std::string::npos; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // The child has not been waited for yet, so `pid` still belongs to it even if it has
        // already exited.
        kill(pid, SIGTERM);
    }
    int status = 0;
    // A signal arriving in the test process can interrupt the wait, which is then simply repeated.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            ADD_FAILURE() << "lost the launcher process";
            return result;
        }
    }
    // A launcher killed by SIGTERM gives -1, while one that catches it and leaves normally gives
    // its own exit code.
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = slurp(outPath);
    result.err = slurp(errPath);
    return result;
}

RunResult LauncherSandbox::runScript(const std::string& script, const std::vector<std::string>& extra) const {
    writeFile("test.script", script);
    std::vector<std::string> arguments = {
        "--headless", "--host", "none", "--data-dir", dataDirectory(), "--script", path("test.script")};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return runRaw(arguments);
}

nlohmann::json LauncherSandbox::dumpAfter(const std::string& script,
                                          const std::vector<std::string>& extra) const {
    RunResult run = runScript(script + "\ndump -\n", extra);
    // EXPECT is used because ASSERT cannot return from a function that has a result. The whole of
    // standard output must be one JSON document, so `script` must not dump to "-" itself.
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    nlohmann::json dump = nlohmann::json::parse(run.out, nullptr, false);
    EXPECT_FALSE(dump.is_discarded()) << "no dump on standard output: " << run.out << "\n" << run.err;
    // An empty object lets the caller go on to look up fields and get null, where a discarded
    // value would throw.
    return dump.is_discarded() ? nlohmann::json::object() : dump;
}

}  // namespace launchertest

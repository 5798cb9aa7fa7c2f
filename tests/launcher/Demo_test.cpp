// The headless demo of scripts/play.sh (scripts/demo.script): each of its screenshots is a moment of
// its own, far from every other one, and shows what its name says, which the state dumped beside it
// tells.

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/PictureCodec.h"
#include "tests/launcher/LauncherRun.h"

namespace {

using launchertest::LauncherSandbox;
using launchertest::RunResult;
using nlohmann::json;

constexpr int kPlaying = 1;  // the game's gameState while a level is played

struct Moment {
    const char* screenshot;
    const char* shows;
    std::function<bool(const json& state)> seen;
};

bool inScene(const json& state, const char* scene) { return state.value("scene", "") == scene; }

// A part of the dump, or an empty object when the state has none (a scene's part outside the scene).
const json& part(const json& state, const char* name) {
    static const json none = json::object();
    return state.contains(name) && state[name].is_object() ? state[name] : none;
}

const json& game(const json& state) { return part(state, "game"); }
const json& menu(const json& state) { return part(state, "menu"); }

// The demo's moments in the order it takes them.
const std::vector<Moment>& demoMoments() {
    static const std::vector<Moment> moments = {
        {"01_splash.png", "the splash", [](const json& s) { return inScene(s, "SplashScene"); }},
        {"02_menu.png", "the main menu, no popup",
         [](const json& s) {
             return inScene(s, "MenuScene") && menu(s).value("popup", json("absent")).is_null();
         }},
        {"03_game_in_progress.png", "a Classic level in play, points scored",
         [](const json& s) {
             return inScene(s, "GameScene") && game(s).value("gameState", 0) == kPlaying &&
                    game(s).value("score", 0) > 0;
         }},
        {"04_special_pair_blast.png", "the thunder and the bomb going off together",
         [](const json& s) {
             return game(s).value("isBusy", false) &&
                    part(part(s, "sound"), "effectCounts").value("thunder2.ogg", 0) >= 1;
         }},
        {"05_level_up.png", "the level-up picture, arrived",
         [](const json& s) {
             return game(s).value("isLevelUp", false) && game(s).value("isLevelUpAnimDone", false);
         }},
        {"06_game_over.png", "the game-over popup",
         [](const json& s) { return game(s).value("popup", json()) == "gameover"; }},
        {"07_menu_again.png", "the menu again, offering to continue the saved Classic game",
         [](const json& s) {
             return inScene(s, "MenuScene") && menu(s).value("popup", json()) == "continue" &&
                    menu(s).value("continueVisible", false);
         }},
    };
    return moments;
}

struct DemoRun {
    std::string script;                    // the demo with a dump after every screenshot
    std::vector<std::string> screenshots;  // in the order the demo takes them
};

// Every "screenshot NAME.png" line of the demo followed by "dump NAME.json".
DemoRun withDumps(const std::string& demo) {
    DemoRun run;
    std::istringstream lines(demo);
    std::string line;
    const std::string command = "screenshot ";
    while (std::getline(lines, line)) {
        run.script += line + "\n";
        if (!line.starts_with(command)) continue;
        const std::string file = line.substr(command.size());
        run.screenshots.push_back(file);
        run.script += "dump " + file.substr(0, file.rfind('.')) + ".json\n";
    }
    return run;
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// What a failure needs to show of a state: the scene and its part of the dump.
std::string summary(const json& state) {
    json shown = json::object();
    for (const char* part : {"scene", "menu", "game"}) {
        if (state.contains(part)) shown[part] = state[part];
    }
    return shown.dump(1);
}

// The share of pixels that differ, from 0 to 1.
double differingShare(const engine::Picture& a, const engine::Picture& b) {
    if (a.width != b.width || a.height != b.height) return 1;
    std::size_t differing = 0;
    for (std::size_t i = 0; i + 3 < a.pixels.size(); i += 4) {
        if (a.pixels[i] != b.pixels[i] || a.pixels[i + 1] != b.pixels[i + 1] ||
            a.pixels[i + 2] != b.pixels[i + 2])
            ++differing;
    }
    return static_cast<double>(differing) / (static_cast<double>(a.pixels.size()) / 4);
}

TEST(LauncherDemo, EveryScreenshotIsADistinctMomentShowingWhatItsNameSays) {
    const std::string demo = readText(std::string(GLINTMERE_SOURCE_DIR) + "/scripts/demo.script");
    ASSERT_FALSE(demo.empty()) << "scripts/demo.script";
    const DemoRun run = withDumps(demo);
    LauncherSandbox sandbox;
    const RunResult result = sandbox.runScript(run.script);
    ASSERT_EQ(result.exitStatus, 0) << result.err;

    const std::vector<Moment>& moments = demoMoments();
    std::vector<std::string> expected;
    for (const Moment& moment : moments) expected.emplace_back(moment.screenshot);
    ASSERT_EQ(run.screenshots, expected);

    std::vector<engine::Picture> pictures;
    for (const Moment& moment : moments) {
        const std::string name = moment.screenshot;
        std::string error;
        std::optional<engine::Picture> picture = engine::PictureCodec::decodeFile(sandbox.path(name), &error);
        ASSERT_TRUE(picture) << name << ": " << error;
        EXPECT_EQ(picture->width, 640);
        EXPECT_EQ(picture->height, 960);
        pictures.push_back(std::move(*picture));

        const json state =
            json::parse(sandbox.readFile(name.substr(0, name.rfind('.')) + ".json"), nullptr, false);
        ASSERT_FALSE(state.is_discarded()) << name;
        EXPECT_TRUE(moment.seen(state))
            << name << " should show " << moment.shows << "; the scene: " << summary(state);
    }

    // A tenth of the picture at least: a star twinkling elsewhere does not make a moment distinct.
    constexpr double kDistinct = 0.1;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        for (std::size_t j = i + 1; j < pictures.size(); ++j) {
            EXPECT_GE(differingShare(pictures[i], pictures[j]), kDistinct)
                << moments[i].screenshot << " and " << moments[j].screenshot << " look alike";
        }
    }
}

}  // namespace

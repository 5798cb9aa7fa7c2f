// assetgen: draws and synthesises every asset the game names.
//
//   assetgen generate --manifest FILE [--fonts DIR] --out DIR [--threads N]
//   assetgen contact-sheet --manifest FILE --assets DIR [--fonts DIR] --out FILE.png
//   assetgen promotion-demo [--fonts DIR] --out DIR
//
// --fonts is the folder of the DejaVu fonts, by default the one found when the build was set up.
//
// The build runs "generate" whenever the generator or its manifest changes; "contact-sheet"
// draws every frame and picture of a generated folder on one page for people to look at;
// "promotion-demo" draws the demo cross-promotion catalogue the desktop's catalogue server serves.

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>

#include "tools/assetgen/ContactSheet.h"
#include "tools/assetgen/Generator.h"
#include "tools/assetgen/Manifest.h"
#include "tools/assetgen/demo/PromotionDemo.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: assetgen generate --manifest FILE [--fonts DIR] --out DIR [--threads N]\n"
                 "       assetgen contact-sheet --manifest FILE --assets DIR [--fonts DIR] --out FILE.png\n"
                 "       assetgen promotion-demo [--fonts DIR] --out DIR\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string command = argv[1];
    std::map<std::string, std::string> options;
    for (int i = 2; i < argc; i += 2) {
        if (i + 1 >= argc || std::string(argv[i]).rfind("--", 0) != 0) return usage();
        options[argv[i] + 2] = argv[i + 1];
    }
    auto option = [&options](const char* name) {
        const auto found = options.find(name);
        return found == options.end() ? std::string() : found->second;
    };
    const std::string fonts = option("fonts").empty() ? std::string(GLINTMERE_FONT_DIR) : option("fonts");
    if (command == "promotion-demo") {
        if (option("out").empty()) return usage();
        return assetgen::writePromotionDemo(option("out"), fonts) ? 0 : 1;
    }

    const assetgen::ManifestParse parsed = assetgen::loadManifest(option("manifest"));
    if (!parsed.manifest) {
        std::fprintf(stderr, "assetgen: %s\n", parsed.error.c_str());
        return 1;
    }
    if (command == "generate") {
        assetgen::GeneratorOptions generator;
        generator.outputDirectory = option("out");
        generator.fontDirectory = fonts;
        if (generator.outputDirectory.empty()) return usage();
        const unsigned cores = std::thread::hardware_concurrency();
        generator.threads = option("threads").empty() ? static_cast<int>(cores == 0 ? 2 : std::min(cores, 4u))
                                                      : std::atoi(option("threads").c_str());
        if (generator.threads < 1) generator.threads = 1;
        return assetgen::generateAssets(*parsed.manifest, generator) ? 0 : 1;
    }
    if (command == "contact-sheet") {
        if (option("assets").empty() || option("out").empty()) return usage();
        return assetgen::writeContactSheet(*parsed.manifest, option("assets"), fonts, option("out")) ? 0 : 1;
    }
    return usage();
}

#pragma once
// Draws, packs, bakes and synthesises every asset of the manifest into one folder. The same
// manifest and fonts always give the same bytes; independent assets are made on several threads.

#include <string>

#include "tools/assetgen/Manifest.h"

namespace assetgen {

struct GeneratorOptions {
    std::string outputDirectory;
    std::string fontDirectory;
    int threads = 2;
};

// Checks that the manifest and the recipes cover each other exactly; returns the problems, one a line.
[[nodiscard]] std::string coverageProblems(const Manifest& manifest);

// Makes every asset; false after reporting the problems on standard error.
[[nodiscard]] bool generateAssets(const Manifest& manifest, const GeneratorOptions& options);

}  // namespace assetgen

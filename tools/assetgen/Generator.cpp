/*
 * Turns a parsed manifest into files by running one job per asset on a small pool of threads. The
 * work has two stages: first sounds, pictures, fonts and loose frames, then the sheets, which take
 * the finished frames out of a shared map. A job returns an empty string on success or a message
 * on failure, and a failure in the first stage skips the second. Typefaces stays open across both
 * stages. Old files are removed last, after full success.
 */
#include "tools/assetgen/Generator.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tools/assetgen/BitmapFont.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/OggWriter.h"
#include "tools/assetgen/Recipes.h"
#include "tools/assetgen/SheetPacker.h"
#include "tools/assetgen/Sounds.h"
#include "tools/assetgen/Typefaces.h"

namespace assetgen {
namespace {

constexpr int kMaxPageSize = 2048;
// Vorbis quality: the long stereo tunes at the encoder's base rate keep the sound set small; the
// short effects can afford more.
constexpr float kMusicQuality = 0.0f;
constexpr float kEffectQuality = 0.3f;

SurfacePtr drawRecipe(const Recipe& recipe) {
    Canvas canvas(recipe.width, recipe.height);
    cairo_save(canvas.cr());
    recipe.draw(canvas.cr());
    cairo_restore(canvas.cr());
    return canvas.release();
}

bool writeFile(const std::string& path, const void* data, std::size_t size, std::string& error) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    // One test covers both steps, because a stream that failed to open stays failed through
    // write().
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

// Synthesises and encodes one sound; a score the synthesiser cannot read is reported like any
// other failure.
std::string writeSound(const ManifestEntry& entry, float quality, const std::string& out) {
    std::vector<std::uint8_t> bytes;
    std::string problem;
    try {
        // at() throws std::out_of_range for an unknown name, which the handler below does not
        // catch. coverageProblems() rules that out before the jobs start; an exception leaving a
        // job on a pool thread would end the program.
        const Track track = soundRecipes().at(entry.name)();
        if (!encodeOgg(track.channels(), Track::kRate, quality, bytes, problem))
            return entry.name + ": " + problem;
    } catch (const std::invalid_argument& unreadable) {
        return entry.name + ": " + unreadable.what();
    }
    return writeFile(out + entry.name, bytes.data(), bytes.size(), problem) ? std::string() : problem;
}

// Runs the jobs on a few threads; each job reports its own failure as a message.
std::vector<std::string> runJobs(const std::vector<std::function<std::string()>>& jobs, int threads) {
    // Hands out job indexes. Each increment yields a different one, so no job runs twice. Every
    // worker overshoots once before it stops: five jobs and two workers leave the counter at 7.
    std::atomic<std::size_t> next{0};
    std::mutex mutex;
    std::vector<std::string> problems;
    auto worker = [&] {
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            std::string problem = jobs[i]();
            if (!problem.empty()) {
                const std::lock_guard lock(mutex);
                problems.push_back(std::move(problem));
            }
        }
    };
    std::vector<std::thread> pool;
    // The calling thread is a worker too, so one thread fewer is started, and a count of 1 or less
    // runs the jobs here in order.
    for (int i = 1; i < threads; ++i) pool.emplace_back(worker);
    worker();
    // Workers hold references to the locals above, so they must be joined before returning.
    // Messages are in order of completion, which can differ between runs.
    for (std::thread& thread : pool) thread.join();
    return problems;
}

// Looks at the folder itself, not at its subfolders, and leaves files with other extensions alone.
// The names in written must be bare file names, since they are compared with filename(). A folder
// that cannot be opened or a file that cannot be deleted is passed over without a message.
void removeStaleFiles(const std::string& directory, const std::vector<std::string>& written) {
    const std::set<std::string> keep(written.begin(), written.end());
    std::error_code ignored;
    for (const auto& item : std::filesystem::directory_iterator(directory, ignored)) {
        const std::string name = item.path().filename().string();
        const std::string extension = item.path().extension().string();
        const bool ours =
            extension == ".png" || extension == ".plist" || extension == ".fnt" || extension == ".ogg";
        if (item.is_regular_file() && ours && keep.count(name) == 0) {
            std::fprintf(stderr, "assetgen: removing %s, which the manifest no longer names\n", name.c_str());
            std::filesystem::remove(item.path(), ignored);
        }
    }
}

}  // namespace

std::string coverageProblems(const Manifest& manifest) {
    std::string problems;
    const Recipes& recipes = allRecipes();
    const auto& fonts = fontStyles();
    const auto& sounds = soundRecipes();
    for (const ManifestEntry& entry : manifest.entries) {
        const bool drawn = entry.kind == AssetKind::Picture || entry.kind == AssetKind::Frame;
        const bool sound = entry.kind == AssetKind::Sound || entry.kind == AssetKind::Music;
        // Sheets have no recipe of their own and pass here, as they are packed from their frames.
        if ((drawn && recipes.count(entry.name) == 0) ||
            (entry.kind == AssetKind::Font && fonts.count(entry.name) == 0) ||
            (sound && sounds.count(entry.name) == 0)) {
            problems +=
                "manifest line " + std::to_string(entry.line) + ": nothing makes " + entry.name + "\n";
        }
    }
    // A name listed under an unsuitable kind counts as unlisted, because the jobs are picked by
    // kind.
    auto unlisted = [&](const std::string& name, std::initializer_list<AssetKind> kinds) {
        const ManifestEntry* entry = manifest.find(name);
        for (AssetKind kind : kinds) {
            if (entry != nullptr && entry->kind == kind) return;
        }
        problems += name + " is made but not in the manifest\n";
    };
    for (const auto& [name, recipe] : recipes) unlisted(name, {AssetKind::Picture, AssetKind::Frame});
    for (const auto& [name, style] : fonts) unlisted(name, {AssetKind::Font});
    for (const auto& [name, make] : sounds) unlisted(name, {AssetKind::Sound, AssetKind::Music});
    return problems;
}

bool generateAssets(const Manifest& manifest, const GeneratorOptions& options) {
    const std::string problems = coverageProblems(manifest);
    if (!problems.empty()) {
        std::fprintf(stderr, "assetgen: the manifest and the recipes disagree:\n%s", problems.c_str());
        return false;
    }
    std::error_code made;
    std::filesystem::create_directories(options.outputDirectory, made);
    // create_directories() also returns false when the folder already exists, so the error code
    // decides.
    if (made) {
        std::fprintf(stderr, "assetgen: cannot make %s: %s\n", options.outputDirectory.c_str(),
                     made.message().c_str());
        return false;
    }
    std::string error;
    if (!Typefaces::open(options.fontDirectory, error)) {
        std::fprintf(stderr, "assetgen: %s\n", error.c_str());
        Typefaces::close();
        return false;
    }
    const std::string out = options.outputDirectory + "/";
    const Recipes& recipes = allRecipes();

    // Frames are drawn first (in parallel) and kept until their sheet is packed.
    std::map<std::string, SurfacePtr> framePictures;
    // Guards framePictures while frame jobs insert their finished drawings. The second stage can
    // do without it, since the workers are joined by then and the map is used on this thread
    // alone.
    std::mutex frameMutex;
    std::vector<std::function<std::string()>> jobs;
    // The longest jobs go first so that the threads finish together.
    for (const ManifestEntry* entry : manifest.ofKind(AssetKind::Music)) {
        // entry points into manifest.entries, which outlives the job because runJobs() returns
        // after the last job has ended.
        jobs.emplace_back([entry, out] { return writeSound(*entry, kMusicQuality, out); });
    }
    for (const ManifestEntry* entry : manifest.ofKind(AssetKind::Picture)) {
        jobs.emplace_back([entry, out, &recipes] {
            const SurfacePtr picture = drawRecipe(recipes.at(entry->name));
            return writePng(picture.get(), out + entry->name) ? std::string() : "cannot write " + entry->name;
        });
    }
    for (const ManifestEntry* entry : manifest.ofKind(AssetKind::Frame)) {
        jobs.emplace_back([entry, &recipes, &framePictures, &frameMutex] {
            SurfacePtr picture = drawRecipe(recipes.at(entry->name));
            const std::lock_guard lock(frameMutex);
            framePictures[entry->name] = std::move(picture);
            return std::string();
        });
    }
    for (const ManifestEntry* entry : manifest.ofKind(AssetKind::Font)) {
        jobs.emplace_back([entry, out] {
            std::string problem;
            const std::string page = pageFileName(*entry);
            auto font = bakeFont(fontStyles().at(entry->name), page, problem);
            if (!font) return entry->name + ": " + problem;
            if (!writePng(font->page.get(), out + page)) return "cannot write " + page;
            return writeFile(out + entry->name, font->text.data(), font->text.size(), problem) ? std::string()
                                                                                               : problem;
        });
    }
    for (const ManifestEntry* entry : manifest.ofKind(AssetKind::Sound)) {
        jobs.emplace_back([entry, out] { return writeSound(*entry, kEffectQuality, out); });
    }
    std::vector<std::string> failures = runJobs(jobs, options.threads);

    if (failures.empty()) {
        std::vector<std::function<std::string()>> sheets;
        for (const ManifestEntry* sheet : manifest.ofKind(AssetKind::Sheet)) {
            std::vector<SheetFrame> frames;
            for (const ManifestEntry* frame : manifest.framesOf(sheet->name)) {
                // Moves the surface out and leaves a null one in the map, which works because a
                // frame belongs to one sheet and its name is unique. at() finds the name, as the
                // frame jobs have all succeeded by now.
                frames.push_back({frame->name, std::move(framePictures.at(frame->name))});
            }
            // std::function needs a callable that can be copied and a SurfacePtr cannot be, so the
            // frames travel behind a shared_ptr. The job moves them out of the vector and must
            // therefore run just once.
            sheets.emplace_back(
                [sheet, out, frames = std::make_shared<std::vector<SheetFrame>>(std::move(frames))] {
                    std::string problem;
                    auto packed = packSheet(std::move(*frames), kMaxPageSize, problem);
                    if (!packed) return sheet->name + ": " + problem;
                    const std::string page = pageFileName(*sheet);
                    if (!writePng(packed->page.get(), out + page)) return "cannot write " + page;
                    const std::string plist = sheetPlist(*packed, page);
                    return writeFile(out + sheet->name, plist.data(), plist.size(), problem) ? std::string()
                                                                                             : problem;
                });
        }
        failures = runJobs(sheets, options.threads);
    }
    // Reached after failures too, so leftover frames are freed and Typefaces is closed on either
    // outcome.
    framePictures.clear();
    Typefaces::close();

    for (const std::string& failure : failures) std::fprintf(stderr, "assetgen: %s\n", failure.c_str());
    if (!failures.empty()) return false;
    // Comes after the failure check, so a failed run deletes no old files, though it may already
    // have overwritten some.
    removeStaleFiles(options.outputDirectory, manifest.outputFiles());
    return true;
}

}  // namespace assetgen

// The generated sounds as the game's sound engine will read them: every file decodes through
// libvorbisfile at 44100 Hz, effects are short and peak near -3 dBFS, the chimes ring above 11 kHz,
// the tunes are 45 to 90 s of whole bars, quieter, and loop without a click, a gap or a fade; the
// set stays small. The encoder keeps the length and level of what it is given.

#include "tools/assetgen/Sounds.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <set>

#include "tests/tools/assetgen/AssetTestSupport.h"
#include "tools/assetgen/OggWriter.h"
#include "tools/assetgen/Tunes.h"

namespace assetgen {
namespace {

struct Decoded {
    long rate = 0;
    std::vector<std::vector<float>> channels;

    [[nodiscard]] std::size_t frames() const { return channels.empty() ? 0 : channels.front().size(); }
    [[nodiscard]] double seconds() const { return static_cast<double>(frames()) / static_cast<double>(rate); }
    [[nodiscard]] double peakDbfs() const {
        float peak = 0;
        for (const auto& channel : channels) {
            for (float s : channel) peak = std::max(peak, std::fabs(s));
        }
        return 20 * std::log10(std::max(peak, 1e-9f));
    }
};

std::optional<Decoded> decode(const std::string& path) {
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) return std::nullopt;
    Decoded decoded;
    const vorbis_info* info = ov_info(&file, -1);
    decoded.rate = info->rate;
    decoded.channels.resize(static_cast<std::size_t>(info->channels));
    float** pcm = nullptr;
    int section = 0;
    for (long count; (count = ov_read_float(&file, &pcm, 4096, &section)) > 0;) {
        for (std::size_t c = 0; c < decoded.channels.size(); ++c)
            decoded.channels[c].insert(decoded.channels[c].end(), pcm[c], pcm[c] + count);
    }
    ov_clear(&file);
    return decoded;
}

const Decoded& decodedAsset(const std::string& name) {
    static std::map<std::string, Decoded> cache;
    auto found = cache.find(name);
    if (found == cache.end()) {
        std::optional<Decoded> decoded = decode(testing::assetPath(name));
        if (!decoded) ADD_FAILURE() << name << " does not decode";
        found = cache.emplace(name, decoded.value_or(Decoded{})).first;
    }
    return found->second;
}

double quantile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1))];
}

double rmsDbfs(const std::vector<float>& samples, std::size_t from, std::size_t count) {
    double sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double s = samples[(from + i) % samples.size()];
        sum += s * s;
    }
    return 10 * std::log10(std::max(sum / static_cast<double>(count), 1e-12));
}

std::vector<const ManifestEntry*> entriesOf(AssetKind kind) {
    std::vector<const ManifestEntry*> entries;
    for (const ManifestEntry& entry : testing::realManifest().entries) {
        if (entry.kind == kind) entries.push_back(&entry);
    }
    return entries;
}

TEST(GeneratedSounds, EffectsAreShortMonoAndPeakNearMinusThreeDbfs) {
    for (const ManifestEntry* entry : entriesOf(AssetKind::Sound)) {
        SCOPED_TRACE(entry->name);
        const Decoded& sound = decodedAsset(entry->name);
        ASSERT_EQ(sound.channels.size(), 1u);
        EXPECT_EQ(sound.rate, 44100);
        EXPECT_GE(sound.seconds(), 0.05);
        EXPECT_LE(sound.seconds(), 2.0);
        // Lossy coding moves a peak by a fraction of a decibel; none may reach full scale.
        EXPECT_GT(sound.peakDbfs(), -4.5) << "quieter than the other effects";
        EXPECT_LT(sound.peakDbfs(), -1.5) << "louder than the other effects";
    }
}

// The share of a sound's energy above `cutoff` Hz, from one discrete Fourier transform of all of it
// (zero-padded to a power of two).
double shareAbove(const std::vector<float>& samples, double rate, double cutoff) {
    std::size_t size = 1;
    while (size < samples.size()) size *= 2;
    std::vector<std::complex<double>> bins(size);
    for (std::size_t i = 0; i < samples.size(); ++i) bins[i] = samples[i];
    for (std::size_t i = 1, j = 0; i < size; ++i) {
        std::size_t bit = size >> 1;
        for (; (j & bit) != 0; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(bins[i], bins[j]);
    }
    for (std::size_t length = 2; length <= size; length *= 2) {
        const std::complex<double> turn = std::polar(1.0, -2 * M_PI / static_cast<double>(length));
        for (std::size_t start = 0; start < size; start += length) {
            std::complex<double> w = 1;
            for (std::size_t k = 0; k < length / 2; ++k, w *= turn) {
                const std::complex<double> even = bins[start + k], odd = bins[start + k + length / 2] * w;
                bins[start + k] = even + odd;
                bins[start + k + length / 2] = even - odd;
            }
        }
    }
    double total = 0, above = 0;
    for (std::size_t k = 1; k < size / 2; ++k) {
        const double energy = std::norm(bins[k]);
        total += energy;
        if (static_cast<double>(k) * rate / static_cast<double>(size) > cutoff) above += energy;
    }
    return total > 0 ? above / total : 0;
}

TEST(GeneratedSounds, ChimesRingAboveElevenKilohertzAndSignalsNeedNot) {
    // A file at 22050 Hz could hold nothing above 11025 Hz and sounded dull. The chimes of matches,
    // blasts, items and the won level carry partials and shimmer up there, at least a thousandth of
    // their energy; the three signals (the failed game, the board without moves, the clock's
    // warning) are plain tones by design.
    const std::set<std::string> signals = {"fail.ogg", "no_more_match.ogg", "time_warning.ogg"};
    for (const ManifestEntry* entry : entriesOf(AssetKind::Sound)) {
        if (signals.count(entry->name) != 0) continue;
        SCOPED_TRACE(entry->name);
        const Decoded& sound = decodedAsset(entry->name);
        ASSERT_EQ(sound.channels.size(), 1u);
        EXPECT_GT(shareAbove(sound.channels[0], static_cast<double>(sound.rate), 11025), 1e-3);
    }
}

TEST(GeneratedSounds, TunesAreStereoWholeBarsOfFortyFiveToNinetySecondsUnderTheEffects) {
    const std::map<std::string, Piece> pieces = {{"menu_bg.ogg", menuTune()}, {"game_bg.ogg", gameTune()}};
    ASSERT_EQ(entriesOf(AssetKind::Music).size(), pieces.size());
    for (const auto& [name, piece] : pieces) {
        SCOPED_TRACE(name);
        const Decoded& tune = decodedAsset(name);
        EXPECT_EQ(tune.channels.size(), 2u);
        EXPECT_EQ(tune.rate, 44100);
        EXPECT_GE(tune.seconds(), 45.0);
        EXPECT_LE(tune.seconds(), 90.0);
        // The file repeats with the music's own period: exactly its bars.
        EXPECT_EQ(tune.frames(), static_cast<std::size_t>(std::lround(pieceSeconds(piece) * 44100)));
        EXPECT_GT(tune.peakDbfs(), -9.0) << "too quiet";
        EXPECT_LT(tune.peakDbfs(), -3.0) << "as loud as the effects over it";
    }
}

// The loop point as the player hears it, in each channel: the step between the last sample and
// the first is no larger than the 99th percentile of the steps between neighbouring samples in
// the 100 ms on either side; the level of the last 50 ms and of the first differ no more than the
// levels of neighbouring 50 ms windows anywhere in the tune; and neither end fades towards silence.
TEST(GeneratedSounds, TunesLoopWithoutAClickAGapOrAFade) {
    for (const ManifestEntry* entry : entriesOf(AssetKind::Music)) {
        SCOPED_TRACE(entry->name);
        const Decoded& tune = decodedAsset(entry->name);
        ASSERT_GT(tune.seconds(), 1.0);
        const std::size_t n = tune.frames();
        const auto near = static_cast<std::size_t>(tune.rate / 10),
                   window = static_cast<std::size_t>(tune.rate / 20);
        for (const std::vector<float>& s : tune.channels) {
            std::vector<double> steps;
            for (std::size_t i = 1; i < near; ++i) {
                steps.push_back(std::fabs(s[i] - s[i - 1]));
                steps.push_back(std::fabs(s[n - i] - s[n - i - 1]));
            }
            EXPECT_LE(std::fabs(s.front() - s.back()), quantile(steps, 0.99)) << "a click at the loop point";

            std::vector<double> levels;
            for (std::size_t from = 0; from + window <= n; from += window)
                levels.push_back(rmsDbfs(s, from, window));
            std::vector<double> changes;
            for (std::size_t i = 1; i < levels.size(); ++i)
                changes.push_back(std::fabs(levels[i] - levels[i - 1]));
            const double acrossSeam = std::fabs(rmsDbfs(s, 0, window) - rmsDbfs(s, n - window, window));
            EXPECT_LE(acrossSeam, quantile(changes, 0.99)) << "the level jumps at the loop point";

            const double whole = rmsDbfs(s, 0, n);
            const auto half = static_cast<std::size_t>(tune.rate / 2);
            EXPECT_GT(rmsDbfs(s, 0, half), whole - 12) << "starts from near silence";
            EXPECT_GT(rmsDbfs(s, n - half, half), whole - 12) << "fades out before the loop point";
        }
    }
}

TEST(GeneratedSounds, TheWholeSoundSetIsUnderTwoMegabytes) {
    std::uintmax_t bytes = 0;
    for (AssetKind kind : {AssetKind::Sound, AssetKind::Music}) {
        for (const ManifestEntry* entry : entriesOf(kind))
            bytes += std::filesystem::file_size(testing::assetPath(entry->name));
    }
    EXPECT_LT(bytes, 2u * 1024 * 1024);
}

TEST(OggWriter, KeepsTheLengthAndTheLevelOfEachChannel) {
    std::vector<std::vector<float>> channels(2, std::vector<float>(44100 * 3 / 2));
    for (std::size_t i = 0; i < channels[0].size(); ++i) {
        const double t = static_cast<double>(i) / 44100;
        channels[0][i] = 0.5f * static_cast<float>(std::sin(t * 2 * M_PI * 440));
        channels[1][i] = 0.25f * static_cast<float>(std::sin(t * 2 * M_PI * 660));
    }
    std::vector<std::uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(encodeOgg(channels, 44100, 0.3f, bytes, error)) << error;
    const testing::TemporaryFolder folder;
    const std::string path = folder.path() + "/tone.ogg";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const auto decoded = decode(path);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->channels.size(), 2u);
    EXPECT_EQ(decoded->frames(), channels[0].size());
    EXPECT_NEAR(*std::max_element(decoded->channels[0].begin(), decoded->channels[0].end()), 0.5f, 0.05f);
    EXPECT_NEAR(*std::max_element(decoded->channels[1].begin(), decoded->channels[1].end()), 0.25f, 0.05f);

    // No samples at all still make a valid, empty stream.
    bytes.clear();
    ASSERT_TRUE(encodeOgg({{}}, 44100, 0.3f, bytes, error)) << error;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const auto empty = decode(path);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->frames(), 0u);
}

TEST(OggWriter, RefusesChannelsItCannotEncode) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    EXPECT_FALSE(encodeOgg({}, 44100, 0.3f, bytes, error));
    EXPECT_NE(error.find("one or two channels"), std::string::npos) << error;
    EXPECT_FALSE(encodeOgg({std::vector<float>(10), std::vector<float>(9)}, 44100, 0.3f, bytes, error));
    EXPECT_NE(error.find("differ in length"), std::string::npos) << error;
    EXPECT_TRUE(bytes.empty());
}

}  // namespace
}  // namespace assetgen

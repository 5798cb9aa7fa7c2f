// Every generated sound decodes through libvorbisfile, lasts a sensible time, is audible and
// does not clip; the encoder keeps the length of what it is given.

#include "tools/assetgen/Sounds.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "tests/tools/assetgen/AssetTestSupport.h"
#include "tools/assetgen/OggWriter.h"

namespace assetgen {
namespace {

struct Decoded {
    int channels = 0;
    long rate = 0;
    double seconds = 0;
    float peak = 0;
};

std::optional<Decoded> decode(const std::string& path) {
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) return std::nullopt;
    Decoded decoded;
    const vorbis_info* info = ov_info(&file, -1);
    decoded.channels = info->channels;
    decoded.rate = info->rate;
    decoded.seconds = ov_time_total(&file, -1);
    float** pcm = nullptr;
    int section = 0;
    for (long count; (count = ov_read_float(&file, &pcm, 4096, &section)) > 0;) {
        for (long i = 0; i < count; ++i) decoded.peak = std::max(decoded.peak, std::fabs(pcm[0][i]));
    }
    ov_clear(&file);
    return decoded;
}

TEST(GeneratedSounds, EveryEffectAndTuneDecodesWithASensibleLength) {
    for (const ManifestEntry& entry : testing::realManifest().entries) {
        if (entry.kind != AssetKind::Sound && entry.kind != AssetKind::Music) continue;
        SCOPED_TRACE(entry.name);
        const auto decoded = decode(testing::assetPath(entry.name));
        ASSERT_TRUE(decoded) << "does not decode";
        EXPECT_EQ(decoded->channels, 1);
        EXPECT_EQ(decoded->rate, 22050);
        EXPECT_GT(decoded->peak, 0.3f) << "too quiet";
        EXPECT_LT(decoded->peak, 1.05f) << "clips";
        const auto bytes = std::filesystem::file_size(testing::assetPath(entry.name));
        if (entry.kind == AssetKind::Sound) {
            EXPECT_GE(decoded->seconds, 0.05);
            EXPECT_LE(decoded->seconds, 2.0);
            EXPECT_LT(bytes, 40u * 1024);
        } else {
            EXPECT_GE(decoded->seconds, 4.0);
            EXPECT_LE(decoded->seconds, 16.0);
            EXPECT_LT(bytes, 200u * 1024);
        }
    }
}

TEST(GeneratedSounds, TunesLoopWithoutAClick) {
    // The first and last samples of a loop must both be near silence.
    for (const char* name : {"menu_bg.ogg", "game_bg.ogg"}) {
        const Track track = soundRecipes().at(name)();
        const auto& s = track.samples();
        ASSERT_GT(s.size(), 100u);
        EXPECT_LT(std::fabs(s.front()), 0.05f) << name;
        EXPECT_LT(std::fabs(s.back()), 0.05f) << name;
    }
}

TEST(OggWriter, KeepsTheLengthAndTheLevel) {
    std::vector<float> samples(22050 * 3 / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.5f * static_cast<float>(std::sin(static_cast<double>(i) * 2 * M_PI * 440 / 22050));
    std::vector<std::uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(encodeOgg(samples, 22050, 0.3f, bytes, error)) << error;
    const testing::TemporaryFolder folder;
    const std::string path = folder.path() + "/tone.ogg";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const auto decoded = decode(path);
    ASSERT_TRUE(decoded);
    EXPECT_NEAR(decoded->seconds, 1.5, 0.01);
    EXPECT_NEAR(decoded->peak, 0.5f, 0.08f);

    // No samples at all still make a valid, empty stream.
    bytes.clear();
    ASSERT_TRUE(encodeOgg({}, 22050, 0.3f, bytes, error)) << error;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const auto empty = decode(path);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->seconds, 0.0);
}

}  // namespace
}  // namespace assetgen

// The loop renderer: exactly the piece's bars in two channels, the same samples on every run,
// panning that keeps a part to its side, and notes and reverb tails that ring past the last bar
// carried on from the first sample, which is what lets a tune loop without a seam.

#include "tools/assetgen/Music.h"

#include <gtest/gtest.h>

#include <cmath>

namespace assetgen {
namespace {

// One bar of four beats at 120 beats a minute: two seconds.
Piece oneBar(Instrument instrument, double beat, double beats, double reverb = 0, double pan = 0) {
    Piece piece;
    piece.bpm = 120;
    piece.bars = 1;
    piece.parts.push_back({instrument, 1.0, pan, reverb, 1.0, {{beat, beats, 69, 1.0}}});
    return piece;
}

double energy(const std::vector<float>& samples, double from, double to) {
    double sum = 0;
    for (auto i = static_cast<std::size_t>(from * Track::kRate);
         i < static_cast<std::size_t>(to * Track::kRate); ++i)
        sum += static_cast<double>(samples[i]) * static_cast<double>(samples[i]);
    return sum;
}

TEST(MusicLoop, HoldsExactlyItsBarsInTwoChannelsWithItsPeakWhereAsked) {
    Piece piece = oneBar(Instrument::ElectricPiano, 0, 1);
    piece.bars = 3;
    piece.bpm = 84;
    const Track track = renderLoop(piece, 0.5);
    EXPECT_EQ(track.channelCount(), 2);
    EXPECT_EQ(track.frames(), static_cast<std::size_t>(std::lround(3 * 4 * 60.0 / 84 * Track::kRate)));
    float peak = 0;
    for (const auto& channel : track.channels()) {
        for (float s : channel) peak = std::max(peak, std::fabs(s));
    }
    EXPECT_NEAR(peak, 0.5f, 1e-6f);
}

TEST(MusicLoop, EveryInstrumentSoundsAndStaysFinite) {
    for (Instrument instrument :
         {Instrument::ElectricPiano, Instrument::Celesta, Instrument::Harp, Instrument::Marimba,
          Instrument::Pad, Instrument::Bass, Instrument::Kick, Instrument::Rim, Instrument::Shaker}) {
        SCOPED_TRACE(static_cast<int>(instrument));
        const Track track = renderLoop(oneBar(instrument, 1, 1, 0.3), 0.7);
        bool finite = true;
        for (const auto& channel : track.channels()) {
            for (float s : channel) finite = finite && std::isfinite(s);
        }
        EXPECT_TRUE(finite);
        EXPECT_GT(energy(track.channel(0), 0.5, 1.0), 1e-3) << "silent where the note is struck";
    }
}

TEST(MusicLoop, TheSamePieceGivesTheSameSamples) {
    Piece piece = oneBar(Instrument::Harp, 0.5, 2, 0.3);
    piece.parts.push_back({Instrument::Shaker, 0.5, 0.4, 0.2, 1.0, {{1, 0.5, 60, 0.7}, {3, 0.5, 60, 0.7}}});
    EXPECT_EQ(renderLoop(piece, 0.7).channels(), renderLoop(piece, 0.7).channels());
}

TEST(MusicLoop, APartPannedLeftWithoutReverbLeavesTheRightSilent) {
    const Track track = renderLoop(oneBar(Instrument::Marimba, 0, 1, 0, -1), 0.7);
    EXPECT_GT(energy(track.channel(0), 0, 2), 1.0);
    EXPECT_LT(energy(track.channel(1), 0, 2), 1e-9);
}

TEST(MusicLoop, ANoteRingingPastTheLastBarCarriesOnFromTheFirstSample) {
    // A pad struck on the last half beat fades over 1.4 s after it is let go, well into the start.
    const Track track = renderLoop(oneBar(Instrument::Pad, 3.5, 0.5), 0.7);
    EXPECT_GT(energy(track.channel(0), 0, 0.5), 1.0);
    EXPECT_LT(energy(track.channel(0), 1.5, 1.7), 1e-9) << "silent between the tail and the note";
    const std::vector<float>& left = track.channel(0);
    float largestStep = 0;
    for (std::size_t i = 1; i < 100; ++i)
        largestStep = std::max(largestStep, std::fabs(left[i] - left[i - 1]));
    EXPECT_LE(std::fabs(left.front() - left.back()), largestStep) << "a click where the loop starts again";
}

TEST(MusicLoop, AReverbTailCarriesOnFromTheFirstSample) {
    // A short marimba note just before the end: without the wrap the start would be silent.
    const Track track = renderLoop(oneBar(Instrument::Marimba, 3.75, 0.1, 1.0), 0.7);
    EXPECT_GT(energy(track.channel(0), 0.05, 0.4), 1e-3);
    EXPECT_GT(energy(track.channel(1), 0.05, 0.4), 1e-3);
}

TEST(MusicLoop, NoBarsGiveAnEmptyTrack) {
    Piece piece = oneBar(Instrument::Pad, 0, 1);
    piece.bars = 0;
    EXPECT_EQ(renderLoop(piece, 0.7).frames(), 0u);
}

}  // namespace
}  // namespace assetgen

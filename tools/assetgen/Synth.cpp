/*
 * Builds sounds by summing oscillator and filtered-noise samples into the float channels of a
 * track. Each generator turns seconds into frames, steps an envelope in time with its loop and
 * passes the samples to Track::add, so calls may overlap and their sum may pass 1. Echo works on
 * what the track already holds, so it belongs after the sounds it should repeat, and normalise
 * comes last to bring the sum to the wanted peak. The noise generators draw on one state per
 * track, so the order of their calls changes the samples.
 */
#include "tools/assetgen/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace assetgen {
namespace {

constexpr int kSineSize = 4096;

// One entry more than a cycle needs, so that interpolation can read index + 1 at index 4095.
const std::array<double, kSineSize + 1>& sineTable() {
    static const auto table = [] {
        std::array<double, kSineSize + 1> values{};
        for (int i = 0; i <= kSineSize; ++i)
            values[static_cast<std::size_t>(i)] = std::sin(2 * M_PI * i / kSineSize);
        return values;
    }();
    return table;
}

// Phase counts cycles and must keep growing rather than wrap at 1: Bell multiplies it by 2.76 and
// 5.4, which would jump at a wrap.
double waveAt(Wave wave, double phase) {
    switch (wave) {
        case Wave::Sine:
            return sineCycles(phase);
        case Wave::Triangle: {
            const double p = phase - std::floor(phase);
            // Rises from -1 at p = 0 through 0 at 0.25 to 1 at 0.5, then falls back.
            return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
        }
        case Wave::Square: {
            double sum = 0;
            // Odd harmonics up to the ninth, which stays below half the sample rate for notes up
            // to 2450 Hz; higher notes alias.
            for (int k = 1; k <= 9; k += 2) sum += sineCycles(k * phase) / k;
            return sum * 0.9;
        }
        case Wave::Saw: {
            double sum = 0;
            for (int k = 1; k <= 8; ++k) sum += sineCycles(k * phase) / k;
            return sum * 0.6;
        }
        case Wave::Bell:
            return 0.6 * sineCycles(phase) + 0.25 * sineCycles(2.76 * phase) + 0.15 * sineCycles(5.4 * phase);
    }
    return 0;
}

// Walks an envelope sample by sample: a linear attack, an exponential decay kept as a running
// product, and a linear release over the last samples of the note.
class EnvelopeWalker final {
public:
    // At least one attack frame keeps at() from dividing by zero.
    EnvelopeWalker(const Envelope& envelope, long count)
        : attack_(std::max(1L, std::lround(envelope.attack * Track::kRate))),
          release_(std::lround(envelope.release * Track::kRate)),
          count_(count),
          fall_(std::exp(-envelope.decay / Track::kRate)) {}

    // Call once per frame with i rising from 0: decayed_ moves on with each call past the attack,
    // so a skipped or repeated frame would shift the decay.
    double at(long i) {
        double level = i < attack_ ? static_cast<double>(i) / static_cast<double>(attack_) : decayed_;
        if (i >= attack_) decayed_ *= fall_;
        const long untilEnd = count_ - i;
        // Multiplies whatever level is reached, so a short note may fade during its attack. With
        // 882 release frames the last factor is 1/882, not quite 0.
        if (release_ > 0 && untilEnd < release_)
            level *= static_cast<double>(untilEnd) / static_cast<double>(release_);
        return level;
    }

private:
    long attack_, release_, count_;
    double fall_;
    double decayed_ = 1;
};

long toFrames(double seconds) { return std::lround(seconds * Track::kRate); }

}  // namespace

// Taking the floor also wraps negative input: -0.25 becomes 0.75, table position 3072, giving -1.
double sineCycles(double cycles) {
    const double position = (cycles - std::floor(cycles)) * kSineSize;
    const auto index = static_cast<std::size_t>(position);
    const double fraction = position - static_cast<double>(index);
    const auto& table = sineTable();
    return table[index] + fraction * (table[index + 1] - table[index]);
}

double midiFrequency(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

double dbfs(double decibels) { return std::pow(10.0, decibels / 20); }

// Channels are held to 1 or 2, so frames() can rely on a first channel; a negative length gives an
// empty track.
Track::Track(double seconds, int channels)
    : channels_(static_cast<std::size_t>(std::clamp(channels, 1, 2)),
                std::vector<float>(static_cast<std::size_t>(std::max(0L, toFrames(seconds))), 0.0f)) {}

void Track::add(long index, double value) {
    // Lets sounds begin before the track or ring past its end; the outside part is dropped.
    if (index < 0 || index >= static_cast<long>(frames())) return;
    for (std::vector<float>& samples : channels_)
        samples[static_cast<std::size_t>(index)] += static_cast<float>(value);
}

// Xorshift: the state must never be 0, or it would stay 0. The top 53 bits divided by 2^52 span 0
// to just under 2, hence -1 to just under 1.
double Track::nextWhite() {
    noiseState_ ^= noiseState_ << 13;
    noiseState_ ^= noiseState_ >> 7;
    noiseState_ ^= noiseState_ << 17;
    return static_cast<double>(noiseState_ >> 11) / static_cast<double>(1ULL << 52) - 1.0;
}

void Track::tone(double start, double length, double f0, double f1, Wave wave, double gain,
                 const Envelope& envelope) {
    const long first = toFrames(start), count = toFrames(length);
    if (count <= 0) return;
    EnvelopeWalker level(envelope, count);
    // The ratio per frame, so both frequencies must be above 0. From 440 to 880 Hz, the middle of
    // the note is at about 622 Hz.
    const double glide = std::pow(f1 / f0, 1.0 / static_cast<double>(count));
    double frequency = f0, phase = 0;
    for (long i = 0; i < count; ++i) {
        // Summing the phase keeps the wave continuous while the frequency glides.
        phase += frequency / kRate;
        frequency *= glide;
        add(first + i, gain * level.at(i) * waveAt(wave, phase));
    }
}

void Track::note(double start, double length, int midi, Wave wave, double gain, const Envelope& envelope) {
    const double f = midiFrequency(midi);
    tone(start, length, f, f, wave, gain, envelope);
}

void Track::bell(double start, double length, double frequency, double gain, double decay,
                 double brightness) {
    // Ratios of a small struck bar or glass; partials above the hearing range are left out.
    constexpr std::array<double, 6> kRatios = {1.0, 2.0, 2.76, 4.07, 5.40, 8.93};
    constexpr std::array<double, 6> kWeights = {1.0, 0.45, 0.5, 0.3, 0.25, 0.15};
    const long first = toFrames(start), count = toFrames(length);
    for (std::size_t k = 0; k < kRatios.size(); ++k) {
        const double f = frequency * kRatios[k];
        // The ratios rise, so the first partial too high ends the loop: at 4000 Hz, 4.07 gives
        // 16280 and stays, 5.40 gives 21600 and stops.
        if (f > 18000) break;
        const double weight = k == 0 ? kWeights[k] : kWeights[k] * brightness;
        // Partial k decays 1 + 0.9k times as fast as the fundamental, 5.5 times for the last.
        EnvelopeWalker level({0.0015, decay * (1 + 0.9 * static_cast<double>(k)), 0.03}, count);
        double phase = 0.13 * static_cast<double>(k);
        for (long i = 0; i < count; ++i) {
            phase += f / kRate;
            add(first + i, gain * weight * level.at(i) * sineCycles(phase));
        }
    }
}

void Track::noise(double start, double length, double gain, double cutoff0, double cutoff1,
                  const Envelope& envelope) {
    const long first = toFrames(start), count = toFrames(length);
    if (count <= 0) return;
    EnvelopeWalker level(envelope, count);
    const double glide = std::pow(cutoff1 / cutoff0, 1.0 / static_cast<double>(count));
    double cutoff = cutoff0, filtered = 0;
    for (long i = 0; i < count; ++i) {
        // One-pole smoothing factor, about 0.13 at 1000 Hz; recomputed per frame because the
        // cut-off moves.
        const double alpha = 1 - std::exp(-2 * M_PI * cutoff / kRate);
        cutoff *= glide;
        filtered += alpha * (nextWhite() - filtered);
        add(first + i, gain * level.at(i) * filtered);
    }
}

void Track::hiss(double start, double length, double gain, double cutoff, const Envelope& envelope) {
    const long first = toFrames(start), count = toFrames(length);
    if (count <= 0) return;
    EnvelopeWalker level(envelope, count);
    const double alpha = 1 - std::exp(-2 * M_PI * cutoff / kRate);
    double low = 0;
    for (long i = 0; i < count; ++i) {
        const double white = nextWhite();
        low += alpha * (white - low);
        // White noise minus its low-passed copy leaves the highs, with a gradual slope around the
        // cut-off.
        add(first + i, gain * level.at(i) * (white - low));
    }
}

void Track::echo(double delay, double feedback) {
    const auto offset = static_cast<std::size_t>(toFrames(delay));
    for (std::vector<float>& samples : channels_) {
        // Running forwards in place feeds echoes back into later ones: at feedback 0.5 a click
        // returns at 0.5, 0.25, 0.125.
        for (std::size_t i = offset; i < samples.size(); ++i)
            samples[i] += static_cast<float>(feedback) * samples[i - offset];
    }
}

void Track::normalise(double peak) {
    float loudest = 0;
    for (const std::vector<float>& samples : channels_) {
        for (float s : samples) loudest = std::max(loudest, std::fabs(s));
    }
    // Silence has no peak to scale by.
    if (loudest <= 0) return;
    // One factor for both channels keeps the stereo balance.
    const auto scale = static_cast<float>(peak / static_cast<double>(loudest));
    for (std::vector<float>& samples : channels_) {
        for (float& s : samples) s *= scale;
    }
}

}  // namespace assetgen

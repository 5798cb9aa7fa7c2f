#include "tools/assetgen/Synth.h"

#include <algorithm>
#include <cmath>

namespace assetgen {
namespace {

double waveAt(Wave wave, double phase) {
    const double p = phase - std::floor(phase);
    const double twoPi = 2 * M_PI;
    switch (wave) {
        case Wave::Sine:
            return std::sin(twoPi * p);
        case Wave::Triangle:
            return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
        case Wave::Square: {
            double sum = 0;
            for (int k = 1; k <= 9; k += 2) sum += std::sin(twoPi * k * p) / k;
            return sum * 0.9;
        }
        case Wave::Saw: {
            double sum = 0;
            for (int k = 1; k <= 8; ++k) sum += std::sin(twoPi * k * p) / k;
            return sum * 0.6;
        }
        case Wave::Bell:
            return 0.6 * std::sin(twoPi * p) + 0.25 * std::sin(twoPi * 2.76 * p) +
                   0.15 * std::sin(twoPi * 5.4 * p);
    }
    return 0;
}

double envelopeAt(const Envelope& envelope, double t, double length) {
    double level = envelope.attack > 0 ? std::min(1.0, t / envelope.attack) : 1.0;
    if (t > envelope.attack && envelope.decay > 0) level *= std::exp(-envelope.decay * (t - envelope.attack));
    const double untilEnd = length - t;
    if (envelope.release > 0 && untilEnd < envelope.release)
        level *= std::max(0.0, untilEnd / envelope.release);
    return level;
}

}  // namespace

double midiFrequency(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

Track::Track(double seconds) : samples_(static_cast<std::size_t>(std::lround(seconds * kRate)), 0.0f) {}

void Track::tone(double start, double length, double f0, double f1, Wave wave, double gain,
                 const Envelope& envelope) {
    const auto first = static_cast<long>(std::lround(start * kRate));
    const auto count = static_cast<long>(std::lround(length * kRate));
    double phase = 0;
    for (long i = 0; i < count; ++i) {
        const long at = first + i;
        if (at < 0 || at >= static_cast<long>(samples_.size())) continue;
        const double t = static_cast<double>(i) / kRate;
        const double frequency = f0 * std::pow(f1 / f0, t / length);
        phase += frequency / kRate;
        samples_[static_cast<std::size_t>(at)] +=
            static_cast<float>(gain * envelopeAt(envelope, t, length) * waveAt(wave, phase));
    }
}

void Track::noise(double start, double length, double gain, double cutoff0, double cutoff1,
                  const Envelope& envelope) {
    const auto first = static_cast<long>(std::lround(start * kRate));
    const auto count = static_cast<long>(std::lround(length * kRate));
    double filtered = 0;
    for (long i = 0; i < count; ++i) {
        noiseState_ ^= noiseState_ << 13;
        noiseState_ ^= noiseState_ >> 7;
        noiseState_ ^= noiseState_ << 17;
        const double white = static_cast<double>(noiseState_ >> 11) / static_cast<double>(1ULL << 52) - 1.0;
        const double t = static_cast<double>(i) / kRate;
        const double cutoff = cutoff0 * std::pow(cutoff1 / cutoff0, t / length);
        const double alpha = 1 - std::exp(-2 * M_PI * cutoff / kRate);
        filtered += alpha * (white - filtered);
        const long at = first + i;
        if (at < 0 || at >= static_cast<long>(samples_.size())) continue;
        samples_[static_cast<std::size_t>(at)] +=
            static_cast<float>(gain * envelopeAt(envelope, t, length) * filtered);
    }
}

void Track::note(double start, double length, int midi, Wave wave, double gain, const Envelope& envelope) {
    const double f = midiFrequency(midi);
    tone(start, length, f, f, wave, gain, envelope);
}

void Track::echo(double delay, double feedback) {
    const auto offset = static_cast<std::size_t>(std::lround(delay * kRate));
    for (std::size_t i = offset; i < samples_.size(); ++i) {
        samples_[i] += static_cast<float>(feedback) * samples_[i - offset];
    }
}

void Track::normalise(double peak) {
    float loudest = 0;
    for (float s : samples_) loudest = std::max(loudest, std::fabs(s));
    if (loudest <= 0) return;
    const auto scale = static_cast<float>(peak / static_cast<double>(loudest));
    for (float& s : samples_) s *= scale;
}

}  // namespace assetgen

#pragma once
// A small additive synthesiser for the sound effects: tones with pitch sweeps and decaying
// envelopes, bells whose upper partials fade first, and filtered noise. A track holds one or two
// channels of floats from -1 to 1 at 44100 Hz; effects are mono, the tunes (tools/assetgen/Music.h)
// stereo.

#include <cstdint>
#include <vector>

namespace assetgen {

enum class Wave { Sine, Triangle, Square, Saw, Bell };

struct Envelope {
    double attack = 0.005;  // seconds to full level
    double decay = 0;       // level falls as exp(-decay * t) after the attack; 0 holds
    double release = 0.02;  // seconds of fade at the end of the note
};

class Track final {
public:
    static constexpr int kRate = 44100;

    explicit Track(double seconds, int channels = 1);

    // A tone from start for length seconds, its pitch gliding exponentially from f0 to f1 Hz.
    void tone(double start, double length, double f0, double f1, Wave wave, double gain,
              const Envelope& envelope);
    // A musical note by MIDI number (69 is A 440 Hz).
    void note(double start, double length, int midi, Wave wave, double gain, const Envelope& envelope);
    // A struck bell or glass: inharmonic partials, the higher ones brighter at first and gone sooner.
    // decay is the fundamental's; brightness (0 to 1) the weight of the upper partials.
    void bell(double start, double length, double frequency, double gain, double decay, double brightness);
    // Noise through a low-pass filter whose cut-off glides from cutoff0 to cutoff1 Hz.
    void noise(double start, double length, double gain, double cutoff0, double cutoff1,
               const Envelope& envelope);
    // Noise with everything below cutoff Hz taken out: the air and sparkle of a shimmer.
    void hiss(double start, double length, double gain, double cutoff, const Envelope& envelope);
    // A short echo that thickens effects.
    void echo(double delay, double feedback);
    // Scales the whole track so that its loudest sample is at peak.
    void normalise(double peak);

    [[nodiscard]] int channelCount() const { return static_cast<int>(channels_.size()); }
    [[nodiscard]] const std::vector<std::vector<float>>& channels() const { return channels_; }
    [[nodiscard]] std::vector<float>& channel(int index) {
        return channels_[static_cast<std::size_t>(index)];
    }
    [[nodiscard]] const std::vector<float>& channel(int index) const {
        return channels_[static_cast<std::size_t>(index)];
    }
    [[nodiscard]] std::size_t frames() const { return channels_.front().size(); }
    [[nodiscard]] double seconds() const { return static_cast<double>(frames()) / kRate; }

private:
    // Adds value to every channel at frame index, when the index lies inside the track.
    void add(long index, double value);
    double nextWhite();

    std::vector<std::vector<float>> channels_;
    std::uint64_t noiseState_ = 0x243f6a8885a308d3ULL;
};

double midiFrequency(int midi);
// sin(2 pi cycles) from a table: the oscillators call it millions of times per tune.
double sineCycles(double cycles);
// A level in decibels relative to full scale, as a linear factor (-6 dBFS is about 0.5).
double dbfs(double decibels);

}  // namespace assetgen

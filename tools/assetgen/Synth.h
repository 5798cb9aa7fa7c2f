#pragma once
// A small additive synthesiser for the sound effects and the two pieces of music: tones with pitch
// sweeps and decaying envelopes, filtered noise, and a note sequencer for the tunes. Mono, floats
// from -1 to 1.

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
    static constexpr int kRate = 22050;

    explicit Track(double seconds);

    // A tone from start for length seconds, its pitch gliding exponentially from f0 to f1 Hz.
    void tone(double start, double length, double f0, double f1, Wave wave, double gain,
              const Envelope& envelope);
    // Noise through a low-pass filter whose cut-off glides from cutoff0 to cutoff1 Hz.
    void noise(double start, double length, double gain, double cutoff0, double cutoff1,
               const Envelope& envelope);
    // A musical note by MIDI number (69 is A 440 Hz).
    void note(double start, double length, int midi, Wave wave, double gain, const Envelope& envelope);
    // A short echo that thickens effects.
    void echo(double delay, double feedback);
    // Scales the whole track so that its loudest sample is at peak.
    void normalise(double peak);

    [[nodiscard]] const std::vector<float>& samples() const { return samples_; }
    [[nodiscard]] double seconds() const { return static_cast<double>(samples_.size()) / kRate; }

private:
    std::vector<float> samples_;
    std::uint64_t noiseState_ = 0x243f6a8885a308d3ULL;
};

double midiFrequency(int midi);

}  // namespace assetgen

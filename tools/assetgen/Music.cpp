/*
 * Renders a piece of music into a stereo loop by synthesising it note by note. renderLoop draws
 * each note's small deviations from its part's Dice, puts the result in a Voice, opens a
 * LoopWriter at the note's first frame and lets play pick the instrument function. That function
 * computes one sample at a time, shapes it with a Gate and adds it to the two channels and to a
 * mono send buffer. Once the parts are mixed, addReverb turns the send into a wet signal on top of
 * the channels, and the scaling to the peak comes last because it must see the complete sum.
 */
#include "tools/assetgen/Music.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

namespace assetgen {
namespace {

// Kept as a double so that expressions such as 1650 / kRate divide in floating point.
constexpr double kRate = Track::kRate;

long toFrames(double seconds) { return std::lround(seconds * kRate); }

// splitmix64: the same seed gives the same performance on every run.
class Dice final {
public:
    explicit Dice(std::uint64_t seed) : state_(seed) {}
    // The shift by 11 leaves 53 random bits, as many as a double holds exactly, so the quotient
    // lies between 0 and just under 1. Each call moves the state on by one step, which makes the
    // order of calls part of the result.
    double uniform(double low, double high) {
        // The increment is odd, so the state passes through all 2^64 values before it repeats.
        state_ += 0x9e3779b97f4a7c15ULL;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        z ^= z >> 31;
        return low + (high - low) * static_cast<double>(z >> 11) / static_cast<double>(1ULL << 53);
    }

private:
    std::uint64_t state_;
};

// One cycle of a waveform made of harmonics, read with linear interpolation: a pad or a bass costs
// one lookup per sample whatever its number of harmonics.
class Wavetable final {
public:
    // The first weight belongs to the fundamental, the second to twice its frequency and so on.
    // Dividing by the loudest value makes the peak 1 whatever the weights, so at least one of them
    // must be nonzero. The table has one entry more than kSize, closing the cycle, so that at()
    // can read index + 1 without wrapping.
    explicit Wavetable(std::initializer_list<double> harmonics) : table_(kSize + 1) {
        double loudest = 0;
        std::vector<double> values(kSize + 1);
        for (std::size_t i = 0; i <= kSize; ++i) {
            int k = 1;
            for (double weight : harmonics)
                values[i] += weight * std::sin(2 * M_PI * k++ * static_cast<double>(i) / kSize);
            loudest = std::max(loudest, std::fabs(values[i]));
        }
        for (std::size_t i = 0; i <= kSize; ++i) table_[i] = values[i] / loudest;
    }

    // Whole cycles are dropped first, so a caller may let its phase grow without wrapping it: 1.25
    // cycles becomes 0.25, which is position 512 of 2048.
    [[nodiscard]] double at(double cycles) const {
        const double position = (cycles - std::floor(cycles)) * kSize;
        const auto index = static_cast<std::size_t>(position);
        const double fraction = position - static_cast<double>(index);
        return table_[index] + fraction * (table_[index + 1] - table_[index]);
    }

private:
    static constexpr std::size_t kSize = 2048;
    std::vector<double> table_;
};

// Built on the first call and shared by all later notes, since filling the table costs far more
// than reading it.
const Wavetable& padWave() {
    static const Wavetable wave{1.0, 0.5, 0.3, 0.16, 0.08, 0.04};
    return wave;
}

const Wavetable& bassWave() {
    static const Wavetable wave{1.0, 0.4, 0.15, 0.06};
    return wave;
}

// Where the voices write: the two channels of the loop and the reverb send, indices wrapping at the
// loop's length.
class LoopWriter final {
public:
    // Keeps raw pointers, so the track and the send must outlive the writer and keep their size.
    // The send's length must be nonzero and equal to that of the channels, because it serves as
    // the modulus for all three. The double remainder brings negative frames into range: frame
    // -100 in a loop of 1000 gives -100, then 900. size_ is declared before index_ because index_
    // is computed from it.
    LoopWriter(Track& track, std::vector<float>& send, long frame, double left, double right,
               double sendShare)
        : left_(track.channel(0).data()),
          right_(track.channel(1).data()),
          send_(send.data()),
          size_(static_cast<long>(send.size())),
          index_(((frame % size_) + size_) % size_),
          leftGain_(left),
          rightGain_(right),
          sendShare_(sendShare) {}

    void mono(double value) { stereo(value, value); }
    // Adds to what is already there, so notes may overlap in any order. A sound longer than the
    // loop goes round again and lands on top of itself.
    void stereo(double left, double right) {
        left_[index_] += static_cast<float>(left * leftGain_);
        right_[index_] += static_cast<float>(right * rightGain_);
        // The send is taken after panning, as the mean of both channels. A centred part has gains
        // of 1 and 1 and sends its full share; one panned hard to a side has 1.414 and 0 and sends
        // about 0.71 of it.
        send_[index_] += static_cast<float>((left * leftGain_ + right * rightGain_) * 0.5 * sendShare_);
        if (++index_ == size_) index_ = 0;
    }

private:
    float* left_;
    float* right_;
    float* send_;
    long size_, index_;
    double leftGain_, rightGain_, sendShare_;
};

// A linear rise over the first frames of a sound and a linear fade over its last.
class Gate final {
public:
    // The count covers the whole sound, release included, so the instruments add their release
    // time to the held time. Both ramps last at least one frame, which keeps the divisions in at()
    // away from zero.
    Gate(long count, double attack, double release)
        : count_(count), attack_(std::max(1L, toFrames(attack))), release_(std::max(1L, toFrames(release))) {}
    [[nodiscard]] long count() const { return count_; }
    // Frame 0 is silent and the last frame is at 1/release. With a count of 100 and a release of
    // 10 frames, frame 95 has 5 left and gets 0.5. In a sound too short for both ramps they
    // multiply, so it stays free of jumps but does not reach full level.
    [[nodiscard]] double at(long i) const {
        const double rise = i < attack_ ? static_cast<double>(i) / static_cast<double>(attack_) : 1.0;
        const long left = count_ - i;
        return left < release_ ? rise * static_cast<double>(left) / static_cast<double>(release_) : rise;
    }

private:
    long count_, attack_, release_;
};

// What an instrument is told about one note. The drums read only the velocity, as their pitch and
// length are fixed.
struct Voice {
    double frequency = 440;
    double velocity = 1;
    double held = 0.5;  // seconds
};

// A two-operator FM piano with a short metallic tine at the strike.
void electricPiano(const Voice& v, LoopWriter& out) {
    const Gate gate(toFrames(std::min(v.held, 5.0) + 0.18), 0.002, 0.18);
    // Decays in these instruments are factors applied once per frame: exp(-r / kRate) lowers a
    // level by a factor of e every 1/r seconds. Here r grows with the pitch, from about 1.5 at 440
    // Hz to 3.4 at 1760 Hz, so high notes die sooner.
    const double fall = std::exp(-(0.9 + v.frequency / 700) / kRate);
    const double indexFall = std::exp(-3.5 / kRate), tineFall = std::exp(-24.0 / kRate);
    // The tine runs at seven times the note. From about 2286 Hz that would reach 16000 Hz, so its
    // step becomes 0 and its phase stays at the start, which keeps it from folding back as a false
    // tone.
    const double step = v.frequency / kRate, tineStep = 7 * v.frequency < 16000 ? 7 * step : 0;
    double level = 1, index = 0.7 + 1.1 * v.velocity, tine = 0.5 * v.velocity;
    double carrier = 0, modulator = 0, tinePhase = 0;
    for (long i = 0; i < gate.count(); ++i) {
        // The index falls quickly after the strike, and the constant 0.25 keeps a little colour in
        // the tone once it is gone. The modulation is in radians while the phases count cycles,
        // hence the division by 2 pi on the next line.
        const double modulation = (index + 0.25) * sineCycles(modulator) + tine * sineCycles(tinePhase);
        out.mono(0.5 * v.velocity * level * gate.at(i) * sineCycles(carrier + modulation / (2 * M_PI)));
        carrier += step;
        modulator += step;
        tinePhase += tineStep;
        level *= fall;
        index *= indexFall;
        tine *= tineFall;
    }
}

// A struck bell: inharmonic partials, the upper ones fading first.
void celesta(const Voice& v, LoopWriter& out) {
    constexpr std::array<double, 5> kRatios = {1.0, 2.0, 3.0, 4.17, 5.43};
    constexpr std::array<double, 5> kWeights = {1.0, 0.35, 0.12, 0.18, 0.08};
    const Gate gate(toFrames(std::min(v.held, 3.0) + 0.25), 0.001, 0.25);
    std::array<double, 5> phase{}, level{}, fall{}, step{};
    for (std::size_t k = 0; k < kRatios.size(); ++k) {
        // A partial at or above 16000 Hz is muted instead of being allowed to alias: at 3000 Hz
        // the fifth would lie at 16290 Hz. The decay rates below climb from 1.8 to 10.6 per
        // second.
        level[k] = kRatios[k] * v.frequency < 16000 ? kWeights[k] : 0;
        fall[k] = std::exp(-(1.8 + 2.2 * static_cast<double>(k)) / kRate);
        step[k] = kRatios[k] * v.frequency / kRate;
    }
    for (long i = 0; i < gate.count(); ++i) {
        double sum = 0;
        for (std::size_t k = 0; k < kRatios.size(); ++k) {
            sum += level[k] * sineCycles(phase[k]);
            phase[k] += step[k];
            level[k] *= fall[k];
        }
        out.mono(0.45 * v.velocity * gate.at(i) * sum);
    }
}

// Karplus-Strong: a period of soft noise circulating through a delay line that averages
// neighbouring samples, so the upper harmonics die away first as on a real string.
void harp(const Voice& v, LoopWriter& out, Dice& dice) {
    const double period = kRate / v.frequency;
    // Low strings ring longer: 2.4 seconds at 262 Hz, bounded to between 0.8 and 4 seconds.
    const double ringTime = std::clamp(2.4 * std::pow(262.0 / v.frequency, 0.4), 0.8, 4.0);
    // The gain of one trip round the line. After frequency times ringTime trips the product is
    // 10^-3, a fall of 60 dB; at 262 Hz that takes about 629 trips.
    const double loss = std::pow(10.0, -3.0 / (v.frequency * ringTime));
    const Gate gate(toFrames(std::min(v.held + 0.3, ringTime)), 0.0005, 0.3);
    // The averaging delays by half a sample, so the line is half a sample shorter than the period.
    const double delay = period - 0.5;
    // A period of 100.25 frames gives a delay of 99.75, so whole is 99 and fraction 0.75.
    // Interpolating between whole frames keeps high notes in tune, where rounding the period would
    // be audible.
    const long whole = static_cast<long>(delay);
    const double fraction = delay - static_cast<double>(whole);
    // The oldest sample read is whole + 2 frames back, and a ring of whole + 3 slots still holds
    // it.
    const long size = whole + 3;
    std::vector<double> line(static_cast<std::size_t>(size), 0.0);

    const long excitation = std::lround(period);
    std::vector<double> burst(static_cast<std::size_t>(excitation));
    // A harder pluck filters the noise less and so sounds brighter: alpha goes from 0.3 at
    // velocity 0 to 0.8 at velocity 1.
    const double alpha = 0.3 + 0.5 * v.velocity;
    double low = 0, mean = 0;
    for (double& sample : burst) {
        low += alpha * (dice.uniform(-1, 1) - low);
        sample = low;
        // The mean is subtracted when the burst is played. The averaging in the loop passes a
        // constant offset almost unchanged, so it would linger as long as the note.
        mean += low / static_cast<double>(excitation);
    }
    long write = 0;
    // Reads the sample written offset frames ago. It relies on write still pointing at the slot
    // about to be filled, so it must be called before write advances.
    auto back = [&](long offset) {
        const long at = write - offset;
        return line[static_cast<std::size_t>(at < 0 ? at + size : at)];
    };
    for (long i = 0; i < gate.count(); ++i) {
        double y;
        // The first period is the burst itself, heard while it fills the line. From then on the
        // output is made only from earlier output.
        if (i < excitation) {
            y = burst[static_cast<std::size_t>(i)] - mean;
        } else {
            // Two neighbouring samples, each interpolated. In the example above they lie 99.75 and
            // 100.75 frames back, and their average is 100.25 frames old, exactly the period.
            const double newer = back(whole) * (1 - fraction) + back(whole + 1) * fraction;
            const double older = back(whole + 1) * (1 - fraction) + back(whole + 2) * fraction;
            y = loss * 0.5 * (newer + older);
        }
        line[static_cast<std::size_t>(write)] = y;
        if (++write == size) write = 0;
        out.mono(0.9 * v.velocity * gate.at(i) * y);
    }
}

// A few inharmonic partials under a fast decay. The upper weights contain the velocity and the
// output multiplies by it again, so they grow with its square and a hard stroke is brighter as
// well as louder.
void marimba(const Voice& v, LoopWriter& out) {
    const Gate gate(toFrames(std::min(v.held, 1.6) + 0.05), 0.001, 0.05);
    constexpr std::array<double, 3> kRatios = {1.0, 3.93, 9.24};
    const std::array<double, 3> weights = {1.0, 0.3 * v.velocity, 0.07 * v.velocity};
    std::array<double, 3> phase{}, level{}, fall{}, step{};
    for (std::size_t k = 0; k < kRatios.size(); ++k) {
        level[k] = kRatios[k] * v.frequency < 16000 ? weights[k] : 0;
        // The squared k adds 0, 12 and 48 per second to the decay, so the highest partial is
        // little more than a knock at the start.
        fall[k] = std::exp(-(2.6 + v.frequency / 900 + 12.0 * static_cast<double>(k * k)) / kRate);
        step[k] = kRatios[k] * v.frequency / kRate;
    }
    for (long i = 0; i < gate.count(); ++i) {
        double sum = 0;
        for (std::size_t k = 0; k < kRatios.size(); ++k) {
            sum += level[k] * sineCycles(phase[k]);
            phase[k] += step[k];
            level[k] *= fall[k];
        }
        out.mono(0.55 * v.velocity * gate.at(i) * sum);
    }
}

// The fade starts when the held time ends. A note held for less than the 0.45 seconds of the
// attack starts to fade before it has fully risen.
void pad(const Voice& v, LoopWriter& out) {
    const Gate gate(toFrames(v.held + 1.4), 0.45, 1.4);
    // Six cents up for one voice and six down for the other. At 440 Hz they lie about 3 Hz apart,
    // which is heard as a slow beating.
    const double detune = std::pow(2.0, 6.0 / 1200);
    const double stepA = v.frequency / detune / kRate, stepB = v.frequency * detune / kRate;
    // The second voice starts elsewhere in its cycle so that the two do not begin in step and
    // reinforce each other at every onset.
    double a = 0, b = 0.37;
    const Wavetable& wave = padWave();
    for (long i = 0; i < gate.count(); ++i) {
        const double level = 0.22 * v.velocity * gate.at(i);
        const double first = wave.at(a), second = wave.at(b);
        out.stereo(level * (0.8 * first + 0.2 * second), level * (0.2 * first + 0.8 * second));
        a += stepA;
        b += stepB;
    }
}

void bass(const Voice& v, LoopWriter& out) {
    const Gate gate(toFrames(v.held + 0.08), 0.004, 0.08);
    const double fall = std::exp(-0.9 / kRate), step = v.frequency / kRate;
    const Wavetable& wave = bassWave();
    double level = 0.6 * v.velocity, phase = 0;
    for (long i = 0; i < gate.count(); ++i) {
        out.mono(level * gate.at(i) * wave.at(phase));
        phase += step;
        level *= fall;
    }
}

// The pitch drops from 116 Hz towards 46 Hz and is near 50 Hz after a tenth of a second. Adding
// the current frequency to a running phase keeps the wave continuous during the sweep.
void kick(const Voice& v, LoopWriter& out, Dice& dice) {
    const Gate gate(toFrames(0.45), 0.001, 0.05);
    const double fall = std::exp(-7.5 / kRate), sweepFall = std::exp(-28.0 / kRate);
    double level = v.velocity, sweep = 70, phase = 0, click = 0;
    const long clickFrames = toFrames(0.004);
    for (long i = 0; i < gate.count(); ++i) {
        double y = level * sineCycles(phase);
        // The first 4 milliseconds carry softened noise that fades linearly to nothing, which
        // gives the drum its attack.
        if (i < clickFrames) {
            click += 0.5 * (dice.uniform(-1, 1) - click);
            y += 0.25 * v.velocity * click * (1 - static_cast<double>(i) / static_cast<double>(clickFrames));
        }
        out.mono(0.9 * gate.at(i) * y);
        phase += (46 + sweep) / kRate;
        sweep *= sweepFall;
        level *= fall;
    }
}

void rim(const Voice& v, LoopWriter& out, Dice& dice) {
    const Gate gate(toFrames(0.1), 0.0005, 0.02);
    const double fall = std::exp(-55.0 / kRate), toneFall = std::exp(-90.0 / kRate);
    // These turn cutoff frequencies into coefficients of one-pole filters. Subtracting the 1500 Hz
    // low-pass from the noise and smoothing the rest at 6000 Hz leaves the band in between.
    const double highAlpha = 1 - std::exp(-2 * M_PI * 1500 / kRate),
                 lowAlpha = 1 - std::exp(-2 * M_PI * 6000 / kRate);
    double level = v.velocity, toneLevel = 0.4 * v.velocity, phase = 0, below = 0, band = 0;
    for (long i = 0; i < gate.count(); ++i) {
        const double white = dice.uniform(-1, 1);
        below += highAlpha * (white - below);
        band += lowAlpha * ((white - below) - band);
        out.mono(0.9 * gate.at(i) * (level * band + toneLevel * sineCycles(phase)));
        phase += 1650 / kRate;
        level *= fall;
        toneLevel *= toneFall;
    }
}

void shaker(const Voice& v, LoopWriter& out, Dice& dice) {
    const Gate gate(toFrames(0.12), 0.006, 0.03);
    const double fall = std::exp(-42.0 / kRate), alpha = 1 - std::exp(-2 * M_PI * 6000 / kRate);
    double level = v.velocity, below = 0;
    for (long i = 0; i < gate.count(); ++i) {
        const double white = dice.uniform(-1, 1);
        // A low-pass follows the noise and is subtracted from it below, so what remains is mostly
        // above 6000 Hz.
        below += alpha * (white - below);
        out.mono(0.6 * gate.at(i) * level * (white - below));
        level *= fall;
    }
}

// The instruments that take the dice share it with the timing and loudness of the notes. A harp
// note draws one value per frame of its period, so changing its pitch also shifts the variations
// of the notes after it in the same part.
void play(Instrument instrument, const Voice& voice, LoopWriter& out, Dice& dice) {
    switch (instrument) {
        case Instrument::ElectricPiano:
            return electricPiano(voice, out);
        case Instrument::Celesta:
            return celesta(voice, out);
        case Instrument::Harp:
            return harp(voice, out, dice);
        case Instrument::Marimba:
            return marimba(voice, out);
        case Instrument::Pad:
            return pad(voice, out);
        case Instrument::Bass:
            return bass(voice, out);
        case Instrument::Kick:
            return kick(voice, out, dice);
        case Instrument::Rim:
            return rim(voice, out, dice);
        case Instrument::Shaker:
            return shaker(voice, out, dice);
    }
}

// Freeverb's layout: eight damped combs in parallel and four all-passes in series per channel, the
// right channel's delays a little longer for width.
class Reverb final {
public:
    // Delays are in frames. The right side adds 23 to each, so its first comb has 1139 where the
    // left has 1116, and the two tails differ although both hear the same mono input.
    Reverb() {
        constexpr std::array<int, 8> kCombs = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
        constexpr std::array<int, 4> kAllPasses = {556, 441, 341, 225};
        constexpr int kSpread = 23;
        for (int side = 0; side < 2; ++side) {
            for (int length : kCombs)
                combs_[static_cast<std::size_t>(side)].push_back(Comb(length + side * kSpread));
            for (int length : kAllPasses)
                allPasses_[static_cast<std::size_t>(side)].push_back(AllPass(length + side * kSpread));
        }
    }

    void process(float in, float& left, float& right) {
        // Eight resonating combs add up, so the input is made small first. A steady input of 1 is
        // multiplied by 1 / (1 - 0.84) = 6.25 in each comb and comes out at 8 * 6.25 * 0.015 =
        // 0.75.
        const float input = in * 0.015f;
        float out[2] = {0, 0};
        for (std::size_t side = 0; side < 2; ++side) {
            for (Comb& comb : combs_[side]) out[side] += comb.process(input);
            for (AllPass& pass : allPasses_[side]) out[side] = pass.process(out[side]);
        }
        left = out[0];
        right = out[1];
    }

private:
    class Comb final {
    public:
        explicit Comb(int length) : buffer_(static_cast<std::size_t>(length), 0.0f) {}
        float process(float in) {
            const float out = buffer_[index_];
            // A low-pass inside the feedback path: each trip takes more from the high tones than
            // from the low ones, so the tail darkens as it decays. The old sample is read before
            // its slot is overwritten, which makes the delay exactly the buffer's length.
            store_ = out * (1 - kDamp) + store_ * kDamp;
            buffer_[index_] = in + store_ * kFeedback;
            if (++index_ == buffer_.size()) index_ = 0;
            return out;
        }

    private:
        static constexpr float kFeedback = 0.84f, kDamp = 0.2f;
        std::vector<float> buffer_;
        std::size_t index_ = 0;
        float store_ = 0;
    };
    class AllPass final {
    public:
        explicit AllPass(int length) : buffer_(static_cast<std::size_t>(length), 0.0f) {}
        // Spreads one click into a series: an input of 1 gives -1 at once, then 1, 0.5, 0.25 and
        // so on, one buffer length apart. This thickens the echoes of the combs.
        float process(float in) {
            const float held = buffer_[index_];
            buffer_[index_] = in + held * 0.5f;
            if (++index_ == buffer_.size()) index_ = 0;
            return held - in;
        }

    private:
        std::vector<float> buffer_;
        std::size_t index_ = 0;
    };

    std::array<std::vector<Comb>, 2> combs_;
    std::array<std::vector<AllPass>, 2> allPasses_;
};

// The reverb of a loop: it first hears the loop's last seconds, so that the tail it carries into
// the first sample is the one the last bars leave.
void addReverb(const std::vector<float>& send, Track& track) {
    constexpr double kWet = 4;
    Reverb reverb;
    const std::size_t frames = send.size();
    // A loop shorter than six seconds is heard once in full instead.
    const std::size_t warm = std::min(frames, static_cast<std::size_t>(toFrames(6.0)));
    float left = 0, right = 0;
    // The outputs of this pass are dropped; only the state left in the delay lines matters. The
    // same Reverb must therefore go on into the next loop. For a loop of 20 seconds this pass
    // starts at second 14.
    for (std::size_t i = frames - warm; i < frames; ++i) reverb.process(send[i], left, right);
    std::vector<float>& l = track.channel(0);
    std::vector<float>& r = track.channel(1);
    for (std::size_t i = 0; i < frames; ++i) {
        reverb.process(send[i], left, right);
        l[i] += static_cast<float>(kWet) * left;
        r[i] += static_cast<float>(kWet) * right;
    }
}

}  // namespace

// Eight bars of four beats at 90 bpm are 32 * 60 / 90, or about 21.3 seconds. The tempo must not
// be zero.
double pieceSeconds(const Piece& piece) { return piece.bars * piece.beatsPerBar * 60.0 / piece.bpm; }

Track renderLoop(const Piece& piece, double peak) {
    Track track(pieceSeconds(piece), 2);
    std::vector<float> send(track.frames(), 0.0f);
    // An empty loop has to leave here, because LoopWriter takes remainders by its length.
    if (track.frames() == 0) return track;
    const double secondsPerBeat = 60.0 / piece.bpm;
    std::uint64_t partSeed = piece.seed;
    for (const Part& part : piece.parts) {
        // Every part has its own sequence, so editing the notes of one leaves the performance of
        // the others alone. Inserting or reordering parts does change them, since the seed follows
        // the position.
        Dice dice(partSeed++ * 0x2545f4914f6cdd1dULL);
        // Constant-power panning.
        const double angle = (std::clamp(part.pan, -1.0, 1.0) + 1) * M_PI / 4;
        // The factor of root two makes a centred part keep its gain: cos and sin of 45 degrees are
        // 0.707, which becomes 1 on both sides.
        const double left = part.gain * std::cos(angle) * M_SQRT2,
                     right = part.gain * std::sin(angle) * M_SQRT2;
        for (const ScoreNote& note : part.notes) {
            // A player is never exactly on the grid nor exactly as loud twice.
            const double start = note.beat * secondsPerBeat + dice.uniform(-0.004, 0.004);
            const Voice voice{midiFrequency(note.midi), note.velocity * dice.uniform(0.88, 1.0),
                              note.beats * secondsPerBeat * part.legato};
            // A note on beat 0 may start up to 4 milliseconds early. Its frame is then negative
            // and the writer places it at the end of the loop, where it is heard just before the
            // repeat.
            LoopWriter out(track, send, toFrames(start), left, right, part.reverb);
            play(part.instrument, voice, out, dice);
        }
    }
    addReverb(send, track);
    track.normalise(peak);
    return track;
}

}  // namespace assetgen

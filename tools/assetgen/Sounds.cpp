// Each effect sounds like what it names: booms for bombs, crackling sweeps for thunder, glassy
// chimes for matches and items, a fanfare for a won level; a jewel game wants them bright, so most
// carry bell partials and a little high shimmer. Every effect peaks at -3 dBFS, so none is much
// louder than another; the music peaks lower, under them.

#include "tools/assetgen/Sounds.h"

#include <array>

#include "tools/assetgen/Tunes.h"

namespace assetgen {
namespace {

// For struck sounds: the first and last values stay fixed and callers choose just the decay. pad
// is its counterpart, with a decay of 0 and the two ends chosen.
Envelope pluck(double decay) { return {0.004, decay, 0.03}; }
Envelope pad(double attack, double release) { return {attack, 0, release}; }

// Layers a short noise, a low tone over the whole length and a duller noise behind them. depth
// lengthens the first noise and divides the decay of the others, so it must not be 0: a depth of
// 1.5 gives 0.375 seconds and decays of about 3.33 and 2.67.
Track boom(double seconds, double depth) {
    Track track(seconds);
    track.noise(0, 0.25 * depth, 0.9, 5000, 300, pluck(9));
    track.tone(0, seconds, 120, 38, Wave::Sine, 1.0, pluck(5 / depth));
    // Starts 0.02 late and is shortened by as much, so that it ends with the track.
    track.noise(0.02, seconds - 0.02, 0.6, 900, 120, pluck(4 / depth));
    return track;
}

// Bolts start 0.07 apart and their noises all run to the end of the track, so seconds must exceed
// the last start: 0.21 for four bolts.
Track zap(double seconds, int bolts) {
    Track track(seconds);
    for (int i = 0; i < bolts; ++i) {
        const double start = i * 0.07;
        track.noise(start, seconds - start, 0.7, 9000, 600, pluck(6));
        // Each bolt begins 300 lower than the one before: 1800, 1500, 1200 and 900 for four. The
        // seventh would begin at 0, so bolts should stay at six or fewer.
        track.tone(start, 0.35, 1800 - i * 300, 140, Wave::Saw, 0.35, pluck(9));
    }
    track.tone(0.05, seconds - 0.05, 70, 45, Wave::Sine, 0.5, pluck(4));
    return track;
}

// Notes enter one after another but end together: with a spacing of 0.07 in 0.8 seconds they start
// at 0, 0.07 and 0.14 and last 0.8, 0.73 and 0.66.
Track chord(const std::array<int, 3>& notes, double spacing, double seconds, Wave wave) {
    Track track(seconds);
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const double start = static_cast<double>(i) * spacing;
        track.note(start, seconds - start, notes[i], wave, 0.5, pluck(7));
        // Twelve semitones up: a quieter octave over each note.
        track.note(start, seconds - start, notes[i] + 12, Wave::Sine, 0.18, pluck(9));
    }
    return track;
}

// In amplitude, -3 dB is about 0.708 of full scale and -6 dB about 0.501.
constexpr double kEffectPeak = -3;  // dBFS
constexpr double kMusicPeak = -6;

// Must come last, once every layer is in, as the peak depends on their sum. The gains inside an
// effect therefore set the balance between its layers, not its final loudness.
Track finished(Track track) {
    track.normalise(dbfs(kEffectPeak));
    return track;
}

// The glitter that follows a jewel being broken: a few small, high bells and a breath of air.
void sparkle(Track& track, double start, int count, double gain) {
    // Steps of 5 within 12 scatter the pitches without soon repeating: 96, 101, 106, 99, 104, 97
    // for six bells. As 5 and 12 share no factor, twelve bells pass before a pitch returns.
    for (int i = 0; i < count; ++i) {
        track.bell(start + i * 0.045, 0.35, midiFrequency(96 + (i * 5) % 12), gain, 9, 0.7);
    }
    track.hiss(start, 0.25, gain * 0.5, 7000, {0.01, 12, 0.05});
}

}  // namespace

// Maps each output file name to a function that renders it. The map is built on the first call,
// but a sound is computed only when its function is called, and again at each further call. The
// two music loops skip finished and hand their own, lower peak to renderLoop.
const std::map<std::string, std::function<Track()>>& soundRecipes() {
    static const std::map<std::string, std::function<Track()>> recipes = {
        {"bomb.ogg",
         [] {
             Track track = boom(0.9, 1.0);
             track.hiss(0, 0.06, 0.5, 2500, pluck(40));
             sparkle(track, 0.12, 4, 0.12);
             return finished(std::move(track));
         }},
        {"bomb2.ogg",
         [] {
             Track track = boom(1.4, 1.5);
             // A second blast 0.18 after the first; both its layers end at 1.28, inside the 1.4
             // seconds.
             track.noise(0.18, 1.1, 0.8, 3000, 150, pluck(3.5));
             track.tone(0.18, 1.1, 90, 30, Wave::Sine, 0.9, pluck(3));
             track.hiss(0, 0.08, 0.6, 2500, pluck(30));
             sparkle(track, 0.3, 6, 0.14);
             return finished(std::move(track));
         }},
        {"click.ogg",
         [] {
             Track track(0.08);
             track.tone(0, 0.06, 2400, 1500, Wave::Sine, 0.8, pluck(60));
             track.hiss(0, 0.015, 0.5, 5000, pluck(250));
             return finished(std::move(track));
         }},
        {"combo.ogg",
         [] {
             Track track(1.0);
             // A C major chord climbing over two octaves, C6 E6 G6 C7 E7 when 60 is C4. Every bell
             // rings on to the end of the track, so the chord piles up.
             const std::array<int, 5> notes = {84, 88, 91, 96, 100};
             for (std::size_t i = 0; i < notes.size(); ++i) {
                 const double start = static_cast<double>(i) * 0.08;
                 track.bell(start, 1.0 - start, midiFrequency(notes[i]), 0.5, 4.5, 0.8);
             }
             track.hiss(0.3, 0.6, 0.06, 8000, pad(0.05, 0.4));
             return finished(std::move(track));
         }},
        {"match_3.ogg",
         [] {
             Track track(0.45);
             track.bell(0, 0.45, midiFrequency(88), 0.6, 9, 0.75);
             // Seven semitones above the first bell, a fifth, and slightly late; it ends at 0.445,
             // just within the track.
             track.bell(0.035, 0.41, midiFrequency(95), 0.35, 11, 0.6);
             track.hiss(0, 0.03, 0.12, 6000, pluck(120));
             return finished(std::move(track));
         }},
        {"no_more_match.ogg",
         [] {
             Track track(0.8);
             track.note(0, 0.35, 67, Wave::Triangle, 0.6, pluck(4));
             // A fall of a fifth, from 67 to 60, entering 0.05 before the first note ends so that
             // the two join. The bells double both an octave higher.
             track.note(0.3, 0.5, 60, Wave::Triangle, 0.6, pluck(4));
             track.bell(0, 0.35, midiFrequency(79), 0.15, 8, 0.4);
             track.bell(0.3, 0.5, midiFrequency(72), 0.15, 6, 0.4);
             return finished(std::move(track));
         }},
        {"thunder1.ogg",
         [] {
             Track track = zap(0.7, 2);
             track.hiss(0, 0.4, 0.25, 6000, pluck(8));
             return finished(std::move(track));
         }},
        {"thunder2.ogg",
         [] {
             Track track = zap(1.1, 4);
             track.hiss(0, 0.7, 0.25, 6000, pluck(5));
             return finished(std::move(track));
         }},
        {"special_jewel_appear.ogg",
         [] {
             Track track(0.9);
             track.tone(0, 0.6, 400, 2400, Wave::Triangle, 0.4, pad(0.05, 0.2));
             // Enters 0.15 before the sweep ends, so the rise runs into the bell without a gap.
             track.bell(0.45, 0.45, midiFrequency(96), 0.55, 6, 0.8);
             track.bell(0.5, 0.4, midiFrequency(103), 0.25, 8, 0.6);
             track.hiss(0, 0.6, 0.12, 5000, pad(0.4, 0.2));
             return finished(std::move(track));
         }},
        {"colors.ogg",
         [] {
             Track track(1.1);
             // The line zigzags upwards instead of running straight; with starts 0.06 apart, the
             // eighth bell enters at 0.42.
             const std::array<int, 8> notes = {84, 91, 88, 96, 91, 100, 96, 103};
             for (std::size_t i = 0; i < notes.size(); ++i) {
                 const double start = static_cast<double>(i) * 0.06;
                 track.bell(start, 1.1 - start, midiFrequency(notes[i]), 0.35, 5, 0.8);
             }
             track.hiss(0.1, 0.8, 0.08, 7000, pad(0.1, 0.5));
             return finished(std::move(track));
         }},
        {"shuffle_board.ogg",
         [] {
             Track track(0.9);
             track.noise(0, 0.9, 0.9, 400, 6000, pad(0.3, 0.5));
             track.hiss(0.2, 0.6, 0.15, 4000, pad(0.3, 0.3));
             // These bells take plain frequencies, 1400 to 2300 in steps of 180, not notes of the
             // scale. The last starts at 0.65 and ends at 0.77.
             for (int i = 0; i < 6; ++i) track.bell(0.1 + i * 0.11, 0.12, 1400 + i * 180, 0.25, 30, 0.5);
             return finished(std::move(track));
         }},
        {"active_item1.ogg",
         [] {
             Track track(0.6);
             track.tone(0, 0.3, 300, 1200, Wave::Square, 0.35, pad(0.01, 0.1));
             track.bell(0.22, 0.38, midiFrequency(88), 0.5, 7, 0.8);
             track.hiss(0, 0.3, 0.08, 5000, pad(0.2, 0.1));
             return finished(std::move(track));
         }},
        {"active_item2.ogg",
         [] {
             Track track = chord({79, 83, 86}, 0.07, 0.8, Wave::Bell);
             // Continues the chord as a fourth note: 0.21 is the next step of the 0.07 spacing,
             // and 98 is an octave above the top note, 86.
             track.bell(0.21, 0.59, midiFrequency(98), 0.25, 6, 0.8);
             return finished(std::move(track));
         }},
        {"fail.ogg",
         [] {
             Track track(1.5);
             // Four notes sinking by semitones. Each of the first three lasts 0.3 against a
             // spacing of 0.28, so they overlap slightly; the last runs from 0.84 to 1.49 and sags
             // to 0.94 of its frequency, about one more semitone.
             const std::array<int, 4> notes = {67, 66, 65, 64};
             for (std::size_t i = 0; i < notes.size(); ++i) {
                 const double start = static_cast<double>(i) * 0.28;
                 const double length = i == 3 ? 0.65 : 0.3;
                 track.tone(start, length, midiFrequency(notes[i]),
                            midiFrequency(notes[i]) * (i == 3 ? 0.94 : 1.0), Wave::Saw, 0.4,
                            {0.02, 1.5, 0.08});
                 track.bell(start, length, midiFrequency(notes[i] + 12), 0.12, 5, 0.4);
             }
             return finished(std::move(track));
         }},
        {"win.ogg",
         [] {
             Track track(1.6);
             // Each row is start, length and MIDI note. All three are doubles to share one array,
             // hence the casts back to int. The first three notes leave gaps of 0.01, so they
             // sound detached before the long top note.
             const std::vector<std::array<double, 3>> fanfare = {
                 {0, 0.14, 72}, {0.15, 0.14, 76}, {0.3, 0.14, 79}, {0.45, 1.0, 84}};
             for (const auto& [start, length, midi] : fanfare) {
                 track.note(start, length, static_cast<int>(midi), Wave::Square, 0.3, {0.01, 1.2, 0.1});
                 track.note(start, length, static_cast<int>(midi) - 12, Wave::Triangle, 0.3,
                            {0.01, 1.2, 0.1});
                 track.bell(start, 1.6 - start, midiFrequency(static_cast<int>(midi) + 12), 0.2, 4, 0.7);
             }
             track.hiss(0.45, 1.0, 0.06, 7000, pad(0.1, 0.6));
             return finished(std::move(track));
         }},
        {"time_warning.ogg",
         [] {
             Track track(0.4);
             // Two equal beeps, the second ending at 0.3; the tone's two frequencies are the same,
             // so it does not glide.
             for (double start : {0.0, 0.18}) {
                 track.tone(start, 0.12, 1000, 1000, Wave::Triangle, 0.5, pluck(15));
                 track.bell(start, 0.12, 2000, 0.2, 15, 0.5);
             }
             return finished(std::move(track));
         }},
        {"menu_bg.ogg", [] { return renderLoop(menuTune(), dbfs(kMusicPeak)); }},
        {"game_bg.ogg", [] { return renderLoop(gameTune(), dbfs(kMusicPeak)); }},
    };
    return recipes;
}

}  // namespace assetgen

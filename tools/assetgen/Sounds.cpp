// Each effect sounds like what it names: booms for bombs, crackling sweeps for thunder, chimes
// for matches and items, a fanfare for a won level. The two tunes are whole bars of a few seconds
// whose notes all end before the bar line, so they loop without a seam.

#include "tools/assetgen/Sounds.h"

#include <array>

namespace assetgen {
namespace {

Envelope pluck(double decay) { return {0.004, decay, 0.03}; }
Envelope pad(double attack, double release) { return {attack, 0, release}; }

Track boom(double seconds, double depth) {
    Track track(seconds);
    track.noise(0, 0.25 * depth, 0.9, 5000, 300, pluck(9));
    track.tone(0, seconds, 120, 38, Wave::Sine, 1.0, pluck(5 / depth));
    track.noise(0.02, seconds - 0.02, 0.6, 900, 120, pluck(4 / depth));
    return track;
}

Track zap(double seconds, int bolts) {
    Track track(seconds);
    for (int i = 0; i < bolts; ++i) {
        const double start = i * 0.07;
        track.noise(start, seconds - start, 0.7, 9000, 600, pluck(6));
        track.tone(start, 0.35, 1800 - i * 300, 140, Wave::Saw, 0.35, pluck(9));
    }
    track.tone(0.05, seconds - 0.05, 70, 45, Wave::Sine, 0.5, pluck(4));
    return track;
}

Track chord(const std::array<int, 3>& notes, double spacing, double seconds, Wave wave) {
    Track track(seconds);
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const double start = static_cast<double>(i) * spacing;
        track.note(start, seconds - start, notes[i], wave, 0.5, pluck(7));
        track.note(start, seconds - start, notes[i] + 12, Wave::Sine, 0.18, pluck(9));
    }
    return track;
}

Track finished(Track track, double peak = 0.85) {
    track.normalise(peak);
    return track;
}

// A tune: a melody over a bass line, repeated bars of four beats.
struct Tune {
    double beat;
    std::vector<std::array<int, 3>> melody;  // start (eighths), length (eighths), MIDI note
    std::vector<std::array<int, 2>> bass;    // start (beats), MIDI note
    int bars;
    Wave lead;
};

Track playTune(const Tune& tune) {
    const double eighth = tune.beat / 2;
    Track track(tune.bars * 4 * tune.beat);
    for (const auto& [start, length, midi] : tune.melody) {
        track.note(start * eighth, length * eighth * 0.95, midi, tune.lead, 0.32, {0.01, 2.5, 0.05});
        track.note(start * eighth, length * eighth * 0.95, midi + 12, Wave::Sine, 0.08, {0.01, 3.5, 0.05});
    }
    for (const auto& [start, midi] : tune.bass) {
        track.note(start * tune.beat, tune.beat * 0.9, midi, Wave::Triangle, 0.45, {0.01, 1.5, 0.06});
    }
    return finished(std::move(track), 0.7);
}

Tune menuTune() {
    // Calm: C major, 92 beats a minute, four bars.
    Tune tune{60.0 / 92, {}, {}, 4, Wave::Bell};
    const std::array<int, 8> arpeggio = {72, 76, 79, 84, 79, 76, 74, 79};
    const std::array<int, 4> shifts = {0, -3, -7, -5};  // C, A minor, F, G
    for (int bar = 0; bar < 4; ++bar) {
        for (int i = 0; i < 8; ++i)
            tune.melody.push_back(
                {bar * 8 + i, 1,
                 arpeggio[static_cast<std::size_t>(i)] + shifts[static_cast<std::size_t>(bar)]});
        tune.bass.push_back({bar * 4, 48 + shifts[static_cast<std::size_t>(bar)]});
        tune.bass.push_back({bar * 4 + 2, 55 + shifts[static_cast<std::size_t>(bar)]});
    }
    return tune;
}

Tune gameTune() {
    // Lively: A minor, 128 beats a minute, four bars of a skipping melody.
    Tune tune{60.0 / 128, {}, {}, 4, Wave::Square};
    const std::vector<std::array<int, 3>> phrase = {
        {0, 1, 69},  {1, 1, 72},  {2, 1, 76},  {3, 1, 72},  {4, 2, 74},  {6, 2, 71},
        {8, 1, 69},  {9, 1, 72},  {10, 1, 76}, {11, 1, 79}, {12, 3, 77}, {15, 1, 76},
        {16, 1, 74}, {17, 1, 77}, {18, 1, 81}, {19, 1, 77}, {20, 2, 76}, {22, 2, 72},
        {24, 1, 71}, {25, 1, 74}, {26, 1, 76}, {27, 1, 74}, {28, 3, 69}, {31, 1, 64},
    };
    tune.melody = phrase;
    const std::array<int, 4> roots = {45, 41, 43, 40};  // A, F, G, E
    for (int bar = 0; bar < 4; ++bar) {
        for (int beat = 0; beat < 4; ++beat) {
            tune.bass.push_back(
                {bar * 4 + beat, roots[static_cast<std::size_t>(bar)] + (beat % 2 == 1 ? 12 : 0)});
        }
    }
    return tune;
}

}  // namespace

const std::map<std::string, std::function<Track()>>& soundRecipes() {
    static const std::map<std::string, std::function<Track()>> recipes = {
        {"bomb.ogg", [] { return finished(boom(0.9, 1.0)); }},
        {"bomb2.ogg",
         [] {
             Track track = boom(1.4, 1.5);
             track.noise(0.18, 1.1, 0.8, 3000, 150, pluck(3.5));
             track.tone(0.18, 1.1, 90, 30, Wave::Sine, 0.9, pluck(3));
             return finished(std::move(track));
         }},
        {"click.ogg",
         [] {
             Track track(0.08);
             track.tone(0, 0.06, 1900, 1200, Wave::Sine, 0.8, pluck(60));
             track.noise(0, 0.02, 0.4, 8000, 3000, pluck(150));
             return finished(std::move(track), 0.7);
         }},
        {"combo.ogg",
         [] {
             Track track(0.9);
             const std::array<int, 5> notes = {72, 76, 79, 84, 88};
             for (std::size_t i = 0; i < notes.size(); ++i) {
                 track.note(static_cast<double>(i) * 0.08, 0.9 - static_cast<double>(i) * 0.08, notes[i],
                            Wave::Bell, 0.5, pluck(6));
             }
             return finished(std::move(track));
         }},
        {"match_3.ogg",
         [] {
             Track track(0.35);
             track.note(0, 0.35, 84, Wave::Bell, 0.6, pluck(12));
             track.note(0.04, 0.31, 91, Wave::Sine, 0.3, pluck(14));
             return finished(std::move(track), 0.75);
         }},
        {"no_more_match.ogg",
         [] {
             Track track(0.8);
             track.note(0, 0.35, 67, Wave::Triangle, 0.6, pluck(4));
             track.note(0.3, 0.5, 60, Wave::Triangle, 0.6, pluck(4));
             return finished(std::move(track));
         }},
        {"thunder1.ogg", [] { return finished(zap(0.7, 2)); }},
        {"thunder2.ogg", [] { return finished(zap(1.1, 4)); }},
        {"special_jewel_appear.ogg",
         [] {
             Track track(0.8);
             track.tone(0, 0.6, 400, 2400, Wave::Triangle, 0.45, pad(0.05, 0.2));
             track.note(0.45, 0.35, 96, Wave::Bell, 0.5, pluck(8));
             track.noise(0, 0.6, 0.15, 2000, 9000, pad(0.1, 0.2));
             return finished(std::move(track));
         }},
        {"colors.ogg",
         [] {
             Track track(1.0);
             const std::array<int, 8> notes = {72, 79, 76, 84, 79, 88, 84, 91};
             for (std::size_t i = 0; i < notes.size(); ++i) {
                 track.note(static_cast<double>(i) * 0.06, 1.0 - static_cast<double>(i) * 0.06, notes[i],
                            Wave::Bell, 0.35, pluck(7));
             }
             return finished(std::move(track));
         }},
        {"shuffle_board.ogg",
         [] {
             Track track(0.9);
             track.noise(0, 0.9, 0.9, 400, 4000, pad(0.3, 0.5));
             for (int i = 0; i < 6; ++i)
                 track.tone(0.1 + i * 0.11, 0.08, 900 + i * 120, 700 + i * 120, Wave::Sine, 0.25, pluck(40));
             return finished(std::move(track), 0.75);
         }},
        {"active_item1.ogg",
         [] {
             Track track(0.5);
             track.tone(0, 0.3, 300, 1200, Wave::Square, 0.35, pad(0.01, 0.1));
             track.note(0.22, 0.28, 88, Wave::Bell, 0.5, pluck(10));
             return finished(std::move(track));
         }},
        {"active_item2.ogg",
         [] {
             return finished(chord({79, 83, 86}, 0.07, 0.7, Wave::Bell));
         }},
        {"fail.ogg",
         [] {
             Track track(1.5);
             const std::array<int, 4> notes = {67, 66, 65, 64};
             for (std::size_t i = 0; i < notes.size(); ++i) {
                 const double start = static_cast<double>(i) * 0.28;
                 const double length = i == 3 ? 0.65 : 0.3;
                 track.tone(start, length, midiFrequency(notes[i]),
                            midiFrequency(notes[i]) * (i == 3 ? 0.94 : 1.0), Wave::Saw, 0.4,
                            {0.02, 1.5, 0.08});
             }
             return finished(std::move(track));
         }},
        {"win.ogg",
         [] {
             Track track(1.5);
             const std::vector<std::array<double, 3>> fanfare = {
                 {0, 0.14, 72}, {0.15, 0.14, 76}, {0.3, 0.14, 79}, {0.45, 1.0, 84}};
             for (const auto& [start, length, midi] : fanfare) {
                 track.note(start, length, static_cast<int>(midi), Wave::Square, 0.35, {0.01, 1.2, 0.1});
                 track.note(start, length, static_cast<int>(midi) - 12, Wave::Triangle, 0.3,
                            {0.01, 1.2, 0.1});
             }
             track.note(0.45, 1.0, 88, Wave::Bell, 0.25, pluck(3));
             return finished(std::move(track));
         }},
        {"time_warning.ogg",
         [] {
             Track track(0.4);
             track.tone(0, 0.12, 1000, 1000, Wave::Square, 0.5, pluck(15));
             track.tone(0.18, 0.12, 1000, 1000, Wave::Square, 0.5, pluck(15));
             return finished(std::move(track), 0.7);
         }},
        {"menu_bg.ogg", [] { return playTune(menuTune()); }},
        {"game_bg.ogg", [] { return playTune(gameTune()); }},
    };
    return recipes;
}

}  // namespace assetgen

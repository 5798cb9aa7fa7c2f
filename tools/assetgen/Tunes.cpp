#include "tools/assetgen/Tunes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

namespace assetgen {
namespace {

void append(std::vector<ScoreNote>& into, const std::vector<ScoreNote>& more) {
    into.insert(into.end(), more.begin(), more.end());
}

// Writes the parts of a piece against its chord chart. Bars are counted from 1, as on paper, and
// ranges of bars include both ends.
class Arranger final {
public:
    Arranger(double bpm, int bars, std::string_view chart, std::uint64_t seed) {
        piece_.bpm = bpm;
        piece_.bars = bars;
        piece_.seed = seed;
        chart_ = parseChart(chart, 0, piece_.beatsPerBar);
        const double charted = chart_.back().beat + chart_.back().beats;
        if (charted != bars * piece_.beatsPerBar)
            throw std::invalid_argument("the chart has " + std::to_string(charted / piece_.beatsPerBar) +
                                        " bars, the piece " + std::to_string(bars));
    }

    // A melody in eighth notes from the start of bar.
    [[nodiscard]] std::vector<ScoreNote> melody(int bar, std::string_view text, double velocity = 1) const {
        std::vector<ScoreNote> notes = parseMelody(text, barBeat(bar), 0.5, piece_.beatsPerBar);
        for (ScoreNote& note : notes) note.velocity = velocity;
        return notes;
    }

    // Each chord held in close position from low up, a chord repeated over bar lines held on.
    [[nodiscard]] std::vector<ScoreNote> pad(int low, double velocity = 1) const {
        std::vector<ScoreNote> notes;
        for (std::size_t i = 0; i < chart_.size();) {
            std::size_t end = i + 1;
            while (end < chart_.size() && chart_[end].chord.symbol == chart_[i].chord.symbol) ++end;
            const double beats = chart_[end - 1].beat + chart_[end - 1].beats - chart_[i].beat;
            for (int pc : chart_[i].chord.pitchClasses)
                notes.push_back({chart_[i].beat, beats, above(low, pc), velocity});
            i = end;
        }
        return notes;
    }

    // The bass: "0" the chord's bass note from low up, "1" the fifth of its root above that, "2" the
    // octave. A chord that changes within the bar where the pattern has no note brings its bass note.
    [[nodiscard]] std::vector<ScoreNote> bass(int low, std::string_view pattern, int from, int to) const {
        const StepRule rule{"012", true, [low](const Chord& chord, char digit) {
                                const int root = above(low, chord.bassClass);
                                if (digit == '1')
                                    return root +
                                           (chord.pitchClasses.front() + 7 - chord.bassClass + 24) % 12;
                                return digit == '2' ? root + 12 : root;
                            }};
        return stepped(pattern, from, to, rule);
    }

    // Broken chords: digit n is the n-th tone of the chord counting up from low.
    [[nodiscard]] std::vector<ScoreNote> arpeggio(int low, std::string_view pattern, int from, int to) const {
        const StepRule rule{
            "0123456789", false, [low](const Chord& chord, char digit) {
                std::vector<int> tones;
                for (int midi = low; midi < low + 36; ++midi) {
                    for (int pc : chord.pitchClasses) {
                        if (midi % 12 == pc) tones.push_back(midi);
                    }
                }
                const auto index = static_cast<std::size_t>(digit - '0');
                if (index >= tones.size())
                    throw std::invalid_argument("no tone " + std::string(1, digit) + " in " + chord.symbol);
                return tones[index];
            }};
        return stepped(pattern, from, to, rule);
    }

    // Drum hits: "x" full, "o" softer, "-" a ghost note.
    [[nodiscard]] std::vector<ScoreNote> hits(std::string_view pattern, int from, int to) const {
        return stepped(pattern, from, to, {"xo-", false, [](const Chord&, char) { return 60; }, hitVelocity});
    }

    [[nodiscard]] Piece finish(std::vector<Part> parts) {
        piece_.parts = std::move(parts);
        return piece_;
    }

private:
    [[nodiscard]] double barBeat(int bar) const {
        if (bar < 1 || bar > piece_.bars) throw std::invalid_argument("no bar " + std::to_string(bar));
        return (bar - 1) * piece_.beatsPerBar;
    }

    static int above(int low, int pitchClass) { return low + (pitchClass - low % 12 + 12) % 12; }

    [[nodiscard]] const ChordSpan& spanAt(double beat) const {
        for (const ChordSpan& span : chart_) {
            if (beat >= span.beat - 1e-9 && beat < span.beat + span.beats - 1e-9) return span;
        }
        return chart_.back();
    }

    // How a pattern's steps become notes.
    struct StepRule {
        std::string_view allowed;
        bool chordChangesBringNotes = false;  // a chord starting inside the bar without a step plays "0"
        std::function<int(const Chord&, char)> tone;
        std::function<double(char)> velocity = [](char) { return 1.0; };
    };

    // The pattern repeated over bars from to to, each note lasting until the next or the bar line.
    [[nodiscard]] std::vector<ScoreNote> stepped(std::string_view pattern, int from, int to,
                                                 const StepRule& rule) const {
        const double stepBeats = piece_.beatsPerBar / static_cast<double>(pattern.size());
        std::vector<ScoreNote> notes;
        for (int bar = from; bar <= to; ++bar) {
            const double start = barBeat(bar);
            std::vector<std::pair<double, char>> events;
            for (const Step& step : parseSteps(pattern, rule.allowed))
                events.emplace_back(start + step.index * stepBeats, step.symbol);
            if (rule.chordChangesBringNotes) {
                for (const ChordSpan& span : chart_) {
                    const bool inBar = span.beat > start && span.beat < start + piece_.beatsPerBar;
                    bool covered = false;
                    for (const auto& [beat, symbol] : events)
                        covered = covered || std::abs(beat - span.beat) < 1e-9;
                    if (inBar && !covered) events.emplace_back(span.beat, '0');
                }
                std::sort(events.begin(), events.end());
            }
            for (std::size_t i = 0; i < events.size(); ++i) {
                const double end = i + 1 < events.size() ? events[i + 1].first : start + piece_.beatsPerBar;
                const auto& [beat, symbol] = events[i];
                notes.push_back(
                    {beat, end - beat, rule.tone(spanAt(beat).chord, symbol), rule.velocity(symbol)});
            }
        }
        return notes;
    }

    Piece piece_;
    std::vector<ChordSpan> chart_;
};

}  // namespace

Piece menuTune() {
    // 84 beats a minute, 24 bars: a two-bar opening, a theme of eight bars, a second strain of eight,
    // the theme's first half again, and two bars that lead back to the opening chord.
    Arranger a(84, 24,
               "D | G/D |"
               " D | A/C# | Bm | G | D/F# | G | Em7 | A7sus4 A7 |"
               " G | A | F#m | Bm | Em7 | A | D/F# G | Em7 A7 |"
               " D | A/C# | Bm G | A7sus4 A7 |"
               " Gmaj7 | A7sus4 A",
               0x6d656e75);
    const char* theme =
        "F#5/3 E5/1 D5/2 A4/2 | E5/2 F#5/1 G5/1 F#5/2 E5/2 | D5/3 C#5/1 B4/2 F#4/2 | G4/2 A4/2 B4/2 D5/2 |"
        " A5/3 G5/1 F#5/2 D5/2 | G5/2 F#5/1 E5/1 D5/2 B4/2 | E5/2 D5/1 B4/1 D5/2 E5/2 | E5/2 C#5/4 r/2";
    const char* strain =
        "B5/3 A5/1 G5/2 D5/2 | C#5/2 E5/2 A5/4 | A5/3 G#5/1 F#5/2 C#5/2 | D5/2 F#5/2 B5/4 |"
        " G5/3 F#5/1 E5/2 B4/2 | C#5/2 E5/2 G5/2 F#5/1 E5/1 | F#5/3 E5/1 D5/2 G5/2 | E5/4 C#5/2 A4/2";
    const char* themeAgain =
        "F#5/3 E5/1 D5/2 A4/2 | E5/2 F#5/1 G5/1 A5/4 | B5/3 A5/1 G5/2 D5/2 | E5/2 D5/2 C#5/4";

    Part piano{Instrument::ElectricPiano, 1.0, 0.05, 0.32, 0.95, {}};
    append(piano.notes, a.melody(3, theme));
    append(piano.notes, a.melody(11, strain));
    append(piano.notes, a.melody(19, themeAgain));

    Part bells{Instrument::Celesta, 0.5, 0.35, 0.45, 0.9, {}};
    append(bells.notes, a.melody(1, "r/4 A5/2 F#5/2 | r/4 B5/2 G5/2", 0.8));
    append(bells.notes, a.melody(11, strain, 0.7));
    append(bells.notes, a.melody(23, "r/4 B5/2 A5/2 | D5/4 C#5/4", 0.8));

    Part harp{Instrument::Harp, 0.6, -0.35, 0.3, 1.0, {}};
    append(harp.notes, a.arpeggio(50, "0.2.3.2.", 1, 2));
    append(harp.notes, a.arpeggio(50, "01234321", 3, 10));
    append(harp.notes, a.arpeggio(50, "02134231", 11, 18));
    append(harp.notes, a.arpeggio(50, "01234321", 19, 22));
    append(harp.notes, a.arpeggio(50, "0.2.3.2.", 23, 23));
    // Rolling on into the opening chord, so that the loop point falls inside the music.
    append(harp.notes, a.arpeggio(50, "01234321", 24, 24));

    Part pad{Instrument::Pad, 0.4, 0, 0.5, 1.0, a.pad(55)};

    Part bass{Instrument::Bass, 0.6, 0, 0.1, 1.0, {}};
    append(bass.notes, a.bass(36, "0.......", 1, 2));
    append(bass.notes, a.bass(36, "0.....1.", 3, 10));
    append(bass.notes, a.bass(36, "0...1...", 11, 18));
    append(bass.notes, a.bass(36, "0.....1.", 19, 22));
    append(bass.notes, a.bass(36, "0.......", 23, 24));

    Part shaker{Instrument::Shaker, 0.6, 0.4, 0.2, 1.0, a.hits("..o...o.", 3, 22)};
    Part kick{Instrument::Kick, 0.6, 0, 0.05, 1.0, a.hits("o.......", 11, 18)};

    return a.finish({piano, bells, harp, pad, bass, shaker, kick});
}

Piece gameTune() {
    // 105 beats a minute, 32 bars: four bars of groove, a theme of eight, a brighter second strain
    // of eight, the theme again with its own ending, and four bars that turn back to the start.
    Arranger a(105, 32,
               "Am | F | C | G |"
               " Am | F | C | G | Am | F | Dm7 | Esus4 E |"
               " F | G | C | Am | Dm7 | G | Fmaj7 | Esus4 E |"
               " Am | F | C | G | Am | F | Dm7 G | Am |"
               " F | G | Esus4 | E",
               0x67616d65);
    const char* themeStart =
        "A4/1 C5/1 E5/2 D5/1 C5/1 E5/2 | F5/2 E5/1 D5/1 C5/2 A4/2 | G4/1 C5/1 E5/2 D5/1 E5/1 G5/2 |"
        " F5/2 E5/1 D5/1 B4/4 | A4/1 C5/1 E5/2 A5/2 G5/1 E5/1 | F5/2 A5/2 G5/1 F5/1 E5/2";
    const char* strain =
        "C6/3 A5/1 F5/2 A5/2 | B5/3 G5/1 D5/2 G5/2 | E5/2 G5/2 C6/2 B5/1 A5/1 | A5/4 E5/2 C5/2 |"
        " D5/2 F5/2 A5/2 C6/2 | B5/3 A5/1 G5/2 D5/2 | A5/2 G5/1 F5/1 E5/2 C5/2 | E5/2 B4/2 G#4/2 B4/2";

    Part marimba{Instrument::Marimba, 1.0, 0.1, 0.25, 0.95, {}};
    append(marimba.notes, a.melody(5, themeStart));
    append(marimba.notes, a.melody(11, "D5/2 F5/2 E5/1 D5/1 C5/2 | A4/2 B4/2 G#4/2 B4/2"));
    append(marimba.notes, a.melody(13, strain));
    append(marimba.notes, a.melody(21, themeStart));
    append(marimba.notes, a.melody(27, "D5/2 F5/1 E5/1 D5/2 B4/2 | A4/6 r/2"));

    Part bells{Instrument::Celesta, 0.45, 0.3, 0.4, 0.9, a.melody(13, strain, 0.7)};
    append(bells.notes, a.melody(29, "r/4 C6/2 A5/2 | r/4 B5/2 G5/2 | r/4 B5/2 A5/2 | G#5/8", 0.7));

    Part piano{Instrument::ElectricPiano, 0.35, -0.15, 0.35, 0.9, {}};
    append(piano.notes, a.arpeggio(57, "....1...2.......", 5, 28));

    Part harp{Instrument::Harp, 0.45, -0.4, 0.25, 1.0, {}};
    append(harp.notes, a.arpeggio(57, "0.2.1.3.2.4.3.2.", 1, 4));
    append(harp.notes, a.arpeggio(57, "0.2.1.3.2.4.3.2.", 5, 12));
    append(harp.notes, a.arpeggio(57, "0.1.2.3.4.3.2.1.", 13, 20));
    append(harp.notes, a.arpeggio(57, "0.2.1.3.2.4.3.2.", 21, 32));

    Part pad{Instrument::Pad, 0.45, 0, 0.45, 1.0, a.pad(57)};

    Part bass{Instrument::Bass, 0.75, 0, 0.08, 0.85, {}};
    append(bass.notes, a.bass(33, "0.......0.......", 1, 4));
    append(bass.notes, a.bass(33, "0.....0.0...1...", 5, 28));
    append(bass.notes, a.bass(33, "0.......0...1...", 29, 32));

    Part kick{Instrument::Kick, 0.6, 0, 0.05, 1.0, {}};
    append(kick.notes, a.hits("x...............", 3, 4));
    append(kick.notes, a.hits("x.......x.......", 5, 12));
    append(kick.notes, a.hits("x.......x.....o.", 13, 20));
    append(kick.notes, a.hits("x.......x.......", 21, 32));

    Part rim{Instrument::Rim, 0.7, 0.2, 0.2, 1.0, a.hits("....o.......o...", 5, 28)};
    Part shaker{Instrument::Shaker, 0.6, 0.45, 0.15, 1.0, a.hits("..o...o-..o...o-", 1, 32)};

    return a.finish({marimba, bells, piano, harp, pad, bass, kick, rim, shaker});
}

}  // namespace assetgen

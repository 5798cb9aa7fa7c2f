// The tunes' notation: pitches, chord symbols, melodies with their bar lines, and step patterns;
// every text it cannot read is refused with the token named.

#include "tools/assetgen/Score.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace assetgen {
namespace {

// Gives the message of the std::invalid_argument that parse throws, or an empty string if the text
// is accepted, so a search for a word in the result fails when nothing was refused. Another type
// of exception passes through and fails the test.
std::string refusal(const std::function<void()>& parse) {
    try {
        parse();
    } catch (const std::invalid_argument& refused) {
        return refused.what();
    }
    return "";
}

TEST(Score, PitchesByNameWithAccidentalsAcrossTheOctave) {
    // An accidental moves the pitch without changing the octave's number: Cb4 is 60 - 1 = 59, and
    // B#3 is 59 + 1 = 60, the same key as C4.
    const std::vector<std::pair<const char*, int>> cases = {{"C4", 60}, {"A4", 69},  {"C#5", 73}, {"Bb3", 58},
                                                            {"E2", 40}, {"Cb4", 59}, {"B#3", 60}, {"C0", 12}};
    for (const auto& [name, midi] : cases) EXPECT_EQ(parsePitch(name), midi) << name;
    for (const char* bad : {"H4", "C", "C#", "C9", "c4", "C44", ""}) {
        EXPECT_NE(refusal([&] { (void)parsePitch(bad); }).find("not a pitch"), std::string::npos) << bad;
    }
}

TEST(Score, ChordSymbolsGiveTheirPitchClassesRootFirstAndTheirBass) {
    struct Case {
        const char* symbol;
        std::vector<int> classes;
        int bass;
    };
    // Classes are counted up from the root and wrapped at 12, not sorted: G7 is 7, 11, 14 - 12 = 2
    // and 17 - 12 = 5. A bass after the slash changes bassClass alone; A/C# still starts with 9.
    const std::vector<Case> cases = {
        {"C", {0, 4, 7}, 0},        {"Am", {9, 0, 4}, 9},     {"G7", {7, 11, 2, 5}, 7},
        {"Fmaj7", {5, 9, 0, 4}, 5}, {"Esus4", {4, 9, 11}, 4}, {"A/C#", {9, 1, 4}, 1},
        {"F#m", {6, 9, 1}, 6},      {"Bb", {10, 2, 5}, 10},   {"D/F#", {2, 6, 9}, 6},
    };
    for (const Case& c : cases) {
        const Chord chord = parseChord(c.symbol);
        EXPECT_EQ(chord.pitchClasses, c.classes) << c.symbol;
        EXPECT_EQ(chord.bassClass, c.bass) << c.symbol;
    }
    for (const char* bad : {"X", "Cmaj13", "C/", "C/H", "C/C#x"}) {
        EXPECT_NE(refusal([&] { (void)parseChord(bad); }).find(bad), std::string::npos) << bad;
    }
}

TEST(Score, MelodyNotesFollowEachOtherAndRestsTakeTime) {
    // Starts at beat 8 with units of 0.5 beat and bars of 2 beats. E5/2 takes 8 to 9, the rest
    // runs to 9.5 and gives no note, D5/1 fills the bar to 10, and C5/4 fills the next.
    const auto notes = parseMelody("E5/2 r/1 D5/1 | C5/4", 8, 0.5, 2);
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_DOUBLE_EQ(notes[0].beat, 8);
    EXPECT_DOUBLE_EQ(notes[0].beats, 1);
    EXPECT_EQ(notes[0].midi, 76);
    EXPECT_DOUBLE_EQ(notes[1].beat, 9.5);
    EXPECT_DOUBLE_EQ(notes[2].beat, 10);
    EXPECT_DOUBLE_EQ(notes[2].beats, 2);
}

TEST(Score, AMelodyBarOfTheWrongLengthOrABadTokenIsRefused) {
    // Three units of 0.5 make 1.5 beats, short of the bar's 2.
    EXPECT_NE(refusal([] { (void)parseMelody("E5/2 D5/1 | C5/4", 0, 0.5, 2); }).find("bar line"),
              std::string::npos);
    for (const char* bad : {"E5", "E5/", "E5/x", "E5/0", "E5/-1", "Q5/2", "E5/2x"}) {
        EXPECT_NE(refusal([&] { (void)parseMelody(bad, 0, 0.5, 4); }), "") << bad;
    }
}

TEST(Score, ChartBarsAreSharedByTheirChords) {
    // Starts at beat 4 with 4 beats a bar, split evenly among a bar's chords: Am has 4 to 8, Dm7 8
    // to 10, G 10 to 12, and C starts at 12.
    const auto spans = parseChart("Am | Dm7 G | C", 4, 4);
    ASSERT_EQ(spans.size(), 4u);
    EXPECT_DOUBLE_EQ(spans[0].beat, 4);
    EXPECT_DOUBLE_EQ(spans[0].beats, 4);
    EXPECT_EQ(spans[1].chord.symbol, "Dm7");
    EXPECT_DOUBLE_EQ(spans[2].beat, 10);
    EXPECT_DOUBLE_EQ(spans[2].beats, 2);
    EXPECT_DOUBLE_EQ(spans[3].beat, 12);
    EXPECT_NE(refusal([] { (void)parseChart("Am | | C", 0, 4); }).find("empty bar"), std::string::npos);
}

TEST(Score, StepsKeepTheirPlaceAndOnlyTheirSymbols) {
    // Dots are silent but take up a place, so the hits fall on indexes 0, 3 and 4.
    const auto steps = parseSteps("x..o-...", "xo-");
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[1].index, 3);
    EXPECT_EQ(steps[1].symbol, 'o');
    EXPECT_DOUBLE_EQ(hitVelocity(steps[0].symbol), 1.0);
    EXPECT_GT(hitVelocity('o'), hitVelocity('-'));
    EXPECT_NE(refusal([] { (void)parseSteps("x.y.", "xo-"); }).find("x.y."), std::string::npos);
}

}  // namespace
}  // namespace assetgen

#pragma once
// The tunes' instruments and the mixer that renders a piece as a seamless stereo loop: every note
// and every reverb tail that sounds past the last bar carries on from the first sample, so the end
// of the file leads into its start with neither a gap nor a click.

#include <cstdint>
#include <vector>

#include "tools/assetgen/Score.h"
#include "tools/assetgen/Synth.h"

namespace assetgen {

enum class Instrument {
    ElectricPiano,  // a soft FM piano for melodies
    Celesta,        // a bright struck bell, for doubling a melody high up
    Harp,           // a plucked string (Karplus-Strong) for arpeggios
    Marimba,        // a wooden bar struck with a soft mallet
    Pad,            // two slightly detuned voices, slow to rise and to fade, spread left and right
    Bass,           // a round bass
    Kick,           // a soft bass drum
    Rim,            // a light rim click
    Shaker,         // a short burst of high noise
};

struct Part {
    Instrument instrument = Instrument::ElectricPiano;
    double gain = 1;
    double pan = 0;        // -1 left to 1 right
    double reverb = 0.2;   // share of the part sent to the reverb
    double legato = 0.95;  // share of its written length a note is held
    std::vector<ScoreNote> notes;
};

struct Piece {
    double bpm = 90;
    int beatsPerBar = 4;
    int bars = 0;
    std::uint64_t seed = 1;  // the small timing and level variations of a player, and the noise of plucks
    std::vector<Part> parts;
};

// Whole bars: the length the loop repeats with.
[[nodiscard]] double pieceSeconds(const Piece& piece);
// The piece as a stereo track of exactly its bars, scaled so that its loudest sample is at peak.
[[nodiscard]] Track renderLoop(const Piece& piece, double peak);

}  // namespace assetgen

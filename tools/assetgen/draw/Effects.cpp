// Effect animations: the sparkle of a removed jewel, thunder beams and their flash, the bomb
// blast, the wide beams of the thunder and bomb combination, the burst of a firing support item,
// the marker at the front of the progress bar and the flying dot.

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/assetgen/Paint.h"
#include "tools/assetgen/Recipes.h"

namespace assetgen {
namespace {

// A jagged bolt from (x0, y) to (x1, y), drawn as a wide glow, a coloured body and a white core.
void bolt(cairo_t* cr, Random& random, double x0, double x1, double y, double jag, double width,
          double alpha) {
    // The points are fixed before drawing so that all three passes follow the same jagged line;
    // fresh random values in each pass would pull the core away from its glow.
    std::vector<Point> points;
    // About one point every 22 pixels, but at least four steps, so that a short bolt still looks
    // jagged: a length of 584 gives 26 steps, a length of 50 gives 4.
    const int steps = std::max(4, static_cast<int>((x1 - x0) / 22));
    for (int i = 0; i <= steps; ++i) {
        const double x = x0 + (x1 - x0) * i / steps;
        // The first and last points stay on the line, so that the bolt starts and ends exactly in
        // its row.
        const double dy = (i == 0 || i == steps) ? 0 : random.uniform(-jag, jag);
        points.push_back({x, y + dy});
    }
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Widest first, since each pass paints over the one before. A width of 6 gives strokes of
    // 19.2, 9.6 and 3.6.
    const std::pair<double, Color> passes[] = {{width * 3.2, Color::hex(0x6fb8ff, 0.25 * alpha)},
                                               {width * 1.6, Color::hex(0x9fd4ff, 0.7 * alpha)},
                                               {width * 0.6, Color::hex(0xffffff, alpha)}};
    for (const auto& [lineWidth, color] : passes) {
        cairo_new_path(cr);
        // On an empty path cairo treats the first line_to as a move_to, which is why the path is
        // cleared before each pass.
        for (const Point& p : points) cairo_line_to(cr, p.x, p.y);
        cairo_set_line_width(cr, lineWidth);
        setColor(cr, color);
        cairo_stroke(cr);
    }
}

// The life of a beam over its frames: how far it reaches (0 to 1) and how bright it is.
struct Phase {
    double reach;
    double alpha;
};
// Frames count from 1. With 7 frames the reach goes 0.4, 0.8, 1 and the last two frames have alpha
// 2/3 and 1/3. With 11 frames the reach goes 0.29, 0.57, 0.86, 1 and the last three have 3/4, 1/2
// and 1/4. The alpha does not reach 0 in the last frame, so every frame shows something.
Phase beamPhase(int frame, int frames) {
    const int grow = frames >= 10 ? 3 : 2;
    const int fade = frames >= 10 ? 3 : 2;
    const double reach = std::min(1.0, frame / (grow + 0.5));
    const double alpha = frame > frames - fade ? static_cast<double>(frames - frame + 1) / (fade + 1) : 1.0;
    return {reach, alpha};
}

// A horizontal beam of the given lines (rows 72 pixels apart), centred in a picture width by height.
void beam(cairo_t* cr, int width, int height, int lines, int frame, int frames, std::uint64_t seed) {
    const Phase phase = beamPhase(frame, frames);
    const double cx = width / 2.0, cy = height / 2.0;
    // Leaves 8 pixels free at each side at full reach: a 600 wide picture gives 292, and 0.4 of
    // that in the first of 7 frames.
    const double half = (width / 2.0 - 8) * phase.reach;
    // Half the height of the glow: 46, 82 and 118 for one, two and three lines. The pictures
    // registered below are 100, 170 and 240 high, so it stays just inside their halves of 50, 85
    // and 120.
    const double band = lines * 36.0 + 10;
    // The glow band, fading towards its ends.
    cairo_pattern_t* across = cairo_pattern_create_linear(0, cy - band, 0, cy + band);
    cairo_pattern_add_color_stop_rgba(across, 0, 0.4, 0.7, 1, 0);
    cairo_pattern_add_color_stop_rgba(across, 0.5, 0.75, 0.9, 1, 0.55 * phase.alpha);
    cairo_pattern_add_color_stop_rgba(across, 1, 0.4, 0.7, 1, 0);
    // Used as a mask, so only the alpha of these stops counts. It fades the outer 12 % at each
    // end, while the other gradient fades upwards and downwards.
    cairo_pattern_t* along = cairo_pattern_create_linear(cx - half, 0, cx + half, 0);
    cairo_pattern_add_color_stop_rgba(along, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(along, 0.12, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(along, 0.88, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(along, 1, 0, 0, 0, 0);
    cairo_set_source(cr, across);
    // The mask paints over the whole picture without a path. Beyond their ends both gradients
    // continue with their last stop, whose alpha is 0, so nothing appears outside the band.
    cairo_mask(cr, along);
    cairo_pattern_destroy(across);
    cairo_pattern_destroy(along);

    // Gives each frame of each animation its own jagged shape: seed 1 in frame 7 gives 138, seed 2
    // in frame 1 gives 263. The factor keeps animations apart as long as they have fewer than 131
    // frames.
    Random random(seed * 131 + static_cast<std::uint64_t>(frame));
    for (int line = 0; line < lines; ++line) {
        // Centres the rows around the middle: one line lies on cy, two lie 36 above and below it,
        // three at -72, 0 and 72.
        const double y = cy + (line - (lines - 1) / 2.0) * 72;
        bolt(cr, random, cx - half, cx + half, y, 9 + lines * 2, 5 + lines, phase.alpha);
        // A second bolt, thinner, fainter, a tenth shorter and more jagged, runs over the main one
        // in the same row.
        bolt(cr, random, cx - half * 0.9, cx + half * 0.9, y, 14, 2.5, phase.alpha * 0.7);
    }
    glow(cr, cx, cy, band * 0.9, Color::hex(0xffffff, 0.5 * phase.alpha));
}

// Made for frames 1 to 7. The alpha is 1 up to frame 3, then falls from 0.8 to 0.2 in steps of
// 0.2. Every second ray is shorter, and the whole star turns by 0.12 radians a frame. In the last
// frame the long rays reach 22 + 40 = 62, inside the half width of 65.
void thunderPoint(cairo_t* cr, int frame) {
    const double c = 65;
    const double t = frame / 7.0;
    const double alpha = frame <= 3 ? 1.0 : (8 - frame) / 5.0;
    glow(cr, c, c, 20 + 45 * t, Color::hex(0xbfe4ff, 0.8 * alpha));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 8; ++i) {
        const double angle = i * M_PI / 4 + frame * 0.12;
        const double inner = 8 + 10 * t, outer = 22 + 40 * t * (i % 2 == 0 ? 1.0 : 0.7);
        cairo_move_to(cr, c + std::cos(angle) * inner, c + std::sin(angle) * inner);
        cairo_line_to(cr, c + std::cos(angle) * outer, c + std::sin(angle) * outer);
        cairo_set_line_width(cr, 4 - 2 * t);
        setColor(cr, Color::hex(0xffffff, alpha));
        cairo_stroke(cr);
    }
    twinkle(cr, c, c, 26 - 8 * t, Color::hex(0xffffff, alpha));
}

// Made for frames 1 to 8 with overlapping stages: fireball in 1 to 5, ring from 3, smoke from 5,
// sparks throughout. The order of drawing puts the smoke over the fire and the sparks over
// everything.
void bombBlast(cairo_t* cr, int frame) {
    const double c = 120;
    Random random(0xb1a57 + static_cast<std::uint64_t>(frame));
    if (frame <= 5) {
        // The fireball swells, then burns out from its heart.
        const double radius = 30 + frame * 18.0;
        // Only the innermost stop cools, from 1 to 0.75, 0.5 and 0.25 in frames 3 to 5, so the
        // heart goes out while the outer flames keep their strength.
        const double heat = frame <= 2 ? 1.0 : (6 - frame) / 4.0;
        cairo_pattern_t* fire = cairo_pattern_create_radial(c, c, 0, c, c, radius);
        cairo_pattern_add_color_stop_rgba(fire, 0, 1, 1, 0.85, heat);
        cairo_pattern_add_color_stop_rgba(fire, 0.35, 1, 0.85, 0.25, 0.95);
        cairo_pattern_add_color_stop_rgba(fire, 0.7, 0.95, 0.35, 0.05, 0.8);
        cairo_pattern_add_color_stop_rgba(fire, 1, 0.6, 0.1, 0.0, 0);
        cairo_set_source(cr, fire);
        cairo_arc(cr, c, c, radius, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(fire);
    }
    if (frame >= 3) {
        // Shock ring.
        const double radius = 40 + frame * 10.0;
        // The limit keeps the ring inside the picture's half width of 120. It takes effect only in
        // frame 8, where the radius would be 120; by then the alpha has dropped to about 0.
        cairo_arc(cr, c, c, std::min(radius, 112.0), 0, 2 * M_PI);
        setColor(cr, Color::hex(0xfff0c0, std::max(0.0, 0.8 - (frame - 3) * 0.16)));
        cairo_set_line_width(cr, 8 - frame * 0.7);
        cairo_stroke(cr);
    }
    if (frame >= 5) {
        // Smoke drifting away.
        const double fade = (9 - frame) / 4.0;
        for (int i = 0; i < 9; ++i) {
            // Nine puffs 40 degrees apart, each shifted by up to 0.2 radians, so the ring of smoke
            // does not look regular.
            const double angle = i * 2 * M_PI / 9 + random.uniform(-0.2, 0.2);
            const double distance = 40 + frame * 7.0;
            glow(cr, c + std::cos(angle) * distance, c + std::sin(angle) * distance,
                 26 + random.uniform(0, 10), Color::hex(0x5a4a48, 0.6 * fade));
        }
    }
    // Sparks.
    for (int i = 0; i < 14; ++i) {
        const double angle = random.uniform(0, 2 * M_PI);
        // The limit of 110 leaves room for a twinkle of up to 10 before the edge. In frame 8 the
        // distance would be 116 to 132, so all sparks sit on the limit.
        const double distance = std::min(110.0, 20 + frame * 13.0 + random.uniform(-8, 8));
        twinkle(cr, c + std::cos(angle) * distance, c + std::sin(angle) * distance, 6 + random.uniform(0, 4),
                Color::hex(0xffe9a0, std::max(0.0, 1.0 - frame * 0.1)));
    }
}

void removeSparkle(cairo_t* cr, int frame) {
    // Frames 1 to 7 map to t from 0 to 1. The ring grows from 10 to 40 and thins from 5 to 2,
    // staying inside the half width of 45, while the glow shrinks and the alpha drops to 0.15.
    const double c = 45, t = (frame - 1) / 6.0;
    const double alpha = 1 - t * 0.85;
    cairo_arc(cr, c, c, 10 + 30 * t, 0, 2 * M_PI);
    setColor(cr, Color::hex(0xffffff, 0.8 * alpha));
    cairo_set_line_width(cr, 5 - 3 * t);
    cairo_stroke(cr);
    glow(cr, c, c, 28 * (1 - t) + 6, Color::hex(0xfff6d0, 0.7 * alpha));
    for (int i = 0; i < 5; ++i) {
        const double angle = -M_PI / 2 + i * 2 * M_PI / 5 + t * 0.6;
        const double distance = 8 + 32 * t;
        twinkle(cr, c + std::cos(angle) * distance, c + std::sin(angle) * distance, 9 - 4 * t,
                Color::hex(0xffffff, alpha));
    }
}

void itemBurst(cairo_t* cr, int frame) {
    const double c = 75, t = (frame - 1) / 12.0;
    // Full strength up to frame 9, where the second formula also gives 1, so the fade starts
    // without a jump: 0.8 in frame 10, down to 0.2 in frame 13.
    const double alpha = frame < 9 ? 1.0 : (14 - frame) / 5.0;
    glow(cr, c, c, 25 + 40 * t, Color::hex(0xffd860, 0.55 * alpha));
    cairo_arc(cr, c, c, 18 + 52 * t, 0, 2 * M_PI);
    setColor(cr, Color::hex(0xfff2b0, 0.9 * alpha));
    cairo_set_line_width(cr, 6 - 4 * t);
    cairo_stroke(cr);
    polygonPath(cr, starPoints(c, c, 22 + 20 * t, 10 + 8 * t, 8, t * M_PI));
    setColor(cr, Color::hex(0xffffff, 0.85 * alpha * (1 - t * 0.6)));
    cairo_fill(cr);
    for (int i = 0; i < 8; ++i) {
        const double angle = i * M_PI / 4 + t * 1.5;
        const double distance = 20 + 50 * t;
        twinkle(cr, c + std::cos(angle) * distance, c + std::sin(angle) * distance, 8,
                Color::hex(0xffffff, alpha));
    }
}

}  // namespace

// The loop limits here and the constants in the painters belong together: changing a frame count
// also means changing the divisors and fades there, or an animation stops early or runs past its
// range. The frame is captured by value because the drawing happens later.
void addEffectRecipes(Recipes& recipes) {
    for (int frame = 1; frame <= 7; ++frame) {
        recipes["jewel_remove_" + std::to_string(frame) + ".png"] = {
            90, 90, [frame](cairo_t* cr) { removeSparkle(cr, frame); }};
        recipes["anim_thunder_" + std::to_string(frame) + ".png"] = {
            600, 100, [frame](cairo_t* cr) { beam(cr, 600, 100, 1, frame, 7, 1); }};
        recipes["anim_thunder_point_" + std::to_string(frame) + ".png"] = {
            130, 130, [frame](cairo_t* cr) { thunderPoint(cr, frame); }};
    }
    for (int frame = 1; frame <= 8; ++frame) {
        recipes["anim_bomb_" + std::to_string(frame) + ".png"] = {
            240, 240, [frame](cairo_t* cr) { bombBlast(cr, frame); }};
    }
    // The longer animations use the slower phases of beamPhase, which start at 10 frames. Each has
    // its own seed, so their bolts differ.
    for (int frame = 1; frame <= 11; ++frame) {
        recipes["anim_super_thunder1_" + std::to_string(frame) + ".png"] = {
            600, 170, [frame](cairo_t* cr) { beam(cr, 600, 170, 2, frame, 11, 2); }};
        recipes["anim_super_thunder2_" + std::to_string(frame) + ".png"] = {
            600, 240, [frame](cairo_t* cr) { beam(cr, 600, 240, 3, frame, 11, 3); }};
    }
    for (int frame = 1; frame <= 13; ++frame) {
        recipes["item_active" + std::to_string(frame) + ".png"] = {
            150, 150, [frame](cairo_t* cr) { itemBurst(cr, frame); }};
    }
    // The marker on the front of the progress fill: a round light taller than the fill, so the cut
    // reads as a rounded end, ringed dark so that it still stands out on the gold frame where it
    // sits, half off the screen, at 100 %.
    for (int frame = 1; frame <= 2; ++frame) {
        recipes["anim_time_progress_" + std::to_string(frame) + ".png"] = {
            48, 48, [frame](cairo_t* cr) {
                const double c = 24, pulse = frame == 1 ? 1.0 : 0.85;
                glow(cr, c, c, 23, Color::hex(0xfff0a0, 0.75 * pulse));
                // This disc of radius 16.5 lies under the orb of radius 14 and leaves a dark ring
                // 2.5 wide.
                cairo_arc(cr, c, c, 16.5, 0, 2 * M_PI);
                setColor(cr, Color::hex(0x3a2400));
                cairo_fill(cr);
                cairo_arc(cr, c, c, 14, 0, 2 * M_PI);
                // The inner circle is moved up and to the left, which places the highlight there
                // and makes the disc look round.
                cairo_pattern_t* orb = cairo_pattern_create_radial(c - 4, c - 5, 1, c, c, 14);
                cairo_pattern_add_color_stop_rgb(orb, 0, 1, 1, 1);
                cairo_pattern_add_color_stop_rgb(orb, 0.55, 1, 0.95, 0.6);
                cairo_pattern_add_color_stop_rgb(orb, 1, 0.95, 0.66, 0.1);
                cairo_set_source(cr, orb);
                cairo_fill(cr);
                cairo_pattern_destroy(orb);
                // The origin moves to the centre so that the turn happens around it. This comes
                // last, so nothing else in the picture is turned; the second frame shows the star
                // at 45 degrees and slightly smaller, which makes it flicker.
                cairo_translate(cr, c, c);
                cairo_rotate(cr, frame == 1 ? 0 : M_PI / 4);
                twinkle(cr, 0, 0, 12 * pulse, Color::hex(0xffffff));
            }};
    }
    recipes["dot.png"] = {20, 20, [](cairo_t* cr) {
                              glow(cr, 10, 10, 10, Color::hex(0xfff2b0));
                              cairo_arc(cr, 10, 10, 4, 0, 2 * M_PI);
                              setColor(cr, Color::hex(0xffffff));
                              cairo_fill(cr);
                          }};
}

}  // namespace assetgen

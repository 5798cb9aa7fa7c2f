#pragma once
// The Debian fonts the pictures and bitmap fonts are drawn with, opened through FreeType and
// handed to cairo. They are opened once, before any drawing thread starts, and shared. cairo's own
// locking of a shared face was not enough: under load, two threads laying out text at once now and
// then gave a font different metrics. So all text work (layout, glyph paths, font baking) holds
// textLock(): text is a small part of the work, and the output stays the same on every run.

#include <cairo.h>

#include <mutex>
#include <string>

namespace assetgen {

enum class Typeface {
    SansBold,       // DejaVu Sans Bold: titles, buttons, numbers
    Sans,           // DejaVu Sans: running text of the help pages
    SansCondensed,  // DejaVu Sans Condensed Bold: long labels in narrow places
    SerifBold,      // DejaVu Serif Bold: the game's name
};

class Typefaces final {
public:
    // Opens every typeface from the directory; false with a message when one cannot be opened.
    [[nodiscard]] static bool open(const std::string& directory, std::string& error);
    // Releases the faces and cairo's caches; call after the last drawing thread has ended.
    static void close();

    static const char* fileName(Typeface face);
    // Never null once open succeeded.
    static cairo_font_face_t* cairoFace(Typeface face);
    // Held by every function that lays out or draws text; recursive, since they call each other.
    static std::recursive_mutex& textLock();
};

}  // namespace assetgen

#pragma once
// The Debian fonts the pictures and bitmap fonts are drawn with, opened through FreeType and
// handed to cairo. They are opened once, before any drawing thread starts, and shared: cairo
// locks a FreeType face whenever it uses it, and code that needs the FreeType face itself takes
// that same lock (cairo_ft_scaled_font_lock_face).

#include <cairo.h>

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
};

}  // namespace assetgen

/*
 * Opens four font files through FreeType and wraps each as a cairo font face, kept in state shared
 * by the whole process. A successful open fills the slots that cairoFace reads, and close empties
 * them so that open can run again. The lock from textLock is left to callers; open, close and
 * cairoFace do not take it.
 */
#include "tools/assetgen/Typefaces.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>

namespace assetgen {
namespace {

constexpr std::array kAllFaces = {Typeface::SansBold, Typeface::Sans, Typeface::SansCondensed,
                                  Typeface::SerifBold};

FT_Library library = nullptr;
// Indexed by the Typeface value; null marks a face that is not open.
std::array<cairo_font_face_t*, kAllFaces.size()> faces{};
// Cairo identifies user data by this key's address.
const cairo_user_data_key_t freetypeFaceKey{};

void doneFace(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }

}  // namespace

bool Typefaces::open(const std::string& directory, std::string& error) {
    if (library == nullptr && FT_Init_FreeType(&library) != 0) {
        error = "cannot start FreeType";
        return false;
    }
    for (Typeface which : kAllFaces) {
        auto& slot = faces[static_cast<std::size_t>(which)];
        // Calling open again after a failure loads just the faces still absent.
        if (slot != nullptr) continue;
        const std::string path = directory + "/" + fileName(which);
        FT_Face face = nullptr;
        if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
            error = "cannot open the font " + path;
            return false;
        }
        slot = cairo_ft_font_face_create_for_ft_face(face, 0);
        // Cairo may keep the face in its caches after we let go of it; the FreeType face goes
        // when cairo's last reference does.
        cairo_font_face_set_user_data(slot, &freetypeFaceKey, face, doneFace);
    }
    return true;
}

void Typefaces::close() {
    for (auto& slot : faces) {
        if (slot != nullptr) cairo_font_face_destroy(slot);
        slot = nullptr;
    }
    // Makes cairo drop its cached references, so doneFace runs before the library that owns the
    // FreeType faces is shut down.
    cairo_debug_reset_static_data();
    if (library != nullptr) FT_Done_FreeType(library);
    library = nullptr;
}

const char* Typefaces::fileName(Typeface face) {
    switch (face) {
        case Typeface::SansBold:
            return "DejaVuSans-Bold.ttf";
        case Typeface::Sans:
            return "DejaVuSans.ttf";
        case Typeface::SansCondensed:
            return "DejaVuSansCondensed-Bold.ttf";
        case Typeface::SerifBold:
            return "DejaVuSerif-Bold.ttf";
    }
    return "";
}

cairo_font_face_t* Typefaces::cairoFace(Typeface face) { return faces[static_cast<std::size_t>(face)]; }

// Recursive, so a thread already holding it can lock again.
std::recursive_mutex& Typefaces::textLock() {
    static std::recursive_mutex lock;
    return lock;
}

}  // namespace assetgen

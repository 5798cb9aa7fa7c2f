/*
 * Finds a font file for a name and opens it with SDL_ttf at a given pixel size. open() first asks
 * resolve() for the file, which checks its own table, then the search path for file names or
 * fontconfig for families, and falls back to sans-serif. Both answers are remembered, failures
 * included, so repeated requests cost a map lookup and log nothing more. The single instance owns
 * the opened fonts and closes them when it is destroyed.
 */
#include "engine/render/SystemFonts.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

namespace engine {
namespace {

bool sameName(const std::string& a, const std::string& b) {
    // The four-iterator form of equal also compares the lengths, so "Arial" does not equal "Arial
    // Black". The casts matter because tolower is undefined for negative char values.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

bool endsWith(const std::string& text, const std::string& suffix) {
    // The length is tested first because the subtraction would wrap around for a text shorter than
    // the suffix.
    return text.size() >= suffix.size() && sameName(text.substr(text.size() - suffix.size()), suffix);
}

bool isGeneric(const std::string& family) {
    return sameName(family, "sans-serif") || sameName(family, "serif") || sameName(family, "monospace") ||
           sameName(family, "sans") || sameName(family, "mono");
}

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// The families fontconfig would try for `family`, in order: the name, its configured aliases, then the
// generic fallbacks.
Pattern substituted(const std::string& family) {
    Pattern pattern(FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str())));
    if (!pattern) return nullptr;
    // fontconfig requires both substitutions before a match: the first applies the configured
    // family rules, the second fills in properties left unset.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    return pattern;
}

std::string familyAt(const FcPattern* pattern, int index) {
    FcChar8* name = nullptr;
    // An index past the last family also gives "", which is how the loop in match() finds the end
    // of the list. The string belongs to the pattern, so a copy is returned.
    if (FcPatternGetString(pattern, FC_FAMILY, index, &name) != FcResultMatch) return {};
    return reinterpret_cast<const char*>(name);
}

// Where the generic fallbacks begin in every list: the first family tried for sans-serif.
const std::string& firstFallbackFamily() {
    // Worked out on first use and kept, since it takes a whole substitution to find.
    static const std::string first = [] {
        const Pattern pattern = substituted("sans-serif");
        return pattern ? familyAt(pattern.get(), 0) : std::string();
    }();
    return first;
}

}  // namespace

SystemFonts& SystemFonts::shared() {
    static SystemFonts fonts;
    return fonts;
}

SystemFonts::SystemFonts() {
    ready_ = TTF_WasInit() > 0 || TTF_Init() == 0;
    if (!ready_) log("FONTS: no font engine: %s", TTF_GetError());
}

SystemFonts::~SystemFonts() {
    // The map also remembers failed openings as null, and those are skipped. Fonts have to be
    // closed while the library is still running, hence before TTF_Quit.
    for (const auto& [key, font] : fonts_) {
        if (font != nullptr) TTF_CloseFont(font);
    }
    if (ready_) TTF_Quit();
    // fontconfig keeps its configuration until told to let go; leak checkers would report it.
    if (usedFontconfig_) FcFini();
}

// fontconfig always answers with some font. The answer stands for the family asked for when it is one
// of the names that the configuration lists for it (its aliases, such as Liberation Sans for Arial)
// before the generic fallback families begin.
std::string SystemFonts::match(const std::string& family, bool& exact) {
    exact = false;
    // Set before the first fontconfig call, so the destructor releases the configuration even if
    // the match fails.
    shared().usedFontconfig_ = true;
    const Pattern pattern = substituted(family);
    if (!pattern) return {};
    FcResult result = FcResultNoMatch;
    Pattern found(FcFontMatch(nullptr, pattern.get(), &result));
    if (!found) return {};
    FcChar8* file = nullptr;
    if (FcPatternGetString(found.get(), FC_FILE, 0, &file) != FcResultMatch) return {};
    // A generic name asks for no particular family, so whatever fontconfig picks is a proper
    // answer.
    if (isGeneric(family)) {
        exact = true;
    } else {
        const std::string answer = familyAt(found.get(), 0);
        for (int i = 0;; ++i) {
            const std::string listed = familyAt(pattern.get(), i);
            // Entry 0 is normally the requested name and is exempt from the stop test; otherwise
            // asking for the first fallback family by its own name would never count as exact. If
            // the list runs Arial, Liberation Sans, DejaVu Sans and the last is the first
            // fallback, Liberation Sans is accepted and DejaVu Sans ends the search.
            if (listed.empty() || (i > 0 && sameName(listed, firstFallbackFamily()))) break;
            if (sameName(listed, answer)) {
                exact = true;
                break;
            }
        }
    }
    // The path belongs to `found`, so it is copied into the result before the pattern is
    // destroyed.
    return reinterpret_cast<const char*>(file);
}

std::string SystemFonts::resolve(const std::string& name) {
    // Fallbacks and empty results are stored too, which keeps the log to one line per name.
    const auto known = files_.find(name);
    if (known != files_.end()) return known->second;
    std::string file;
    if (endsWith(name, ".ttf") || endsWith(name, ".otf")) {
        file = FileUtils::shared().fullPathForFilename(name);
        if (file.empty() || !FileUtils::shared().isFileExist(file)) {
            bool exact = false;
            file = match("sans-serif", exact);
            log("FONTS: font file %s not found; using the default sans-serif", name.c_str());
        }
    } else {
        bool exact = false;
        file = match(name, exact);
        if (!exact) {
            // The inexact answer is dropped for the sans-serif match, so unknown families share
            // one face. `exact` no longer matters after this call.
            file = match("sans-serif", exact);
            log("FONTS: no font \"%s\" on this system; using the default sans-serif", name.c_str());
        }
    }
    files_.emplace(name, file);
    return file;
}

TTF_Font* SystemFonts::open(const std::string& name, int pixelSize) {
    if (!ready_ || pixelSize <= 0) return nullptr;
    const std::string file = resolve(name);
    if (file.empty()) return nullptr;
    // Keyed by file rather than by name, so two names that resolve to the same file share one font
    // at each size.
    const auto key = std::make_pair(file, pixelSize);
    const auto found = fonts_.find(key);
    if (found != fonts_.end()) return found->second;
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
    if (font == nullptr) log("FONTS: cannot open %s: %s", file.c_str(), TTF_GetError());
    // A null result is stored as well, so a file that cannot be opened is tried once per size. The
    // cache keeps ownership; callers must not close the font.
    fonts_.emplace(key, font);
    return font;
}

}  // namespace engine

#pragma once
// Outline fonts of the system, by family name, at a pixel size (SDL2_ttf). Names resolve through
// fontconfig, so "Arial" gives its metric-compatible stand-in (Liberation Sans) where the real one is
// not installed; a name ending in .ttf or .otf is a font file in the resource search path. A family
// that the system does not have falls back to the default sans-serif face with one log line per name.
// Main thread only.

#include <map>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class SystemFonts final {
public:
    static SystemFonts& shared();
    SystemFonts(const SystemFonts&) = delete;
    SystemFonts& operator=(const SystemFonts&) = delete;
    ~SystemFonts();

    // The font file that `name` stands for; "" when not even a fallback exists.
    [[nodiscard]] std::string resolve(const std::string& name);
    // Opened once per file and size; null (and one log line) when no font can be opened.
    [[nodiscard]] TTF_Font* open(const std::string& name, int pixelSize);

private:
    SystemFonts();
    [[nodiscard]] static std::string match(const std::string& family, bool& exact);

    bool ready_ = false;
    bool usedFontconfig_ = false;
    std::map<std::string, std::string> files_;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
};

}  // namespace engine

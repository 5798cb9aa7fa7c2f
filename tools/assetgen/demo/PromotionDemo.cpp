/*
 * Draws the promotion pictures for a small table of games as PNG files and writes a plist
 * catalogue whose entries carry the addresses of those pictures. The table feeds both halves: the
 * picture painters take texts, colours and jewel numbers from it, and catalogue() turns the same
 * rows into XML. Random positions are seeded from the game's folder name and a picture number, not
 * from the clock. Fonts must be open while pictures are drawn, so writePromotionDemo opens them
 * first, closes them after the last picture and only then writes the catalogue, which needs none.
 */
#include "tools/assetgen/demo/PromotionDemo.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Paint.h"
#include "tools/assetgen/Typefaces.h"
#include "tools/assetgen/draw/JewelArt.h"
#include "tools/assetgen/draw/UiArt.h"

namespace assetgen {
namespace {

namespace fs = std::filesystem;

// One row of the table. The folder is used three ways: as the directory on disk, as a part of the
// picture addresses and as the seed of the random scatter, so renaming it also rearranges the
// jewels and twinkles. The pointers are not owned; the rows here use string literals.
struct DemoGame {
    const char* folder;
    const char* title;
    const char* tagline;
    const char* package;
    int version;
    Color sky;
    Color ground;
    Color button;
    // The jewel colours its pictures scatter.
    std::vector<int> jewels;
};

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// A row added here gets both its pictures and its catalogue entry. Its jewel list must not be
// empty, since scatterJewels divides by its size and icon takes its first element.
const std::vector<DemoGame>& promotedGames() {
    static const std::vector<DemoGame> games = {
        {"emberfall",
         "Emberfall Jewels",
         "Match the embers before they fade",
         "com.kestrilo.game.emberfall",
         3,
         Color::hex(0xf07a22),
         Color::hex(0x5a1208),
         tone::red,
         {0, 3, 7}},
        {"tidepool",
         "Tidepool Gems",
         "Dive for pearls in the shallows",
         "com.kestrilo.game.tidepool",
         1,
         Color::hex(0x1fb5b0),
         Color::hex(0x0a2a5a),
         tone::blue,
         {2, 6, 5}},
        {"skyloom",
         "Skyloom Crystals",
         "Weave the sky with falling stars",
         "com.kestrilo.game.skyloom",
         2,
         Color::hex(0x8a4ee0),
         Color::hex(0x1a0a40),
         tone::gold,
         {4, 1, 3}},
    };
    return games;
}

// Folds the folder name into the picture number byte by byte, wrapping at 64 bits. Folder "ab"
// with picture 1 gives 1000003 * 131 + 97 = 131000490, then 131000490 * 131 + 98 = 17161064288.
// The callers use 1 and 2 for the interstitials, 3 for the exit picture and 7 for the backdrop, so
// that each scatter has its own sequence.
std::uint64_t seedOf(const DemoGame& game, std::uint64_t picture) {
    std::uint64_t seed = picture * 1000003u;
    for (const char* c = game.folder; *c != '\0'; ++c) seed = seed * 131 + static_cast<unsigned char>(*c);
    return seed;
}

// Colours are taken in turn from the game's list, so each gets a nearly equal share; only place
// and size are random. Centres stay at least size away from the edges, which needs w and h to be
// at least twice size.
void scatterJewels(cairo_t* cr, const DemoGame& game, double w, double h, int count, double size,
                   std::uint64_t seed) {
    Random random(seed);
    for (int i = 0; i < count; ++i) {
        const int colour = game.jewels[static_cast<std::size_t>(i) % game.jewels.size()];
        drawJewel(cr, colour, random.uniform(size, w - size), random.uniform(size, h - size),
                  random.uniform(size * 0.6, size));
    }
}

void backdrop(cairo_t* cr, const DemoGame& game, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, game.sky, game.ground);
    Random random(seedOf(game, 7));
    for (int i = 0; i < 40; ++i) {
        twinkle(cr, random.uniform(0, w), random.uniform(0, h), random.uniform(4, 12),
                Color::hex(0xffffff, 0.6));
    }
}

// pillButton is given no position, so the origin is moved by half the 260 by 84 button to bring
// its centre to (cx, cy). The save and restore keep that shift from whatever is drawn next.
void playButton(cairo_t* cr, const DemoGame& game, double cx, double cy) {
    cairo_save(cr);
    cairo_translate(cr, cx - 130, cy - 42);
    pillButton(cr, 260, 84, "PLAY FREE", game.button, false);
    cairo_restore(cr);
}

void tagline(cairo_t* cr, const DemoGame& game, double cx, double cy, double maxWidth) {
    TextStyle style;
    style.size = 30;
    style.outline = Color::hex(0x000000, 0.7);
    style.outlineWidth = 3;
    drawTextFitted(cr, game.tagline, cx, cy, maxWidth, style);
}

// Painted from back to front. At 640 by 960 the 540 by 420 panel starts at (50, 270), the title is
// centred at y 387.6, the tagline at 490 and the button at 606, which ends at 648, above the
// panel's lower edge at 690.
void interstitial(cairo_t* cr, const DemoGame& game, double w, double h) {
    backdrop(cr, game, w, h);
    const bool portrait = h > w;
    // Scattered before the panel, whose 0.9 alpha lets the jewels behind it show only faintly.
    scatterJewels(cr, game, w, h, portrait ? 26 : 30, 34, seedOf(game, portrait ? 1 : 2));
    PanelStyle style;
    style.top = game.sky.darker(0.2).withAlpha(0.9);
    style.bottom = game.ground.withAlpha(0.9);
    const double panelW = portrait ? 540 : 760, panelH = portrait ? 420 : 380;
    panel(cr, (w - panelW) / 2, (h - panelH) / 2, panelW, panelH, style);
    bannerText(cr, game.title, w / 2, h / 2 - panelH * 0.22, 64, panelW - 40, Color::hex(0xfff8d0),
               Color::hex(0xf0a020));
    tagline(cr, game, w / 2, h / 2 + 10, panelW - 60);
    playButton(cr, game, w / 2, h / 2 + panelH * 0.3);
}

// The cache keeps colour only, so the exit picture and the icon fill their whole rectangle.
void exitPicture(cairo_t* cr, const DemoGame& game, double w, double h) {
    // The panel has rounded corners, so the ground colour goes down first to fill what they leave
    // open.
    cairo_rectangle(cr, 0, 0, w, h);
    setColor(cr, game.ground);
    cairo_fill(cr);
    PanelStyle style;
    style.top = game.sky;
    style.bottom = game.ground;
    style.border = Color::hex(0xffffff);
    style.borderWidth = 5;
    style.radius = 6;
    panel(cr, 0, 0, w, h, style);
    // Only the upper 45 % is handed over: with h = 380 that is 171, so the centres fall between y
    // 22 and 149, above the title centred at 209.
    scatterJewels(cr, game, w, h * 0.45, 10, 22, seedOf(game, 3));
    bannerText(cr, game.title, w / 2, h * 0.55, 50, w - 40, Color::hex(0xfff8d0), Color::hex(0xf0a020));
    playButton(cr, game, w / 2, h * 0.8);
}

void icon(cairo_t* cr, const DemoGame& game, double size) {
    cairo_rectangle(cr, 0, 0, size, size);
    fillVertical(cr, 0, size, game.sky, game.ground);
    drawJewel(cr, game.jewels.front(), size / 2, size / 2, size * 0.34);
}

// The callback runs before this returns, so lambdas that capture by reference are fine here. The
// surface is taken out of the canvas and stays owned by this function until the PNG is written.
bool writePicture(const fs::path& file, int w, int h, const std::function<void(cairo_t*)>& draw) {
    Canvas canvas(w, h);
    draw(canvas.cr());
    SurfacePtr surface = canvas.release();
    return writePng(surface.get(), file.string());
}

// The path after the host mirrors the directories that writePromotionDemo creates, so the two have
// to change together. The host marker is written out literally.
std::string pictureAddress(const DemoGame& game, const char* file) {
    return std::string("https://{{PROMOTION_HOST}}/promotion/") + game.folder + "/" + file;
}

// The enable argument is pasted in as a finished XML element, which lets the caller choose its
// type. Texts are pasted without escaping, so titles, folders and packages must not contain "&" or
// "<".
std::string entry(const DemoGame& game, const std::string& enable) {
    const std::string id = game.package;
    return std::string("  <dict>\n") + "    <key>title</key><string>" + game.title + "</string>\n" +
           "    <key>package</key><string>" + id + "</string>\n" + "    <key>version</key><integer>" +
           std::to_string(game.version) + "</integer>\n" + "    <key>enable</key>" + enable + "\n" +
           "    <key>androidUrl</key><string>https://play.google.com/store/apps/details?id=" + id +
           "</string>\n" + "    <key>iosUrl</key><string>https://apps.apple.com/app/" + game.folder +
           "</string>\n" + "    <key>intersAdP</key><string>" +
           pictureAddress(game, "interstitial_portrait.png") + "</string>\n" +
           "    <key>intersAdL</key><string>" + pictureAddress(game, "interstitial_landscape.png") +
           "</string>\n" + "    <key>exitAd</key><string>" + pictureAddress(game, "exit.png") +
           "</string>\n" + "    <key>iconAd</key><string>" + pictureAddress(game, "icon.png") +
           "</string>\n" + "  </dict>\n";
}

std::string catalogue() {
    // Neither of the last two may ever be drawn for promotion: one is switched off, one is this game.
    const DemoGame disabled{"frostvale", "Frostvale Stones", "", "com.kestrilo.game.frostvale", 5, {}, {}, {},
                            {0}};
    // Tagline, colours and jewels are mere fillers in these two rows, because entry() reads only
    // the folder, title, package and version.
    const DemoGame itself{"glintmere", "Glintmere", "", "com.kestrilo.game.glintmere", 1, {}, {}, {}, {0}};
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<array>\n";
    for (const DemoGame& game : promotedGames()) text += entry(game, "<true/>");
    // Off is given as a string, not as a plist boolean, so the catalogue holds both kinds of value
    // for this key.
    text += entry(disabled, "<string>false</string>");
    text += entry(itself, "<true/>");
    text += "</array>\n</plist>\n";
    return text;
}

}  // namespace

bool writePromotionDemo(const std::string& outputDirectory, const std::string& fontDirectory) {
    std::string error;
    if (!Typefaces::open(fontDirectory, error)) {
        std::fprintf(stderr, "assetgen: %s\n", error.c_str());
        Typefaces::close();
        return false;
    }
    const fs::path root = fs::path(outputDirectory) / "promotion";
    bool ok = true;
    for (const DemoGame& game : promotedGames()) {
        const fs::path folder = root / game.folder;
        // With an error_code, create_directories reports a failure through it instead of throwing.
        std::error_code made;
        fs::create_directories(folder, made);
        // After the first picture that fails, the && skips all later ones, but the loop still
        // creates the remaining folders and the catalogue is still written. The final return then
        // reports the failure.
        ok = ok &&
             writePicture(folder / "interstitial_portrait.png", 640, 960,
                          [&](cairo_t* cr) { interstitial(cr, game, 640, 960); }) &&
             writePicture(folder / "interstitial_landscape.png", 960, 640,
                          [&](cairo_t* cr) { interstitial(cr, game, 960, 640); }) &&
             writePicture(folder / "exit.png", 500, 380,
                          [&](cairo_t* cr) { exitPicture(cr, game, 500, 380); }) &&
             writePicture(folder / "icon.png", 114, 114, [&](cairo_t* cr) { icon(cr, game, 114); });
    }
    Typefaces::close();
    std::ofstream out(root / "cross_promotion_v2.plist", std::ios::binary | std::ios::trunc);
    out << catalogue();
    // Closing flushes the buffered text before the test, so that one check covers a failed open, a
    // failed write and a failed flush.
    out.close();
    if (!out) {
        std::fprintf(stderr, "assetgen: cannot write the demo catalogue in %s\n", root.c_str());
        return false;
    }
    return ok;
}

}  // namespace assetgen

/*
 * Turns the argument list into a filled LaunchOptions or one error message. Flags without a value
 * are recognised in the main loop; other names are looked up in a table of handlers, which check
 * the text and store it in a shared Parser. The first problem ends the parse and nothing collected
 * so far is returned. Choices that depend on several options at once, such as headless, wait until
 * the loop has seen the whole list.
 */
#include "launcher/LaunchOptions.h"

#include <climits>
#include <functional>
#include <map>

#include "launcher/TextParsing.h"

namespace launcher {
namespace {

// Frames beyond this are a typing mistake rather than a screen.
constexpr long long kMaxFrameSide = 16384;

// Splits at the first 'x' and writes to the options only once both halves have passed: "800x600"
// splits at index 3 into 800 and 600. On false the options are as they were.
bool parseSize(const std::string& text, LaunchOptions& options) {
    std::size_t x = text.find('x');
    // Must come before the split: npos + 1 wraps to 0, so a plain "12" would otherwise be read as
    // both width and height.
    if (x == std::string::npos) return false;
    auto width = parseInteger(std::string_view(text).substr(0, x));
    auto height = parseInteger(std::string_view(text).substr(x + 1));
    // The range is checked before the casts to int, so they cannot overflow. 16384 passes, 0 and
    // 16385 do not.
    if (!width || !height || *width <= 0 || *height <= 0 || *width > kMaxFrameSide ||
        *height > kMaxFrameSide) {
        return false;
    }
    options.frameWidth = static_cast<int>(*width);
    options.frameHeight = static_cast<int>(*height);
    options.sizeGiven = true;
    return true;
}

// The two window flags stay outside the options because neither settles headless alone: a script
// or replay counts too, and may come later in the list.
struct Parser {
    LaunchOptions options;
    bool headlessAsked = false;
    bool windowAsked = false;
};

using ValueHandler = std::function<std::optional<std::string>(Parser&, const std::string&)>;

// Maps each option that needs a value to its handler, which returns nullopt on success or the
// reason without the option's name; the caller puts that in front. The map is built on the first
// call and kept, so the iterators from separate calls belong to the same map.
const std::map<std::string, ValueHandler>& valueOptions() {
    static const std::map<std::string, ValueHandler> handlers = {
        {"--size",
         [](Parser& p, const std::string& v) -> std::optional<std::string> {
             if (parseSize(v, p.options)) return std::nullopt;
             return "expected WxH with two positive whole numbers, got '" + v + "'";
         }},
        {"--script",
         [](Parser& p, const std::string& v) -> std::optional<std::string> {
             if (v.empty()) return std::string("expected a file name or '-'");
             p.options.scriptPath = v;
             return std::nullopt;
         }},
        {"--record",
         [](Parser& p, const std::string& v) -> std::optional<std::string> {
             if (v.empty()) return std::string("expected a file name");
             p.options.recordPath = v;
             return std::nullopt;
         }},
        {"--replay",
         [](Parser& p, const std::string& v) -> std::optional<std::string> {
             if (v.empty()) return std::string("expected a file name");
             p.options.replayPath = v;
             return std::nullopt;
         }},
        {"--data-dir",
         [](Parser& p, const std::string& v) -> std::optional<std::string> {
             if (v.empty()) return std::string("expected a directory");
             p.options.dataDir = v;
             return std::nullopt;
         }},
        {"--assets",
         [](Parser& p, const std::string& v) -> std::optional<std::string> {
             if (v.empty()) return std::string("expected a directory");
             p.options.assetsDir = v;
             return std::nullopt;
         }},
        {"--seed",
         [](Parser& p, const std::string& v) -> std::optional<std::string> {
             auto seed = parseInteger(v);
             // Matters where long is 32 bits: 3000000000 is refused there instead of being changed
             // by the cast.
             if (!seed || *seed < LONG_MIN || *seed > LONG_MAX)
                 return "expected a whole number, got '" + v + "'";
             p.options.seed = static_cast<long>(*seed);
             return std::nullopt;
         }},
        {"--host",
         [](Parser& p, const std::string& v) -> std::optional<std::string> {
             p.options.hostGiven = true;
             if (v == "jvm") {
                 p.options.host = HostMode::Jvm;
             } else if (v == "none") {
                 p.options.host = HostMode::None;
             } else {
                 return "expected 'jvm' or 'none', got '" + v + "'";
             }
             return std::nullopt;
         }},
        {"--ads",
         [](Parser& p, const std::string& v) -> std::optional<std::string> {
             // Set even when the value equals the default, so "--ads none" can be told from no
             // --ads at all.
             p.options.adsGiven = true;
             if (v == "none") {
                 p.options.ads = AdsMode::None;
             } else if (v == "simulate") {
                 p.options.ads = AdsMode::Simulate;
             } else {
                 return "expected 'none' or 'simulate', got '" + v + "'";
             }
             return std::nullopt;
         }},
        {"--config",
         [](Parser& p, const std::string& v) -> std::optional<std::string> {
             if (v.empty()) return std::string("expected a file name");
             p.options.configPath = v;
             return std::nullopt;
         }},
    };
    return handlers;
}

}  // namespace

// Reads from left to right; a repeated option overwrites the earlier value, so "--seed 1 --seed 2"
// leaves 2.
std::variant<LaunchOptions, OptionError> parseLaunchOptions(const std::vector<std::string>& arguments) {
    Parser parser;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> inlineValue;
        // Only the first '=' splits: "--script=a=b.txt" gives the value "a=b.txt". "--script="
        // gives a value that is present but empty, which the handler refuses, rather than taking
        // the next argument. The value is copied out before resize cuts it off.
        if (std::size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name.resize(eq);
        }
        if (name == "--headless" || name == "--window" || name == "--draw-every-frame" ||
            name == "--reduced-flash" || name == "--help") {
            if (inlineValue) return OptionError{name + ": takes no value"};
            if (name == "--headless") parser.headlessAsked = true;
            if (name == "--window") parser.windowAsked = true;
            if (name == "--draw-every-frame") parser.options.drawEveryFrame = true;
            if (name == "--reduced-flash") parser.options.reducedFlash = true;
            // Does not stop the loop, so a mistake after --help is still reported as an error.
            if (name == "--help") parser.options.help = true;
            continue;
        }
        auto handler = valueOptions().find(name);
        if (handler == valueOptions().end())
            return OptionError{"unknown option '" + arguments[i] + "' (see --help)"};
        std::string value;
        if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < arguments.size()) {
            // Moves i onto the value, so the loop does not go on to read it as an option.
            value = arguments[++i];
        } else {
            return OptionError{name + ": missing value"};
        }
        if (auto problem = handler->second(parser, value)) return OptionError{name + ": " + *problem};
    }
    // Checked after the loop, so the order of the two flags makes no difference.
    if (parser.headlessAsked && parser.windowAsked) {
        return OptionError{"--window: cannot be combined with --headless"};
    }
    // A script or replay runs headless unless --window was given; --record alone does not count.
    // So "--script a.txt" is headless, "--script a.txt --window" is not, and an empty command line
    // opens a window.
    const bool driven = parser.options.scriptPath || parser.options.replayPath;
    parser.options.headless = parser.headlessAsked || (driven && !parser.windowAsked);
    return parser.options;
}

// Written by hand, separately from the handler table and the defaults in LaunchOptions: a new
// option or a changed default has to be entered here as well.
std::string usageText() {
    return "usage: glintmere [options]\n"
           "  --size WxH          frame size in pixels (default 640x960; a window without a script:\n"
           "                      the window's own pixels, the remembered size or the largest 2:3\n"
           "                      window that fits the display)\n"
           "  --headless          no window: render offscreen, sound to a null device\n"
           "  --script FILE       run the commands of FILE ('-' for standard input), then exit;\n"
           "                      implies --headless unless --window is given\n"
           "  --window            open a window even with --script or --replay\n"
           "  --record FILE       write the seed, the frame size and every input to FILE\n"
           "  --replay FILE       play a recording back (implies --headless unless --window)\n"
           "  --reduced-flash     blinks held steady at half opacity, flashes and beams dimmed\n"
           "  --data-dir DIR      writable directory (default $XDG_DATA_HOME/glintmere; a replay:\n"
           "                      a fresh temporary one)\n"
           "  --assets DIR        generated assets (default: 'assets' next to the executable)\n"
           "  --seed N            seed the random generator with N (default: from the clock in a\n"
           "                      window without a script or replay; otherwise unseeded)\n"
           "  --host jvm|none     the Java host over JNI, or none (default jvm)\n"
           "  --ads none|simulate desktop ad network behaviour (default none)\n"
           "  --config FILE       configuration file (default: glintmere.json next to the executable)\n"
           "  --draw-every-frame  draw every frame (default: headless only for screenshots, a window\n"
           "                      only when something on screen changed)\n"
           "  --help              this text\n";
}

}  // namespace launcher

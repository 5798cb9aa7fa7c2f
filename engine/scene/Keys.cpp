/*
 * Matches SDL key and button names against fixed tables and turns names typed in any case into
 * SDL's own spelling. The matching functions compare exactly, case included, so a hand-written
 * name has to pass through the canonical functions first. They look at the device and the name but
 * not at the phase, so a caller that wants presses alone checks the phase itself.
 */
#include "engine/scene/Keys.h"

#include <SDL.h>

#include <array>

namespace engine {
namespace {

struct Named {
    std::string_view name;
    Navigation navigation;
};

constexpr std::array kKeyboardNavigation = {
    Named{"Up", Navigation::Up},
    Named{"Down", Navigation::Down},
    Named{"Left", Navigation::Left},
    Named{"Right", Navigation::Right},
    Named{"Tab", Navigation::Next},
    Named{"Return", Navigation::Press},
    Named{"Keypad Enter", Navigation::Press},
    Named{"Space", Navigation::Press},
};

constexpr std::array kPadNavigation = {
    Named{"dpup", Navigation::Up},       Named{"dpdown", Navigation::Down}, Named{"dpleft", Navigation::Left},
    Named{"dpright", Navigation::Right}, Named{"a", Navigation::Press},
};

// Takes the first entry with exactly this name; a name in no entry, the empty one included, gives
// None.
template <std::size_t N>
Navigation lookUp(const std::array<Named, N>& table, std::string_view name) {
    for (const Named& entry : table) {
        if (entry.name == name) return entry.navigation;
    }
    return Navigation::None;
}

}  // namespace

bool sameKey(const KeyEvent& a, const KeyEvent& b) { return a.device == b.device && a.name == b.name; }

Navigation navigationOf(const KeyEvent& event) {
    // The device picks the table, so a keyboard "A" is not taken for the pad's "a".
    return event.device == KeyDevice::Keyboard ? lookUp(kKeyboardNavigation, event.name)
                                               : lookUp(kPadNavigation, event.name);
}

bool isBackKey(const KeyEvent& event) {
    if (event.device == KeyDevice::Pad) return event.name == "b";
    return event.name == "Escape" || event.name == "Backspace" || event.name == "AC Back";
}

std::optional<std::string> canonicalKeyName(std::string_view name) {
    // Scancode names are SDL's key names on a US layout, and need no keyboard set up to be read.
    const std::string text(name);
    // SDL wants a terminated string, which a string_view does not promise, hence the copy. It
    // ignores case here, and the name read back from the scancode carries the right spelling.
    const SDL_Scancode scancode = SDL_GetScancodeFromName(text.c_str());
    if (text.empty() || scancode == SDL_SCANCODE_UNKNOWN) return std::nullopt;
    return std::string(SDL_GetScancodeName(scancode));
}

std::optional<std::string> canonicalPadButton(std::string_view name) {
    std::string lower;
    // Lowers A to Z by arithmetic, whatever the locale: 'D' - 'A' + 'a' is 'd'. Other bytes pass
    // unchanged.
    for (const char c : name) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(lower.c_str());
    if (button == SDL_CONTROLLER_BUTTON_INVALID) return std::nullopt;
    return std::string(SDL_GameControllerGetStringForButton(button));
}

}  // namespace engine

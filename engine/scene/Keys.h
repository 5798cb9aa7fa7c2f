#pragma once
// Keys and gamepad buttons as the director delivers them. A key carries SDL's name for it ("Up",
// "Return", "Space", "W", "Escape", "Keypad Enter"), a gamepad button SDL's game-controller name ("a",
// "b", "start", "dpup"); the window makes them, and scripts and replays name them the same way.
//
// Escape, Backspace, AC Back and the pad's B are the back key; the director turns their presses into
// it. What the others mean for moving a focus over buttons is `navigationOf`; a scene that takes keys
// of its own (the board's cursor) reads the names.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class KeyDevice { Keyboard, Pad };

// Repeat: the key is held down and the desktop repeats it at its own rate. Pads do not repeat.
enum class KeyPhase { Down, Repeat, Up };

struct KeyEvent {
    KeyDevice device = KeyDevice::Keyboard;
    std::string name;
    KeyPhase phase = KeyPhase::Down;
    bool operator==(const KeyEvent&) const = default;
};

// The same key or button, whatever its phase.
[[nodiscard]] bool sameKey(const KeyEvent& a, const KeyEvent& b);

// Moving a focus over buttons: the arrow keys and the d-pad move it, Tab moves it on to the next, and
// Return, Keypad Enter, Space and the pad's A press the button it is on.
enum class Navigation { None, Up, Down, Left, Right, Next, Press };
[[nodiscard]] Navigation navigationOf(const KeyEvent& event);

// Escape, Backspace, AC Back and the pad's B, in any phase.
[[nodiscard]] bool isBackKey(const KeyEvent& event);

// SDL's own spelling of a key name written in any case ("up" is "Up", "keypad enter" "Keypad Enter");
// nothing for a name SDL does not know.
[[nodiscard]] std::optional<std::string> canonicalKeyName(std::string_view name);
// The same for a game-controller button ("A" is "a", "DPUP" "dpup").
[[nodiscard]] std::optional<std::string> canonicalPadButton(std::string_view name);

}  // namespace engine

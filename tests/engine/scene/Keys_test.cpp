// Key and button names as scripts and replays write them, and what they mean to a focus.

#include "engine/scene/Keys.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Each spelling goes through both lookups, because keys and pad buttons are separate sets of
// names: "a" resolves twice, to the key "A" and the button "a", while "DPUP" is a button only.
// "Enter" resolves to nothing, since SDL calls that key "Return", and neither an empty name nor a
// doubled one such as "Up Up" is cut down to a match.
TEST(KeyNames, AreSdlsOwnSpellingWhateverTheCase) {
    const struct {
        const char* written;
        std::optional<std::string> key;
        std::optional<std::string> pad;
    } cases[] = {
        {"up", "Up", std::nullopt},
        {"RETURN", "Return", std::nullopt},
        {"keypad enter", "Keypad Enter", std::nullopt},
        {"w", "W", std::nullopt},
        {"Escape", "Escape", std::nullopt},
        {"a", "A", "a"},
        {"DPUP", std::nullopt, "dpup"},
        {"start", std::nullopt, "start"},
        {"Enter", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"Up Up", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(canonicalKeyName(c.written), c.key) << c.written;
        EXPECT_EQ(canonicalPadButton(c.written), c.pad) << c.written;
    }
}

// The same text can mean different things on different devices, so the device has to be looked at
// along with the name. A pad's "a" presses while the keyboard's "A" does nothing, and "Up" coming
// from a pad gives no navigation, since pad directions go by names like "dpright".
TEST(KeyNames, NavigationAndTheBackKeyDependOnTheDevice) {
    const struct {
        KeyDevice device;
        const char* name;
        Navigation navigation;
        bool back;
    } cases[] = {
        {KeyDevice::Keyboard, "Left", Navigation::Left, false},
        {KeyDevice::Keyboard, "Tab", Navigation::Next, false},
        {KeyDevice::Keyboard, "Space", Navigation::Press, false},
        {KeyDevice::Keyboard, "Keypad Enter", Navigation::Press, false},
        {KeyDevice::Keyboard, "A", Navigation::None, false},
        {KeyDevice::Keyboard, "Backspace", Navigation::None, true},
        {KeyDevice::Keyboard, "AC Back", Navigation::None, true},
        {KeyDevice::Pad, "a", Navigation::Press, false},
        {KeyDevice::Pad, "dpright", Navigation::Right, false},
        {KeyDevice::Pad, "b", Navigation::None, true},
        {KeyDevice::Pad, "Up", Navigation::None, false},
    };
    for (const auto& c : cases) {
        const KeyEvent event{c.device, c.name, KeyPhase::Down};
        EXPECT_EQ(navigationOf(event), c.navigation) << c.name;
        EXPECT_EQ(isBackKey(event), c.back) << c.name;
    }
}

}  // namespace
}  // namespace engine

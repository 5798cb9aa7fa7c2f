#pragma once
// One call the game makes into its host: which static method of which host class, with what.
// The same record feeds the journal (the launcher's state dump prints it) and the backend that carries
// the call out, so what is journaled is exactly what the host is asked.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// Bytes handed to a "[B" parameter, copied out of the caller's buffer.
struct HostBytes final {
    std::vector<std::uint8_t> data;
    bool operator==(const HostBytes&) const = default;
};

// One argument, typed as its JNI parameter: Z bool, I int32 (unsigned values keep their bits),
// J int64, F float, Ljava/lang/String; text (nullopt is a Java null), [B bytes.
using HostArg = std::variant<bool, std::int32_t, std::int64_t, float, std::optional<std::string>, HostBytes>;

// A void host method that ran to its end.
struct HostVoid final {
    bool operator==(const HostVoid&) const = default;
};

// What a host method gave back: nothing when the call did not reach the host (no host attached, no such
// class or method, or the host threw), HostVoid when a void method ran, or the value of its result type.
// A null Java string is a text result of nullopt.
using HostResult =
    std::variant<std::monostate, HostVoid, bool, std::int32_t, float, std::optional<std::string>>;

struct HostCall final {
    std::string className;  // slash-separated, "com/kestrilo/game/glintmere/Glintmere"
    std::string method;
    std::string signature;  // JNI form, "(Ljava/lang/String;)V"
    std::vector<HostArg> args;

    bool operator==(const HostCall&) const = default;

    // {"class", "method", "signature", "args"}; texts that are not valid UTF-8 have the bad bytes
    // replaced by U+FFFD so that the dump can always be written.
    [[nodiscard]] nlohmann::json toJson() const;
};

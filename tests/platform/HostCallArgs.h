/*
 * Turns plain values into HostArg with a fixed type, so an expected call states its Java types as
 * well as its values: i32(5) stands for an int, i64(5) for a long.
 */
#pragma once
// Short names for the typed arguments of expected host calls.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/HostCall.h"

namespace hostargs {

// value must not be null, since a std::string can't be built from a null pointer; nullText()
// stands for a Java null.
inline HostArg text(const char* value) { return std::optional<std::string>(value); }
inline HostArg nullText() { return std::optional<std::string>(); }
inline HostArg i32(std::int32_t value) { return value; }
inline HostArg i64(std::int64_t value) { return value; }
inline HostArg flag(bool value) { return value; }
inline HostArg real(float value) { return value; }
inline HostArg bytes(std::vector<std::uint8_t> data) { return HostBytes{std::move(data)}; }

}  // namespace hostargs

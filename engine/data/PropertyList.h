#pragma once
// XML property lists (the format of sprite sheets and of the promotion catalogue) read into a tree of
// values.
//
// Reading never throws and never crashes on bad input: a malformed, truncated or unexpected document
// gives a value of kind Error carrying the reason, and one log line. Lookups on a value of the wrong
// kind, or of a missing key or index, give an empty shared value of kind None, so chains such as
// `root["metadata"]["format"].asInteger()` are safe on any input.

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PlistValue final {
public:
    enum class Kind { None, Error, String, Integer, Real, Boolean, Date, Data, Array, Dict };
    using Array = std::vector<PlistValue>;
    using Dict = std::map<std::string, PlistValue, std::less<>>;

    PlistValue() = default;
    [[nodiscard]] static PlistValue error(std::string reason);
    [[nodiscard]] static PlistValue string(std::string text);
    // `text` is the integer as written; the value is kept beside it.
    [[nodiscard]] static PlistValue integer(std::int64_t value, std::string text);
    [[nodiscard]] static PlistValue real(double value, std::string text);
    [[nodiscard]] static PlistValue boolean(bool value);
    // An ISO 8601 date as written (plists always use UTC, "2024-05-01T12:00:00Z").
    [[nodiscard]] static PlistValue date(std::string text);
    [[nodiscard]] static PlistValue data(std::vector<std::uint8_t> bytes);
    [[nodiscard]] static PlistValue array(Array items);
    [[nodiscard]] static PlistValue dict(Dict entries);

    [[nodiscard]] Kind kind() const { return kind_; }
    [[nodiscard]] bool isError() const { return kind_ == Kind::Error; }
    [[nodiscard]] bool isNone() const { return kind_ == Kind::None; }
    // The reason of an error value; empty otherwise.
    [[nodiscard]] const std::string& errorMessage() const;

    // Typed reads: the value when the kind matches, otherwise the fallback. An integer reads as a real
    // as well.
    [[nodiscard]] const std::string& asString() const;
    [[nodiscard]] std::int64_t asInteger(std::int64_t fallback = 0) const;
    [[nodiscard]] double asReal(double fallback = 0) const;
    [[nodiscard]] bool asBool(bool fallback = false) const;
    [[nodiscard]] const std::vector<std::uint8_t>& asData() const;
    [[nodiscard]] const Array& asArray() const;
    [[nodiscard]] const Dict& asDict() const;

    // The value as text: a string, a date, an integer or a real as written, true "1", false "0";
    // "" for anything else.
    [[nodiscard]] std::string asText() const;

    // Dictionary entry or array element; the shared None value when absent.
    [[nodiscard]] const PlistValue& operator[](std::string_view key) const;
    [[nodiscard]] const PlistValue& operator[](std::size_t index) const;
    [[nodiscard]] bool contains(std::string_view key) const;
    // Elements of an array or entries of a dictionary; 0 for other kinds.
    [[nodiscard]] std::size_t size() const;

private:
    Kind kind_ = Kind::None;
    std::string text_;  // string, date, the written form of numbers, or the error's reason
    std::int64_t integer_ = 0;
    double real_ = 0;
    bool boolean_ = false;
    std::vector<std::uint8_t> data_;
    Array array_;
    Dict dict_;
};

class PropertyList final {
public:
    // Nesting deeper than this is refused: a hostile document must not exhaust the stack.
    static constexpr int kMaxDepth = 256;

    [[nodiscard]] static PlistValue parse(std::span<const std::uint8_t> bytes);
    [[nodiscard]] static PlistValue parse(std::string_view text);
    // `path` as it is (not looked up in the resource search path).
    [[nodiscard]] static PlistValue parseFile(const std::string& path);
};

}  // namespace engine

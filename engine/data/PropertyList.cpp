/*
 * Turns property list XML into a PlistValue tree and provides the tree's lookups. Both parse
 * overloads and parseFile end in parseQuietly, which has pugixml build a document, unwraps a
 * <plist> root and hands the value element to Reader. Reader recurses through dictionaries and
 * arrays, and the first error value it meets is passed up unchanged, so a bad element replaces the
 * whole result instead of leaving a partial tree. Logging is kept to the public entry points,
 * which gives one line per failed read. Every value owns copies of its data, because the XML
 * document is gone once parseQuietly returns.
 */
#include "engine/data/PropertyList.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <pugixml.hpp>

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

namespace engine {
namespace {

// "<name> problem", built by appending: GCC 12 at -O3 warns wrongly (-Wrestrict) about the same text
// built with operator+.
std::string elementProblem(std::string_view name, const char* problem) {
    std::string text = "<";
    text.append(name);
    text.append("> ");
    text.append(problem);
    return text;
}

// One shared instance, so lookups can return a reference for an absent entry. A lookup on it
// yields the same instance again, which is what lets chained lookups run on after a miss.
const PlistValue& noneValue() {
    static const PlistValue none;
    return none;
}

std::string_view trimmed(std::string_view text) {
    // The cast matters: std::isspace is undefined for negative values, which a plain char can hold
    // for bytes above 127.
    const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

// The character data of a leaf element; false when it holds elements of its own.
bool leafText(const pugi::xml_node& node, std::string& text) {
    // readDict passes the same string for each key of a dictionary, so without this the keys would
    // run together.
    text.clear();
    for (const pugi::xml_node& child : node.children()) {
        switch (child.type()) {
            case pugi::node_pcdata:
            case pugi::node_cdata:
                text += child.value();
                break;
            // Comments and processing instructions are skipped, and the text on either side is
            // joined: "ab<!-- x -->cd" reads as "abcd".
            case pugi::node_comment:
            case pugi::node_pi:
                break;
            default:
                return false;
        }
    }
    return true;
}

int base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Collects six bits per digit and emits a byte as soon as eight are held. "TQ==" gives 19 and 16,
// so twelve bits: the top eight are 0x4D, the last four are dropped, and the two '=' complete the
// group of four. On false, bytes may already hold part of the output, so the caller must discard
// it.
bool decodeBase64(std::string_view text, std::vector<std::uint8_t>& bytes) {
    std::uint32_t bits = 0;
    int bitCount = 0;
    int padding = 0;
    std::size_t digits = 0;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) continue;
        if (c == '=') {
            ++padding;
            ++digits;
            continue;
        }
        const int digit = base64Digit(c);
        // Padding may only close the text: a digit after '=' is refused, as is a character outside
        // the alphabet.
        if (digit < 0 || padding > 0) return false;
        ++digits;
        // Old bits pushed out at the top of the unsigned word are harmless, since at most six
        // pending bits matter after each step.
        bits = (bits << 6) | static_cast<std::uint32_t>(digit);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            bytes.push_back(static_cast<std::uint8_t>((bits >> bitCount) & 0xff));
        }
    }
    // '=' counts as a digit here, so the total must be a multiple of four. Empty text passes and
    // gives empty data.
    return padding <= 2 && digits % 4 == 0;
}

// The caller must make sure that from + count lies within the text; there is no bounds check here.
bool isDigits(std::string_view text, std::size_t from, std::size_t count) {
    for (std::size_t i = from; i < from + count; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

// YYYY-MM-DDTHH:MM:SSZ
bool isPlistDate(std::string_view text) {
    // Must come first, as the checks below index up to position 19. They test the layout, not
    // calendar ranges.
    if (text.size() != 20) return false;
    return isDigits(text, 0, 4) && text[4] == '-' && isDigits(text, 5, 2) && text[7] == '-' &&
           isDigits(text, 8, 2) && text[10] == 'T' && isDigits(text, 11, 2) && text[13] == ':' &&
           isDigits(text, 14, 2) && text[16] == ':' && isDigits(text, 17, 2) && text[19] == 'Z';
}

class Reader final {
public:
    PlistValue read(const pugi::xml_node& node, int depth) {
        // The root value has depth 0, so a value at depth kMaxDepth is still read and one level
        // further is refused. This bounds the recursion through readDict and readArray.
        if (depth > PropertyList::kMaxDepth) return PlistValue::error("nesting deeper than the limit");
        const std::string_view name = node.name();
        if (name == "dict") return readDict(node, depth);
        if (name == "array") return readArray(node, depth);
        std::string text;
        // Runs before the remaining names are told apart, so an unknown element with child
        // elements is reported as holding elements, not as unknown.
        if (!leafText(node, text)) return PlistValue::error(elementProblem(name, "holds elements"));
        if (name == "true" || name == "false") {
            if (!trimmed(text).empty()) return PlistValue::error(elementProblem(name, "with content"));
            return PlistValue::boolean(name == "true");
        }
        // Strings keep their surrounding whitespace, while numbers and dates are trimmed.
        if (name == "string") return PlistValue::string(std::move(text));
        if (name == "integer") return readInteger(trimmed(text));
        if (name == "real") return readReal(trimmed(text));
        if (name == "date") {
            const std::string_view date = trimmed(text);
            if (!isPlistDate(date)) return PlistValue::error("bad date \"" + std::string(date) + "\"");
            return PlistValue::date(std::string(date));
        }
        if (name == "data") {
            std::vector<std::uint8_t> bytes;
            // No trimming is needed, as the decoder skips whitespace anywhere, including line
            // breaks inside the data.
            if (!decodeBase64(text, bytes)) return PlistValue::error("bad base64 in <data>");
            return PlistValue::data(std::move(bytes));
        }
        return PlistValue::error("unknown element <" + std::string(name) + ">");
    }

private:
    // Expects <key> and value elements in turn; haveKey is true between a key and its value. Two
    // keys in a row, a value with no key and a trailing key are all errors.
    PlistValue readDict(const pugi::xml_node& node, int depth) {
        PlistValue::Dict entries;
        std::string key;
        bool haveKey = false;
        for (const pugi::xml_node& child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            if (std::string_view(child.name()) == "key") {
                if (haveKey) return PlistValue::error("key \"" + key + "\" without a value");
                if (!leafText(child, key)) return PlistValue::error("<key> holds elements");
                haveKey = true;
                continue;
            }
            if (!haveKey) return PlistValue::error("dictionary value without a key");
            PlistValue value = read(child, depth + 1);
            if (value.isError()) return value;
            // When a key occurs twice, the later value wins.
            entries.insert_or_assign(key, std::move(value));
            haveKey = false;
        }
        if (haveKey) return PlistValue::error("key \"" + key + "\" without a value");
        return PlistValue::dict(std::move(entries));
    }

    PlistValue readArray(const pugi::xml_node& node, int depth) {
        PlistValue::Array items;
        for (const pugi::xml_node& child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            PlistValue value = read(child, depth + 1);
            if (value.isError()) return value;
            items.push_back(std::move(value));
        }
        return PlistValue::array(std::move(items));
    }

    static PlistValue readInteger(std::string_view text) {
        std::string_view digits = text;
        // std::from_chars does not accept a leading '+'. Only the parsed view is shortened: "+5"
        // gives the value 5 with "+5" kept as its text.
        if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
        std::int64_t value = 0;
        const auto [end, status] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // The end check refuses trailing characters, such as "12px", where from_chars alone would
        // succeed with 12. A number outside the 64-bit range fails through status.
        if (digits.empty() || status != std::errc() || end != digits.data() + digits.size()) {
            return PlistValue::error("bad integer \"" + std::string(text) + "\"");
        }
        return PlistValue::integer(value, std::string(text));
    }

    static PlistValue readReal(std::string_view text) {
        // strtod needs a terminated string, which a string_view does not promise.
        const std::string copy(text);
        char* end = nullptr;
        // strtod sets errno on a range error but never clears it, so a stale ERANGE would reject a
        // good number.
        errno = 0;
        const double value = std::strtod(copy.c_str(), &end);
        if (copy.empty() || end != copy.c_str() + copy.size() || errno == ERANGE) {
            return PlistValue::error("bad real \"" + copy + "\"");
        }
        return PlistValue::real(value, copy);
    }
};

PlistValue parseQuietly(std::span<const std::uint8_t> bytes) {
    pugi::xml_document document;
    // parse_ws_pcdata_single keeps text made only of whitespace when it is an element's sole
    // child, so <string> </string> reads as a space rather than as empty. Indentation between
    // elements is still dropped.
    const pugi::xml_parse_result result =
        document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!result) {
        return PlistValue::error("not a readable property list (" + std::string(result.description()) +
                                 " at byte " + std::to_string(result.offset) + ")");
    }
    pugi::xml_node root = document.document_element();
    // The <plist> wrapper is optional: with any other root, that element is itself read as the
    // value.
    if (std::string_view(root.name()) == "plist") {
        pugi::xml_node value;
        for (const pugi::xml_node& child : root.children()) {
            if (child.type() != pugi::node_element) continue;
            if (value) return PlistValue::error("more than one value under <plist>");
            value = child;
        }
        if (!value) return PlistValue::error("empty <plist>");
        root = value;
    }
    return Reader().read(root, 0);
}

}  // namespace

// Like the other factories, sets the kind and only the fields that belong to it. The accessors
// test kind_ before they use a field, so a new kind needs both sides.
PlistValue PlistValue::error(std::string reason) {
    PlistValue v;
    v.kind_ = Kind::Error;
    v.text_ = std::move(reason);
    return v;
}

PlistValue PlistValue::string(std::string text) {
    PlistValue v;
    v.kind_ = Kind::String;
    v.text_ = std::move(text);
    return v;
}

PlistValue PlistValue::integer(std::int64_t value, std::string text) {
    PlistValue v;
    v.kind_ = Kind::Integer;
    v.integer_ = value;
    v.text_ = std::move(text);
    return v;
}

PlistValue PlistValue::real(double value, std::string text) {
    PlistValue v;
    v.kind_ = Kind::Real;
    v.real_ = value;
    v.text_ = std::move(text);
    return v;
}

PlistValue PlistValue::boolean(bool value) {
    PlistValue v;
    v.kind_ = Kind::Boolean;
    v.boolean_ = value;
    return v;
}

PlistValue PlistValue::date(std::string text) {
    PlistValue v;
    v.kind_ = Kind::Date;
    v.text_ = std::move(text);
    return v;
}

PlistValue PlistValue::data(std::vector<std::uint8_t> bytes) {
    PlistValue v;
    v.kind_ = Kind::Data;
    v.data_ = std::move(bytes);
    return v;
}

PlistValue PlistValue::array(Array items) {
    PlistValue v;
    v.kind_ = Kind::Array;
    v.array_ = std::move(items);
    return v;
}

PlistValue PlistValue::dict(Dict entries) {
    PlistValue v;
    v.kind_ = Kind::Dict;
    v.dict_ = std::move(entries);
    return v;
}

const std::string& PlistValue::errorMessage() const {
    // Static because the function returns a reference, which has to outlive the call; the
    // accessors below do the same.
    static const std::string empty;
    return kind_ == Kind::Error ? text_ : empty;
}

const std::string& PlistValue::asString() const {
    static const std::string empty;
    return kind_ == Kind::String ? text_ : empty;
}

std::int64_t PlistValue::asInteger(std::int64_t fallback) const {
    return kind_ == Kind::Integer ? integer_ : fallback;
}

double PlistValue::asReal(double fallback) const {
    if (kind_ == Kind::Real) return real_;
    // Integers beyond 2^53 in magnitude may be rounded here.
    if (kind_ == Kind::Integer) return static_cast<double>(integer_);
    return fallback;
}

bool PlistValue::asBool(bool fallback) const { return kind_ == Kind::Boolean ? boolean_ : fallback; }

const std::vector<std::uint8_t>& PlistValue::asData() const {
    static const std::vector<std::uint8_t> empty;
    return kind_ == Kind::Data ? data_ : empty;
}

const PlistValue::Array& PlistValue::asArray() const {
    static const Array empty;
    return kind_ == Kind::Array ? array_ : empty;
}

const PlistValue::Dict& PlistValue::asDict() const {
    static const Dict empty;
    return kind_ == Kind::Dict ? dict_ : empty;
}

std::string PlistValue::asText() const {
    switch (kind_) {
        case Kind::String:
        case Kind::Date:
        case Kind::Integer:
        case Kind::Real:
            return text_;
        case Kind::Boolean:
            return boolean_ ? "1" : "0";
        // An error's reason also sits in text_, but it is not given out as text.
        default:
            return {};
    }
}

const PlistValue& PlistValue::operator[](std::string_view key) const {
    if (kind_ != Kind::Dict) return noneValue();
    // Dict compares with std::less<>, so the view is looked up without building a std::string.
    // Unlike std::map's own operator[], a miss inserts nothing.
    const auto found = dict_.find(key);
    return found == dict_.end() ? noneValue() : found->second;
}

const PlistValue& PlistValue::operator[](std::size_t index) const {
    if (kind_ != Kind::Array || index >= array_.size()) return noneValue();
    return array_[index];
}

bool PlistValue::contains(std::string_view key) const { return kind_ == Kind::Dict && dict_.contains(key); }

std::size_t PlistValue::size() const {
    if (kind_ == Kind::Array) return array_.size();
    if (kind_ == Kind::Dict) return dict_.size();
    return 0;
}

PlistValue PropertyList::parse(std::span<const std::uint8_t> bytes) {
    PlistValue parsed = parseQuietly(bytes);
    if (parsed.isError()) log("PLIST: %s", parsed.errorMessage().c_str());
    return parsed;
}

PlistValue PropertyList::parse(std::string_view text) {
    return parse(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

PlistValue PropertyList::parseFile(const std::string& path) {
    const BoundedRead read = readAtMost(path, FileUtils::kMaxReadBytes);
    // The size limit is tested before the general failure so that it keeps its own reason.
    // parseQuietly is used instead of parse so that the single log line can name the path.
    PlistValue parsed = read.status == BoundedRead::Status::TooLarge
                            ? PlistValue::error("the file is too large")
                        : !read.ok() ? PlistValue::error("cannot read the file")
                                     : parseQuietly(read.bytes);
    if (parsed.isError()) log("PLIST: %s: %s", path.c_str(), parsed.errorMessage().c_str());
    return parsed;
}

}  // namespace engine

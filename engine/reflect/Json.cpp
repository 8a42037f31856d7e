#include "engine/reflect/Json.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace engine {

namespace {

// Builds the value event by event, so nesting is bounded before it grows and a member given
// twice is seen while its object is open.
class Builder {
public:
    explicit Builder(ParsedJson& out) : out_(out) {}

    bool null() { return Put(nullptr) != nullptr; }
    bool boolean(bool v) { return Put(v) != nullptr; }
    bool number_integer(Json::number_integer_t v) { return Put(v) != nullptr; }
    bool number_unsigned(Json::number_unsigned_t v) { return Put(v) != nullptr; }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return Put(v) != nullptr; }
    bool string(Json::string_t& v) { return Put(std::move(v)) != nullptr; }
    bool binary(Json::binary_t& v) {
        Json b = Json::binary({});
        b.get_binary() = std::move(v);
        return Put(std::move(b)) != nullptr;
    }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(Json::string_t& k) {
        Json& object = *open_.back();
        if (object.contains(k)) out_.duplicates.push_back({PathOfOpen() + "/" + k, k});
        member_ = &object[k];
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        std::string what = e.what();
        // Drop the library's "[json.exception.parse_error.101] " prefix.
        if (auto pos = what.find("] "); pos != std::string::npos) what = what.substr(pos + 2);
        out_.error = what;
        return false;
    }

    bool tooDeep() const { return tooDeep_; }

private:
    Json* Put(Json v) {
        if (open_.empty()) {
            out_.value = std::move(v);
            return &out_.value;
        }
        Json& parent = *open_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(v));
            return &parent.back();
        }
        *member_ = std::move(v);
        return member_;
    }

    bool Open(Json container) {
        if (open_.size() >= static_cast<size_t>(kMaxJsonDepth)) {
            tooDeep_ = true;
            return false;
        }
        // Only the innermost open value grows, so pointers to the outer ones stay valid.
        open_.push_back(Put(std::move(container)));
        return true;
    }

    bool Close() {
        open_.pop_back();
        return true;
    }

    // The JSON path of the innermost open value; walked only when a duplicate is found.
    std::string PathOfOpen() const {
        std::string path;
        for (size_t i = 1; i < open_.size(); ++i) {
            const Json& parent = *open_[i - 1];
            if (parent.is_array()) {
                path += "/" + std::to_string(parent.size() - 1);
                continue;
            }
            for (auto it = parent.begin(); it != parent.end(); ++it)
                if (&it.value() == open_[i]) path += "/" + it.key();
        }
        return path;
    }

    ParsedJson& out_;
    std::vector<Json*> open_;
    Json* member_ = nullptr;
    bool tooDeep_ = false;
};

// Follows a JSON text character by character: which ones belong to a string, its quotes included.
class Strings {
public:
    bool Inside(char c) {
        if (inString_) {
            if (escaped_)
                escaped_ = false;
            else if (c == '\\')
                escaped_ = true;
            else if (c == '"')
                inString_ = false;
            return true;
        }
        inString_ = c == '"';
        return inString_;
    }

private:
    bool inString_ = false;
    bool escaped_ = false;
};

// Where nesting first passes the limit. Only asked once the parser stopped there, so the text up
// to that point is well-formed and brackets inside strings are the only ones to skip.
std::string TooDeepError(std::string_view text) {
    int depth = 0;
    Strings strings;
    size_t line = 1, lineStart = 0, at = text.size();
    for (size_t i = 0; i < text.size() && at == text.size(); ++i) {
        char c = text[i];
        if (!strings.Inside(c)) {
            if (c == '[' || c == '{') {
                if (++depth > kMaxJsonDepth) at = i;
            } else if (c == ']' || c == '}') {
                --depth;
            }
        }
        if (c == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return "parse error at line " + std::to_string(line) + ", column " + std::to_string(at - lineStart + 1) +
           ": the value nests deeper than " + std::to_string(kMaxJsonDepth) + " levels";
}

bool InNumber(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// The text with every number past the range of a double, outside strings, written as null.
std::string PastRangeAsNull(std::string_view text, std::vector<std::string>& replaced) {
    std::string out;
    out.reserve(text.size());
    Strings strings;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (strings.Inside(c) || !(c == '-' || (c >= '0' && c <= '9'))) {
            out += c;
            ++i;
            continue;
        }
        size_t end = i;
        while (end < text.size() && InNumber(text[end])) ++end;
        const std::string token(text.substr(i, end - i));
        if (std::isinf(std::strtod(token.c_str(), nullptr))) {
            replaced.push_back(token);
            out += "null";
        } else {
            out += token;
        }
        i = end;
    }
    return out;
}

} // namespace

ParsedJson ParseJson(std::string_view original, JsonNumbers numbers) {
    ParsedJson out;
    std::string nulled;
    std::string_view text = original;
    if (numbers == JsonNumbers::PastRangeAsNull) {
        nulled = PastRangeAsNull(original, out.pastRange);
        if (!out.pastRange.empty()) text = nulled;
    }
    Builder builder(out);
    if (!Json::sax_parse(text.begin(), text.end(), &builder)) {
        if (builder.tooDeep()) out.error = TooDeepError(text);
        if (out.error.empty()) out.error = "parse error";
        out.value = Json();
        out.duplicates.clear();
        out.pastRange.clear();
    }
    return out;
}

} // namespace engine

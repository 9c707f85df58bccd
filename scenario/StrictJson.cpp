#include "scenario/StrictJson.h"

#include <vector>

namespace morvant {
namespace {

using nlohmann::json;

// Builds the document from the parser's events, seeing what a ready-made
// document hides: every key as written (a second value would silently replace
// the first) and the depth as it grows (before a deep document is built).
class Builder : public nlohmann::json_sax<json> {
public:
    json root;
    bool duplicateKey = false;
    bool tooDeep = false;
    bool failed = false;
    std::size_t errorByte = 0;
    std::string errorWhat;

    bool null() override { return add(nullptr); }
    bool boolean(bool v) override { return add(v); }
    bool number_integer(number_integer_t v) override { return add(v); }
    bool number_unsigned(number_unsigned_t v) override { return add(v); }
    bool number_float(number_float_t v, const string_t&) override { return add(v); }
    bool string(string_t& v) override { return add(std::move(v)); }
    bool binary(binary_t&) override { return false; }  // never in JSON text
    bool start_object(std::size_t) override { return open(json::object()); }
    bool start_array(std::size_t) override { return open(json::array()); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool key(string_t& k) override {
        if (open_.back()->contains(k)) duplicateKey = true;
        key_ = std::move(k);
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) override {
        failed = true;
        errorByte = position;
        errorWhat = e.what();
        return false;
    }

private:
    std::vector<json*> open_;  // the objects and arrays not closed yet, innermost last
    string_t key_;

    // Where the next value goes; the document itself when nothing is open.
    json* place(json&& v) {
        if (open_.empty()) {
            root = std::move(v);
            return &root;
        }
        json& parent = *open_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(v));
            return &parent.back();
        }
        // A key written twice keeps its last value; the document is refused anyway.
        json& slot = parent[key_];
        slot = std::move(v);
        return &slot;
    }

    bool add(json&& v) {
        place(std::move(v));
        return true;
    }

    bool open(json&& container) {
        if (open_.size() >= kMaxJsonDepth) {
            tooDeep = true;
            return false;
        }
        open_.push_back(place(std::move(container)));
        return true;
    }

    bool close() {
        open_.pop_back();
        return true;
    }
};

// The byte (from 1) of the opening bracket one level deeper than allowed.
std::size_t tooDeepAt(std::string_view text) {
    std::size_t depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return i + 1;
        } else if (c == ']' || c == '}') {
            if (depth > 0) --depth;
        }
    }
    return text.size();
}

// The parser's words for a fault without its prefix ("[json.exception...]
// parse error at line 1, column 5: ") and without the bytes it last read.
std::string reasonOf(const std::string& what) {
    if (what.find("number overflow") != std::string::npos) return "illegal number (beyond the range of doubles)";
    std::string reason = what;
    const std::size_t column = reason.find(", column ");
    if (column != std::string::npos) {
        const std::size_t colon = reason.find(": ", column);
        if (colon != std::string::npos) reason.erase(0, colon + 2);
    }
    const std::size_t lastRead = reason.find("; last read");
    if (lastRead != std::string::npos) reason.erase(lastRead);
    for (char& c : reason)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) c = '?';
    return reason;
}

bool endsInside(const std::string& what) {
    return what.find("unexpected end of input") != std::string::npos ||
           what.find("missing closing quote") != std::string::npos;
}

}  // namespace

StrictJson parseStrictJson(std::string_view text) {
    StrictJson out;
    // The parser reads a NUL byte as the end of the text and would accept
    // whatever follows it; no JSON text holds one.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        out.byte = nul + 1;
        out.reason = "illegal value (a NUL byte)";
        return out;
    }
    Builder builder;
    const bool parsed = json::sax_parse(text.begin(), text.end(), &builder, json::input_format_t::json, true, false);
    if (builder.tooDeep) {
        out.byte = tooDeepAt(text);
        out.reason = "too deeply nested document";
        return out;
    }
    if (!parsed || builder.failed) {
        out.byte = builder.errorByte;
        out.cutShort = endsInside(builder.errorWhat) || builder.errorByte > text.size();
        out.reason = reasonOf(builder.errorWhat);
        return out;
    }
    out.ok = true;
    out.duplicateKey = builder.duplicateKey;
    out.value = std::move(builder.root);
    return out;
}

}  // namespace morvant

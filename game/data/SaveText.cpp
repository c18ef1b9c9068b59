// Writer of the saves' fixed text form.
#include "game/data/SaveText.h"

#include <cmath>
#include <cstdio>

namespace game {

namespace {

void WriteString(std::string& out, const std::string& s) {
    out += '"';
    for (char c : s) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            // Other control characters would make the line unreadable to a JSON reader, and the save with it.
            if (static_cast<unsigned char>(c) < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
                out += buf;
            } else {
                // Bytes from 0x80 up also arrive here, thanks to the unsigned cast above, so UTF-8
                // text passes through unchanged.
                out += c;
            }
        }
    }
    out += '"';
}

// Returns the text without quotes or escapes, which Write adds through WriteString. Null becomes
// an empty text.
std::string ScalarText(const nlohmann::ordered_json& v) {
    switch (v.type()) {
    case nlohmann::ordered_json::value_t::string: return v.get<std::string>();
    case nlohmann::ordered_json::value_t::boolean: return v.get<bool>() ? "true" : "false";
    case nlohmann::ordered_json::value_t::number_integer: return std::to_string(v.get<std::int64_t>());
    case nlohmann::ordered_json::value_t::number_unsigned: return std::to_string(v.get<std::uint64_t>());
    case nlohmann::ordered_json::value_t::number_float: {
        // Plain decimal notation, never an exponent, and no trailing zeros.
        double d = v.get<double>();
        // Infinity and NaN have no plain decimal form, so they are stored as zero.
        if (!std::isfinite(d)) return "0";
        // The largest double has 309 digits before the point; sign, point, nine decimals and
        // terminator still fit.
        char buf[512];
        std::snprintf(buf, sizeof buf, "%.9f", d);
        std::string s = buf;
        // Zeros are stripped only behind a point, as 100 would otherwise shrink to 1. 2.5 is
        // printed as "2.500000000" and ends as "2.5"; 3.0 loses its point too and ends as "3".
        if (s.find('.') != std::string::npos) {
            while (s.back() == '0') s.pop_back();
            if (s.back() == '.') s.pop_back();
        }
        // Tiny negative values round to this: -1e-12 prints as "-0.000000000" and is stripped to
        // "-0".
        if (s == "-0") s = "0";
        return s;
    }
    default: return "";
    }
}

void Write(std::string& out, const nlohmann::ordered_json& v) {
    if (v.is_object()) {
        out += '{';
        bool first = true;
        // ordered_json yields members in insertion order, so the order in which the caller adds
        // them decides the text.
        for (const auto& [key, member] : v.items()) {
            if (!first) out += ", ";
            first = false;
            WriteString(out, key);
            out += ':';
            Write(out, member);
        }
        out += '}';
    } else if (v.is_array()) {
        out += "[ ";
        bool first = true;
        for (const auto& item : v) {
            if (!first) out += ", ";
            first = false;
            Write(out, item);
        }
        out += " ]";
    } else {
        // Scalars are always quoted, 3 as "3" and true as "true"; RecordReader accepts these
        // string forms when reading.
        WriteString(out, ScalarText(v));
    }
}

}  // namespace

std::string WriteSaveText(const nlohmann::ordered_json& value) {
    std::string out;
    Write(out, value);
    return out;
}

}  // namespace game

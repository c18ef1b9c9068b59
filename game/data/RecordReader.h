// The one rule by which every record is read from a JSON object, and where unreadable values are reported.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "game/data/Enums.h"

namespace game {

/// A value of a content resource or a save that the loaders could not use as it stands.
struct ContentProblem {
    std::string document;  ///< Resource or preference key, "levels-en", "UserUpgrades".
    std::string pointer;   ///< JSON pointer of the value, "/Cities/2/Id"; empty for the document itself.
    std::string message;
    std::string ToString() const;
};
using ProblemSink = std::function<void(const ContentProblem&)>;

/// A sink that writes each problem to the engine log as a warning.
ProblemSink LogProblems();

/// Where in a document a value stands, and who hears about values that cannot be read there.
class ReadSite {
public:
    ReadSite(ProblemSink sink, std::string document, std::string pointer = "")
        : sink(std::make_shared<ProblemSink>(std::move(sink))), document(std::move(document)), pointer(std::move(pointer)) {}

    ReadSite operator/(std::string_view key) const;
    ReadSite operator/(std::size_t index) const;
    void Problem(std::string message) const;
    const std::string& Document() const { return document; }
    const std::string& Pointer() const { return pointer; }
    const ProblemSink& Sink() const { return *sink; }

private:
    ReadSite(std::shared_ptr<ProblemSink> sink, std::string document, std::string pointer)
        : sink(std::move(sink)), document(std::move(document)), pointer(std::move(pointer)) {}
    std::shared_ptr<ProblemSink> sink;
    std::string document, pointer;
};

/// Reads the fields of one record from a JSON object. A key is the field name exactly; unknown keys are
/// ignored and missing keys keep the field's default. Numbers may be JSON numbers or strings in plain decimal
/// notation, booleans true/false or "true"/"false", enumerations their number. A value that does not fit
/// keeps the default and is reported.
class RecordReader {
public:
    RecordReader(const nlohmann::json& object, const ReadSite& site);

    void operator()(std::string_view key, std::int32_t& out);
    void operator()(std::string_view key, float& out);
    void operator()(std::string_view key, bool& out);
    void operator()(std::string_view key, std::string& out);
    template <class E>
        requires std::is_enum_v<E>
    void operator()(std::string_view key, E& out) {
        std::int32_t number = 0;
        const nlohmann::json* value = Find(key);
        if (!value || !ReadInt(*value, number)) {
            if (value) Bad(key, *value, "the number of an enumeration value");
            return;
        }
        if (!Enums::IsDefined<E>(number)) return Bad(key, *value, "the number of an enumeration value");
        out = static_cast<E>(number);
    }

private:
    const nlohmann::json* Find(std::string_view key) const;
    static bool ReadInt(const nlohmann::json& value, std::int32_t& out);
    void Bad(std::string_view key, const nlohmann::json& value, std::string_view expected) const;

    const nlohmann::json& object;
    const ReadSite& site;
};

/// Fills a record from a JSON object by the record rule; the record names its fields in `Fields`.
template <class R>
void ReadRecord(const nlohmann::json& object, R& record, const ReadSite& site) {
    RecordReader reader(object, site);
    record.Fields(reader);
}

}  // namespace game

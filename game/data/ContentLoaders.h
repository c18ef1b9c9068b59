// Readers of the content resources (campaign, rifles, languages) and of the two JSON saves, shared by the
// managers and the content checker. They report what they cannot read and carry on with what they can.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/data/RecordReader.h"
#include "game/data/Records.h"

namespace game {

/// Parses a document's text; a syntax error is reported with its byte offset and gives nullopt.
std::optional<nlohmann::json> ParseDocument(const std::string& text, const ReadSite& site);
/// Loads a text resource by name and parses it; a missing resource is reported and gives nullopt.
std::optional<nlohmann::json> LoadDocument(std::string_view resource, const ProblemSink& sink);

/// The resource that holds the campaign's numbers (ids, flags, health, energy, rewards), once for every language;
/// each language's campaign resource ("levels-en") holds only its words, in the same shape.
inline constexpr const char* kCampaignNumbers = "campaign";

/// The campaign tree of a campaign resource ("Cities" -> "MissionGroups" -> "Missions", with "Rewards").
std::vector<CityPtr> ReadCampaign(const nlohmann::json& root, const ReadSite& site);
/// Sets the texts of a campaign (names, briefings, goals, messages) from a language's words, matched by position.
/// A number among the words, and a city, group or mission that has no words or words that have no mission, is
/// reported; texts without words stay empty. False when the words do not have the campaign's shape.
bool MergeCampaignWords(const std::vector<CityPtr>& cities, const nlohmann::json& words, const ReadSite& site);
/// The campaign in a language: the numbers of kCampaignNumbers with the words of `wordsResource`; nullopt when
/// either resource is missing or not JSON.
std::optional<std::vector<CityPtr>> LoadCampaign(std::string_view wordsResource, const ProblemSink& sink);
/// The rifle catalogue of the "weapons" resource, each rifle with its steps by slot and level.
std::vector<WeaponPtr> ReadWeaponCatalogue(const nlohmann::json& root, const ReadSite& site);
/// The languages of the "languages" resource with their word tables.
std::vector<LanguagePtr> ReadLanguages(const nlohmann::json& root, const ReadSite& site);

/// Sets the missions' Completed flags from a progress save, matched by position; entries beyond the campaign
/// are ignored. A save of the wrong shape is reported, merges nothing and gives false.
bool MergeProgress(const std::vector<CityPtr>& cities, const nlohmann::json& save, const ReadSite& site);
/// The rifle entries of a user-upgrades save, in order. A save of the wrong shape is reported and gives nullopt.
std::optional<std::vector<UpgradeLevelParseHelper>> ReadUserUpgrades(const nlohmann::json& save, const ReadSite& site);

}  // namespace game

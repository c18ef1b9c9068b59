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

/// The campaign tree of a campaign resource ("Cities" -> "MissionGroups" -> "Missions", with "Rewards").
std::vector<CityPtr> ReadCampaign(const nlohmann::json& root, const ReadSite& site);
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

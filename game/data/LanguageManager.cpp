// The language manager: loads the languages, keeps the player's choice and reloads the campaign in it.
#include "game/data/LanguageManager.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/data/ContentLoaders.h"

namespace game {

namespace {
constexpr const char* kLanguageKey = "Language";
constexpr const char* kResource = "languages";
}  // namespace

void LanguageManager::Register(engine::TypeBuilder<LanguageManager>& t) {
    t.Method("ChangeLanguage", &LanguageManager::ChangeLanguage);
}

void LanguageManager::Awake() {
    Instance = this;
    LoadLanguages();
    int stored = engine::PlayerPrefs::GetInt(kLanguageKey, 0);
    if (Activate(stored)) return;
    // A stray stored id would leave every text empty: fall back to the default language, storing nothing.
    engine::Log::Warning("LanguageManager: no language has the stored id " + std::to_string(stored) +
                         "; using the language with id 0");
    if (!Activate(0) && !Languages.empty()) Activate(Languages.front()->Id);
}

void LanguageManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void LanguageManager::LoadLanguages() {
    Languages.clear();
    if (auto document = LoadDocument(kResource, LogProblems()))
        Languages = ReadLanguages(*document, ReadSite(LogProblems(), kResource));
}

bool LanguageManager::Activate(int id) {
    LanguagePtr found;
    for (const auto& language : Languages)
        if (language->Id == id) {
            found = language;
            break;
        }
    if (!found) return false;
    ActiveLanguage = found;
    // The campaign manager follows this event and reads the campaign in the new language.
    LanguageChanged.Raise();
    return true;
}

void LanguageManager::ChangeLanguage(int id) {
    if (Activate(id)) engine::PlayerPrefs::SetInt(kLanguageKey, id);
}

int LanguageManager::GetIndexOfLanguage() const {
    if (!ActiveLanguage) return 0;
    for (std::size_t i = 0; i < Languages.size(); ++i)
        if (Languages[i]->Id == ActiveLanguage->Id) return static_cast<int>(i);
    return 0;
}

std::string LanguageManager::GetWord(std::string_view id) const {
    if (ActiveLanguage) {
        auto it = ActiveLanguage->Words.find(id);
        if (it != ActiveLanguage->Words.end()) return it->second;
    }
    engine::Log::Warning("LanguageManager: the word \"" + std::string(id) + "\" is missing in " +
                         (ActiveLanguage ? "\"" + ActiveLanguage->Name + "\"" : std::string("the absent language")));
    for (const auto& language : Languages) {
        if (language->Id != 0) continue;
        auto it = language->Words.find(id);
        if (it != language->Words.end()) return it->second;
        break;
    }
    return std::string(id);
}

}  // namespace game

// The languages with their word tables, the active language, and the campaign reloaded in it.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/data/Records.h"

namespace game {

class LanguageManager : public engine::Component {
public:
    using LangDelegate = engine::Event<>;

    static inline LanguageManager* Instance = nullptr;

    std::vector<LanguagePtr> Languages;
    LanguagePtr ActiveLanguage;
    /// Raised after each successful change of the active language, once the campaign is reloaded in it.
    LangDelegate LanguageChanged;

    /// Activates the first language with that id and stores the id under "Language"; an unknown id changes nothing.
    void ChangeLanguage(int id);
    /// Position in Languages of the first language with the active language's id; 0 when there is none.
    int GetIndexOfLanguage() const;
    /// The active language's text for a word id. A word the language lacks falls back to the language with
    /// id 0, then to the id itself, with a warning, so one missing word never blanks a screen.
    std::string GetWord(std::string_view id) const;

    void Awake() override;
    void OnDestroy() override;

    static void Register(engine::TypeBuilder<LanguageManager>& t);

private:
    void LoadLanguages();
    bool Activate(int id);
};

}  // namespace game

// The language chooser lists the languages in order and marks the active one, also after a change made elsewhere.
#include "game/data/LanguageDropdown.h"

#include <variant>

#include "engine/core/Log.h"
#include "engine/ui/Dropdown.h"
#include "game/data/LanguageManager.h"

namespace game {

// Fills a dropdown with the language names and keeps it in step with the language manager in both
// directions. A pick goes through the widget's listener to ChangeLanguage; the manager's
// LanguageChanged event comes back to ShowActiveLanguage, which sets the value without notifying,
// so the two do not trigger each other in a loop. An option's position is used as the index into
// Languages, so the names must be added in that order.
void LanguageDropdown::Start() {
    dropdown = GetComponent<engine::ui::Dropdown>();
    LanguageManager* manager = LanguageManager::Instance;
    if (!dropdown || !manager) {
        engine::Log::Warning("LanguageDropdown on \"" + gameObject().Path() + "\" needs a dropdown and the language manager");
        return;
    }
    std::vector<std::string> names;
    for (const auto& language : manager->Languages) names.push_back(language->Name);
    dropdown->AddOptions(names);
    // Set before listening, so showing the current language changes nothing.
    dropdown->SetValue(manager->GetIndexOfLanguage());
    listener = dropdown->onValueChanged.AddListener([](const engine::Value& value) {
        LanguageManager* languages = LanguageManager::Instance;
        const int* index = std::get_if<int>(&value);
        if (!languages || !index || *index < 0 || static_cast<std::size_t>(*index) >= languages->Languages.size()) return;
        languages->ChangeLanguage(languages->Languages[*index]->Id);
    });
    manager->LanguageChanged.Subscribe(this, &LanguageDropdown::ShowActiveLanguage);
    // OnDestroy must unsubscribe from this very manager, even if Instance points elsewhere by
    // then.
    subscribedTo = manager;
}

void LanguageDropdown::ShowActiveLanguage() {
    const LanguageManager* manager = subscribedTo.Get();
    if (engine::ui::Dropdown* d = dropdown.Get(); d && manager) d->SetValueWithoutNotify(manager->GetIndexOfLanguage());
}

void LanguageDropdown::OnDestroy() {
    // A `listener` of 0 means Start returned before listening, so there is nothing to remove.
    if (dropdown && listener) dropdown->onValueChanged.RemoveListener(listener);
    listener = 0;
    if (LanguageManager* manager = subscribedTo.Get())
        manager->LanguageChanged.Unsubscribe(this, &LanguageDropdown::ShowActiveLanguage);
    subscribedTo.Reset();
}

}  // namespace game

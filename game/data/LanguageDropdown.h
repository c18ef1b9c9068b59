// The language chooser: a dropdown of the languages that changes the active language and always shows it.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Dropdown;
}

namespace game {

class LanguageManager;

class LanguageDropdown : public engine::Component {
public:
    /// The dropdown widget on this object, taken before the first frame.
    engine::Ref<engine::ui::Dropdown> dropdown;

    void Start() override;
    void OnDestroy() override;
    /// Shows the active language without changing it, whichever way it was changed.
    void ShowActiveLanguage();

private:
    int listener = 0;
    engine::Ref<LanguageManager> subscribedTo;
};

}  // namespace game

// The language chooser: a dropdown of the languages that changes the active language.
#pragma once
#include "engine/core/Component.h"

namespace engine::ui {
class Dropdown;
}

namespace game {

class LanguageDropdown : public engine::Component {
public:
    /// The dropdown widget on this object, taken before the first frame.
    engine::Ref<engine::ui::Dropdown> dropdown;

    void Start() override;
    void OnDestroy() override;

private:
    int listener = 0;
};

}  // namespace game

// A text widget's word in the active language, kept up to date when the language changes.
#pragma once
#include <string>

#include "engine/core/Component.h"

namespace game {

class LanguageManager;

class LanguageItem : public engine::Component {
public:
    /// The word id shown.
    std::string Id;

    /// Writes the active language's word for Id into the text widget on this object.
    void ShowWord();

    void Start() override;
    void OnDestroy() override;

    static void Register(engine::TypeBuilder<LanguageItem>& t);

private:
    engine::Ref<LanguageManager> subscribedTo;
};

}  // namespace game

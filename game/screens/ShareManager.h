// The main menu's share button, and the three web pages the menu links to (addresses set when the game is built).
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

/// The privacy-policy page.
std::string PrivacyPolicyAddress();
/// The maker's developer page in the app store, listing all its games.
std::string DeveloperPageAddress();
/// The game's own store page: the store-page prefix followed by the running app's identifier.
std::string StorePageAddress();

/// Shares a download link: the Android share chooser on phones; on desktops the link goes to the clipboard
/// and `copiedNotice` says so for a moment.
class ShareManager : public engine::Component {
public:
    static constexpr float kNoticeSeconds = 2.5f;  ///< Real time the notice stays. [Limit: > 0]

    /// Set at creation, not from the scene.
    std::string subject = "Download the game";
    /// Built before the first frame from the store page.
    std::string gameLink;
    /// Optional scene object shown while the "copied" notice is up; hidden when the menu starts.
    engine::Ref<engine::GameObject> copiedNotice;

    void OnShareClicked();

    void Start() override;

    static void Register(engine::TypeBuilder<ShareManager>& t);

private:
    engine::Routine HideNoticeLater(float seconds);
    engine::Coroutine noticeRoutine;
};

}  // namespace game

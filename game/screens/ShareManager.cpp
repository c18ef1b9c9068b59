// Sharing the download link and the build's page addresses. The addresses come from the build settings
// (compile definitions on this file); an empty one is refused by the URL opener with a log line.
#include "game/screens/ShareManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/platform/Application.h"
#include "engine/platform/Share.h"
#include "engine/reflect/FieldCodec.h"

#ifndef LONGSHOT_PRIVACY_POLICY_URL
#define LONGSHOT_PRIVACY_POLICY_URL ""
#endif
#ifndef LONGSHOT_DEVELOPER_PAGE_URL
#define LONGSHOT_DEVELOPER_PAGE_URL ""
#endif
#ifndef LONGSHOT_STORE_PAGE_PREFIX
#define LONGSHOT_STORE_PAGE_PREFIX ""
#endif

namespace game {

std::string PrivacyPolicyAddress() { return LONGSHOT_PRIVACY_POLICY_URL; }
std::string DeveloperPageAddress() { return LONGSHOT_DEVELOPER_PAGE_URL; }
std::string StorePageAddress() { return std::string(LONGSHOT_STORE_PAGE_PREFIX) + engine::Application::Identifier(); }

void ShareManager::Start() {
    gameLink = "Download Game at google Play store\n" + StorePageAddress();
    if (copiedNotice) copiedNotice->SetActive(false);
}

void ShareManager::OnShareClicked() {
    engine::Log::Debug("ON Share Clicked Called ------ Zembric");
    engine::ShareRequest request;
    request.text = gameLink;
    request.subject = subject;
    request.chooserTitle = "Share";
    request.mimeType = "text/plain";
    engine::ShareOutcome outcome = engine::Share::ShareText(request);
    // The chooser speaks for itself; the clipboard is silent, so the player is told where the link went.
    // A headless run stands in for the desktop here, so scripts can see the notice.
    bool copied = outcome == engine::ShareOutcome::Clipboard || outcome == engine::ShareOutcome::Recorded;
    if (!copied || !copiedNotice) return;
    copiedNotice->SetActive(true);
    if (noticeRoutine) StopCoroutine(noticeRoutine);
    noticeRoutine = StartCoroutine(HideNoticeLater(kNoticeSeconds));
}

engine::Routine ShareManager::HideNoticeLater(float seconds) {
    co_await engine::WaitForSecondsRealtime{seconds};
    noticeRoutine = {};
    if (copiedNotice) copiedNotice->SetActive(false);
}

void ShareManager::Register(engine::TypeBuilder<ShareManager>& t) {
    t.Field("copiedNotice", &ShareManager::copiedNotice);
    t.Method("OnShareClicked", &ShareManager::OnShareClicked);
}

}  // namespace game

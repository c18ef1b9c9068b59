// The share text and the three pages: what leaves the game, and that it leaves only as data.
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Share.h"
#include "engine/ui/Graphic.h"
#include "game/screens/ShareManager.h"
#include "MenuFixture.h"

namespace mainmenu {
namespace {

// Drives the menu with scripted taps and compares what reaches the platform layer with the
// addresses the game functions return. Two platform lists hold the evidence: Share::Requests for
// share texts and Application::OpenedURLs for opened pages. Both outlast a single action, so they
// are cleared or counted from a size taken beforehand. The last two cases skip the menu and call
// Share::ShareText directly, with the headless flag on and then off.
bool IsWebAddress(const std::string& url) { return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0; }

TEST_F(MenuTest, ShareSendsTheDownloadTextAndSaysTheLinkWasCopied) {
    OpenMenu();
    engine::Share::ClearRequests();
    engine::LogCapture log;
    ASSERT_FALSE(Shown("Canvas/ShareNotice"));
    Run("tap Canvas/BottomBar/ShareButton");
    EXPECT_TRUE(log.Contains("ON Share Clicked Called ------ Zembric"));
    ASSERT_EQ(engine::Share::Requests().size(), 1u);
    const engine::ShareRequest& sent = engine::Share::Requests().back();
    const std::string identifier = engine::Application::Identifier();
    const std::string prefix = "Download Game at google Play store\n";
    // A mismatch has to end the test here, because substr(prefix.size()) below throws on a text
    // shorter than the prefix.
    ASSERT_EQ(sent.text.substr(0, prefix.size()), prefix);
    const std::string address = sent.text.substr(prefix.size());
    EXPECT_EQ(address, game::StorePageAddress());
    EXPECT_TRUE(IsWebAddress(address)) << address;
    // With an address shorter than the identifier, the unsigned subtraction below would wrap to a
    // huge offset and substr would throw.
    ASSERT_GT(address.size(), identifier.size());
    EXPECT_EQ(address.substr(address.size() - identifier.size()), identifier);
    EXPECT_EQ(sent.subject, "Download the game");
    EXPECT_EQ(sent.chooserTitle, "Share");
    EXPECT_EQ(sent.mimeType, "text/plain");

    // The notice shows for a moment; a second share keeps it up from then on.
    EXPECT_TRUE(Shown("Canvas/ShareNotice"));
    EXPECT_EQ(engine::GameObject::FindPath("Canvas/ShareNotice/Text")->GetComponent<engine::ui::Text>()->text,
              "Link copied to the clipboard");
    Run("wait 2");
    // By now 3.5 have passed since the first share but only 1.5 since the second, so a notice
    // still timed from the first would be gone. The next wait brings the second share to 2.7, when
    // it must be hidden.
    Run("tap Canvas/BottomBar/ShareButton\nwait 1.5");
    EXPECT_TRUE(Shown("Canvas/ShareNotice"));
    Run("wait 1.2");
    EXPECT_FALSE(Shown("Canvas/ShareNotice"));
    EXPECT_EQ(engine::Share::Requests().size(), 2u);
}

TEST_F(MenuTest, SettingsOpenTheThreePagesOfTheBuildSettings) {
    OpenMenu();
    Run("tap Canvas/BottomBar/SettingsButton\nwait 0.5");
    struct Case {
        const char* button;
        std::string address;
    };
    const Case cases[] = {
        {"Canvas/SettingPanel/Window/Links/PrivacyButton", game::PrivacyPolicyAddress()},
        {"Canvas/SettingPanel/Window/Links/DeveloperButton", game::DeveloperPageAddress()},
        {"Canvas/SettingPanel/Window/Links/RateButton", game::StorePageAddress()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(IsWebAddress(c.address)) << "the build setting is not a web address: " << c.address;
        // Taken anew for each button, so one tap must add exactly one address.
        std::size_t before = engine::Application::OpenedURLs().size();
        Run(std::string("tap ") + c.button);
        ASSERT_EQ(engine::Application::OpenedURLs().size(), before + 1);
        EXPECT_EQ(engine::Application::OpenedURLs().back(), c.address);
    }
    EXPECT_EQ(game::StorePageAddress().substr(game::StorePageAddress().size() - engine::Application::Identifier().size()),
              engine::Application::Identifier());
    // The consent panel's link and the more-games panel's button open the same pages.
    std::size_t before = engine::Application::OpenedURLs().size();
    menu->CloseSettingsPopup();
    Run("wait 0.6");
    menu->OpenPrivacyLink();
    Run("tap Canvas/PrivacyPolicy/Window/ReadButton");
    Run("tap Canvas/PrivacyPolicy/Window/AcceptButton");
    Run("tap Canvas/BottomBar/MoreGamesButton\nwait 0.5\ntap Canvas/MoreGamesPanel/Window/OpenStoreButton");
    // All the steps since the count was taken may add just two addresses, in this order: the
    // privacy policy, then the developer page, which is where OpenStoreButton leads.
    ASSERT_EQ(engine::Application::OpenedURLs().size(), before + 2);
    EXPECT_EQ(engine::Application::OpenedURLs()[before], game::PrivacyPolicyAddress());
    EXPECT_EQ(engine::Application::OpenedURLs()[before + 1], game::DeveloperPageAddress());
}

// Share text travels as data: whatever it holds reaches the share sheet (or clipboard) byte for byte, and
// nothing of it is ever run.
TEST(Share, HeadlessRecordsTheRequestVerbatim) {
    engine::Application::SetHeadless(true);
    engine::Share::ClearRequests();
    engine::ShareRequest request;
    // If this text ever went through a shell, the touch command inside it would create the file
    // that the exists check looks for.
    request.text = "line one\n$(touch /tmp/longshot-share-ran); `id` \"quoted\" & | ;";
    EXPECT_EQ(engine::Share::ShareText(request), engine::ShareOutcome::Recorded);
    ASSERT_EQ(engine::Share::Requests().size(), 1u);
    EXPECT_EQ(engine::Share::Requests()[0].text, request.text);
    EXPECT_FALSE(std::filesystem::exists("/tmp/longshot-share-ran"));
    engine::Share::ClearRequests();
    EXPECT_TRUE(engine::Share::Requests().empty());
}

TEST(Share, DesktopWithoutAWindowFailsAndSaysSo) {
    // The headless flag is global and must be set back below for later tests. EXPECT carries on
    // after a failure, while an ASSERT would return early and leave it off.
    engine::Application::SetHeadless(false);
    engine::LogCapture log;
    EXPECT_EQ(engine::Share::ShareText({"text", "subject"}), engine::ShareOutcome::Failed);
    EXPECT_TRUE(log.Contains("no video subsystem"));
    engine::Application::SetHeadless(true);
    engine::Share::ClearRequests();
}

}  // namespace
}  // namespace mainmenu

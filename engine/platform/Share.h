// Handing a piece of text to the device: the system share chooser on Android, the clipboard on desktops.
// The text only ever travels as data (an intent extra or the clipboard), never through a shell or a command.
#pragma once
#include <string>
#include <vector>

namespace engine {

struct ShareRequest {
    std::string text;                    ///< What is shared; line breaks are kept.
    std::string subject;                 ///< For apps that take a subject line (mail).
    std::string chooserTitle = "Share";  ///< Heading of the Android chooser.
    std::string mimeType = "text/plain";
};

enum class ShareOutcome {
    Chooser,    ///< Android: the chooser was started; what the player picks is the device's business.
    Clipboard,  ///< Desktop: the text is on the clipboard.
    Recorded,   ///< Headless: only recorded, nothing left the process.
    Failed,     ///< Nothing could take it (no window, no activity); logged.
};

class Share {
public:
    /// Shares `request` the way the platform allows and records it (see Requests).
    static ShareOutcome ShareText(const ShareRequest& request);
    /// Every request made since the last ClearRequests, in order; for tests and the automation driver.
    static const std::vector<ShareRequest>& Requests();
    static void ClearRequests();
};

}  // namespace engine

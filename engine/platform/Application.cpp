// Quit flag, identifier, headless switch and the guarded opening of web pages.
#include "engine/platform/Application.h"

#include <SDL.h>

#include <cctype>

#include "engine/core/Log.h"

namespace engine {

namespace {

bool quitRequested = false;
bool headless = false;
std::vector<std::string> openedURLs;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

bool IsOpenableURL(std::string_view url) {
    std::size_t schemeLength = 0;
    if (StartsWithNoCase(url, "https://"))
        schemeLength = 8;
    else if (StartsWithNoCase(url, "http://"))
        schemeLength = 7;
    else
        return false;
    if (url.size() == schemeLength) return false;  // no host
    for (const char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    return true;
}

// A refused address may carry line breaks; they must not forge extra log lines.
std::string Printable(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < ' ' || c == 0x7f) c = '?';
    return out;
}

}  // namespace

int Application::targetFrameRate = -1;

void Application::Quit() { quitRequested = true; }
bool Application::IsQuitRequested() { return quitRequested; }
void Application::ResetQuit() { quitRequested = false; }

std::string Application::Identifier() { return "com.longshot.sniper"; }

void Application::SetHeadless(bool value) { headless = value; }
bool Application::IsHeadless() { return headless; }

void Application::OpenURL(std::string_view url) {
    if (!IsOpenableURL(url)) {
        Log::Warning("OpenURL refused \"" + Printable(url) + "\": not a plain http or https address");
        return;
    }
    const std::string address(url);
    openedURLs.push_back(address);
    if (headless) {
        Log::Info("OpenURL (headless): " + address);
        return;
    }
    Log::Info("OpenURL: " + address);
    // The outcome is the device's business; a failure is only worth a line in the log.
    if (SDL_OpenURL(address.c_str()) != 0) Log::Warning("OpenURL failed for " + address + ": " + SDL_GetError());
}

const std::vector<std::string>& Application::OpenedURLs() { return openedURLs; }

}  // namespace engine

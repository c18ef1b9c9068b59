// The frame: clear, cameras, UI on top, and reading the picture back for screenshots.
#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/ShippedFiles.h"
#include "engine/render/Gl.h"
#include "engine/render/GlErrors.h"
#include "engine/render/Graphics.h"
#include "engine/render/ScenePass.h"
#include "engine/render/Theme.h"
#include "engine/render/UiPass.h"

#include <string>
#include <string_view>

#include <SDL_video.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace engine::render {

Renderer::Renderer() : scene(std::make_unique<ScenePass>()), ui(std::make_unique<UiPass>()) {
    if (const GLubyte* name = glGetString(GL_RENDERER)) Graphics::NoteRenderer(reinterpret_cast<const char*>(name));
    ReportGlErrors("building the renderer");
    const char* driver = SDL_GetCurrentVideoDriver();
    offscreen = driver && std::string_view(driver) == "offscreen";
}

Renderer::~Renderer() {
    if (world && World::Exists()) {
        world->RemoveFrameHook(hook);
        world->RemoveFrameHook(switchHook);
    }
}

bool Renderer::Ready() const { return scene->Ready() && ui->Ready(); }

void Renderer::Rebuild() {
    // The old objects go first: in a new context their names mean nothing, and deleting them there touches
    // nothing of the new ones, which do not exist yet.
    const bool checks = scene->CheckingErrors();
    scene.reset();
    ui.reset();
    while (glGetError() != GL_NO_ERROR) {}
    scene = std::make_unique<ScenePass>();
    ui = std::make_unique<UiPass>();
    scene->CheckErrors(checks);
    if (const GLubyte* name = glGetString(GL_RENDERER)) Graphics::NoteRenderer(reinterpret_cast<const char*>(name));
    Log::Info("renderer: every GL object was built again");
    Invalidate();
}

void Renderer::CheckErrors(bool on) { scene->CheckErrors(on); }

void Renderer::Install(World& w) {
    if (world) {
        world->RemoveFrameHook(hook);
        world->RemoveFrameHook(switchHook);
    }
    world = &w;
    hook = w.AddFrameHook(FramePhase::Render, [this] { DrawFrame(Input::ScreenSize()); });
    switchHook = w.AddFrameHook(FramePhase::SceneSwitched, [this] { WarmUp(Input::ScreenSize()); });
}

bool Renderer::DrawFrame(glm::vec2 screenSize) {
    std::uint64_t signature = scene->Prepare(screenSize) * 31u + ui->Prepare(screenSize);
    if (signature == 0) signature = 1;  // 0 means "nothing drawn yet"
    if (signature == last) return false;
    Draw(screenSize);
    // Each picture is handed to the GL at once. One that follows a picture nobody presented (a script running
    // many frames between presents, a test, a benchmark) is finished too, and so is every picture on SDL's
    // offscreen driver, whose present neither shows nor waits for anything: nothing else would ever wait for that
    // work, and the driver would queue every such frame in memory.
    if (fresh || offscreen) glFinish();
    else glFlush();
    last = signature;
    fresh = true;
    return true;
}

void Renderer::Draw(glm::vec2 screenSize) {
    glViewport(0, 0, static_cast<GLsizei>(screenSize.x), static_cast<GLsizei>(screenSize.y));
    glClearColor(Theme::kClearColor.r, Theme::kClearColor.g, Theme::kClearColor.b, Theme::kClearColor.a);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    scene->Submit(screenSize);
    if (scene->CheckingErrors()) ReportGlErrors("the scene pass");
    ui->Submit(screenSize);
    if (scene->CheckingErrors()) ReportGlErrors("the UI pass");
}

void Renderer::WarmUp(glm::vec2 screenSize) {
    if (!Ready() || !aside.Take(glm::ivec2(screenSize))) return;
    scene->Prepare(screenSize);
    ui->Prepare(screenSize);
    Draw(screenSize);
    aside.Put();
    aside.Drop();  // a screen's worth of memory, needed again at the next switch only
    glFlush();
}

int Renderer::DrawCalls() const { return scene->DrawCount() + ui->DrawCalls(); }

std::vector<std::uint8_t> Renderer::ReadPixels(glm::ivec2 size) {
    if (size.x <= 0 || size.y <= 0) return {};
    std::vector<std::uint8_t> rows(static_cast<size_t>(size.x) * size.y * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads bottom row first; files and viewers want the top row first.
    std::vector<std::uint8_t> flipped(rows.size());
    size_t stride = static_cast<size_t>(size.x) * 4;
    for (int y = 0; y < size.y; ++y)
        std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>(y * stride), stride,
                    flipped.begin() + static_cast<std::ptrdiff_t>((size.y - 1 - y) * stride));
    for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;  // the picture is opaque whatever alpha the UI left
    return flipped;
}

bool Renderer::SaveScreenshot(const std::filesystem::path& file, glm::ivec2 size) {
    auto pixels = ReadPixels(size);
    if (pixels.empty()) {
        Log::Error("cannot take a screenshot of an empty frame");
        return false;
    }
    std::string png;
    auto append = [](void* context, void* data, int bytes) { static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(bytes)); };
    if (!stbi_write_png_to_func(append, &png, size.x, size.y, 4, pixels.data(), size.x * 4) ||
        !platform::WriteBuiltFile(file, png)) {
        Log::Error("cannot write the screenshot " + file.string());
        return false;
    }
    Log::Info("screenshot saved to " + file.string());
    return true;
}

}  // namespace engine::render

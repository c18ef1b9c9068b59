// Frames drawn per second (wall time, glFinish included) on a GLES 3.0 context (Mesa's software renderer under SDL's offscreen driver):
// the UI pass with 1,000 widgets carrying text, and 500 lit meshes seen by one camera.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/OffscreenGl.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Gl.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneComponents.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace {

bench::OffscreenGl& Gl() {
    static bench::OffscreenGl gl(false);  // wall time: Mesa's threads as the game has them
    return gl;
}

/// Draws the same picture again and again: Invalidate makes each frame draw, since an unchanged picture is
/// otherwise skipped and the loop would time only that check.
void DrawFrames(benchmark::State& state, engine::render::Renderer& renderer) {
    for (auto _ : state) {
        renderer.Invalidate();
        renderer.DrawFrame({1280, 720});
        glFinish();  // count the drawing, not just the queueing
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

/// 1,000 panels with a label each; with `changing`, every label's text changes every frame, so each frame lays
/// all of them out again (what every frame cost before layouts were cached).
void UiPass1000Widgets(benchmark::State& state, bool changing) {
    if (!Gl().ok) return state.SkipWithError("no GLES 3.0 context");
    engine::World world;
    engine::render::Renderer renderer;
    std::vector<engine::ui::Text*> labels;
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    for (int i = 0; i < 1000; ++i) {
        engine::GameObject* o = engine::GameObject::Create("Item", canvas);
        auto* rt = o->AddComponent<engine::ui::RectTransform>();
        rt->anchorMin = rt->anchorMax = glm::vec2(0.0f);
        rt->anchoredPosition = {20.0f + (i % 25) * 50.0f, 20.0f + (i / 25) * 17.0f};
        rt->sizeDelta = {48, 16};
        auto* image = o->AddComponent<engine::ui::Image>();
        image->type = engine::ui::ImageType::Sliced;
        image->color = {0.2f, 0.25f, 0.3f, 1};
        engine::GameObject* label = engine::GameObject::Create("Label", o);
        auto* lrt = label->AddComponent<engine::ui::RectTransform>();
        lrt->anchorMin = {0, 0};
        lrt->anchorMax = {1, 1};
        lrt->sizeDelta = {0, 0};
        auto* text = label->AddComponent<engine::ui::Text>();
        text->text = "Item " + std::to_string(i);
        text->fontSize = 11;
        text->color = glm::vec4(1.0f);
        labels.push_back(text);
    }
    if (!changing) return DrawFrames(state, renderer);
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (size_t i = 0; i < labels.size(); ++i) labels[i]->text = (frame % 2 ? "Item " : "Itm ") + std::to_string(i);
        renderer.Invalidate();
        renderer.DrawFrame({1280, 720});
        glFinish();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
void BM_UiPass1000Widgets(benchmark::State& state) { UiPass1000Widgets(state, false); }
void BM_UiPass1000WidgetsTextChangingEveryFrame(benchmark::State& state) { UiPass1000Widgets(state, true); }
BENCHMARK(BM_UiPass1000Widgets)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UiPass1000WidgetsTextChangingEveryFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Draw500Meshes(benchmark::State& state) {
    if (!Gl().ok) return state.SkipWithError("no GLES 3.0 context");
    engine::World world;
    engine::render::Renderer renderer;
    engine::GameObject* sun = engine::GameObject::Create("Sun");
    sun->transform().SetLocalEulerAngles({50, -30, 0});
    sun->AddComponent<engine::render::Light>();
    engine::GameObject* cam = engine::GameObject::Create("Camera");
    cam->transform().localPosition = {0, 20, -40};
    cam->transform().LookAt({0, 0, 10});
    cam->AddComponent<engine::render::Camera>();
    for (int i = 0; i < 500; ++i) {
        engine::GameObject* o = engine::GameObject::Create("Box");
        // 25 columns and 20 rows, 2 units apart: x runs from -25 to 23 and z from 0 to 38, in
        // front of the camera, which looks from z = -40 towards z = 10.
        o->transform().localPosition = {(i % 25) * 2.0f - 25.0f, 0.5f, (i / 25) * 2.0f};
        o->AddComponent<engine::render::MeshRenderer>()->color = {0.8f, 0.3f, 0.2f, 1};
    }
    DrawFrames(state, renderer);
}
BENCHMARK(BM_Draw500Meshes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

// The UI pass: images (plain, rounded panels, horizontal, vertical and radial fills) and text, batched into as
// few draw calls as the glyph atlases allow. Vertices carry premultiplied-ready colour and a rounded-rectangle
// shape so panels get smooth corners at any scale without textures.
#include "engine/render/UiPass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Gl.h"
#include "engine/render/Shader.h"
#include "engine/render/Theme.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"

namespace engine::render {

namespace {

const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aShape;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec4 vShape;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vShape = aShape;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec4 vShape;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    float a = vColor.a;
    vec3 rgb = vColor.rgb;
    if (vShape.w > 1.5) {
        vec4 t = texture(uAtlas, vUv);
        rgb *= t.rgb;
        a *= t.a;
    }
    if (vShape.w > 0.5 && vShape.w < 1.5) {
        a *= texture(uAtlas, vUv).r;
    } else if (vShape.z > 0.0) {
        vec2 q = abs(vLocal) - (vShape.xy - vec2(vShape.z));
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
        float w = max(fwidth(d), 1e-4);
        a *= clamp(0.5 - d / w, 0.0, 1.0);
    }
    fragColor = vec4(rgb * a, a);
}
)";

constexpr float kPi = 3.14159265358979f;

glm::vec2 Apply(const glm::mat3& m, glm::vec2 p) { return glm::vec2(m * glm::vec3(p, 1.0f)); }

float VerticalAnchor(ui::TextAnchor a) {  // 0 upper, 0.5 middle, 1 lower
    int row = static_cast<int>(a) / 3;
    return row * 0.5f;
}
float HorizontalAnchor(ui::TextAnchor a) { return (static_cast<int>(a) % 3) * 0.5f; }

}  // namespace

UiPass::UiPass() {
    program = LinkProgram("ui", kVertex, kFragment);
    if (!program) return;
    uScreen = glGetUniformLocation(program, "uScreen");
    uAtlas = glGetUniformLocation(program, "uAtlas");
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    auto attr = [](GLuint index, GLint count, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offset));
    };
    attr(0, 2, offsetof(Vertex, pos));
    attr(1, 2, offsetof(Vertex, uv));
    attr(2, 4, offsetof(Vertex, color));
    attr(3, 2, offsetof(Vertex, local));
    attr(4, 4, offsetof(Vertex, shape));
    glBindVertexArray(0);
}

UiPass::~UiPass() {
    fonts.Clear();
    if (vbo) glDeleteBuffers(1, &vbo);
    if (vao) glDeleteVertexArrays(1, &vao);
    if (program) glDeleteProgram(program);
}

void UiPass::Draw(glm::vec2 screenSize) {
    quads = 0;
    if (!program) return;
    std::vector<ui::Canvas*> roots;
    for (ui::Canvas* canvas : FindObjectsOfType<ui::Canvas>())
        if (canvas->IsRoot()) roots.push_back(canvas);
    std::stable_sort(roots.begin(), roots.end(), [](auto* a, auto* b) { return a->sortOrder < b->sortOrder; });

    glViewport(0, 0, static_cast<GLsizei>(screenSize.x), static_cast<GLsizei>(screenSize.y));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program);
    glUniform2f(uScreen, screenSize.x, screenSize.y);
    glUniform1i(uAtlas, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    boundTexture = 0;
    carets.clear();
    for (ui::Canvas* canvas : roots) DrawTree(canvas->gameObject(), 1.0f);
    Flush();
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

void UiPass::DrawTree(GameObject& object, float alpha) {
    if (!object.activeSelf()) return;
    if (auto* group = object.GetComponent<ui::CanvasGroup>(); group && group->enabled()) alpha *= group->alpha;
    if (alpha <= 0.0f) return;
    for (const auto& c : object.components()) {
        if (!c->enabled()) continue;
        if (auto* image = dynamic_cast<const ui::Image*>(c.get())) {
            DrawImage(*image, alpha);
        } else if (auto* text = dynamic_cast<const ui::Text*>(c.get())) {
            bool caret = std::find(carets.begin(), carets.end(), text) != carets.end();
            DrawText(*text, alpha, caret);
        } else if (auto* field = dynamic_cast<const ui::InputField*>(c.get()); field && field->isFocused()) {
            if (const ui::Text* shown = field->textComponent.Get()) carets.push_back(shown);
        }
    }
    for (const auto& child : object.children()) DrawTree(*child, alpha);
}

void UiPass::Quad(const glm::mat3& m, glm::vec2 a, glm::vec2 b, glm::vec2 uvA, glm::vec2 uvB, glm::vec4 color,
                  glm::vec4 shape, glm::vec2 centre) {
    glm::vec2 corners[4] = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}};
    glm::vec2 uvs[4] = {{uvA.x, uvA.y}, {uvB.x, uvA.y}, {uvB.x, uvB.y}, {uvA.x, uvB.y}};
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order) vertices.push_back({Apply(m, corners[i]), uvs[i], color, corners[i] - centre, shape});
    ++quads;
}

void UiPass::Triangle(const glm::mat3& m, glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 color, glm::vec2 rectMin,
                      glm::vec2 rectSize, float kind) {
    for (glm::vec2 p : {a, b, c}) {
        glm::vec2 f = (p - rectMin) / rectSize;
        vertices.push_back({Apply(m, p), {f.x, 1.0f - f.y}, color, {0, 0}, {1, 1, 0, kind}});
    }
}

void UiPass::DrawImage(const ui::Image& image, float alpha) {
    auto* rt = image.gameObject().GetComponent<ui::RectTransform>();
    if (!rt) return;
    glm::vec4 color = image.color;
    color.a *= alpha;
    if (color.a <= 0.0f) return;
    ui::Rect r = rt->LocalRect();
    if (r.size.x <= 0 || r.size.y <= 0) return;
    glm::mat3 m = rt->LocalToScreen();
    const Texture* sprite = image.sprite.empty() ? nullptr : textures.Get(image.sprite);
    if (sprite && image.preserveAspect && sprite->size.x > 0 && sprite->size.y > 0) {
        // The largest rectangle of the sprite's shape that fits, centred.
        float aspect = static_cast<float>(sprite->size.x) / static_cast<float>(sprite->size.y);
        glm::vec2 fit = r.size.x / r.size.y > aspect ? glm::vec2(r.size.y * aspect, r.size.y) : glm::vec2(r.size.x, r.size.x / aspect);
        r.min += (r.size - fit) * 0.5f;
        r.size = fit;
    }
    float kind = sprite ? 2.0f : 0.0f;
    if (sprite) UseTexture(sprite->id);
    glm::vec2 lo = r.min, hi = r.max(), centre = r.center(), half = r.size * 0.5f;
    float radius = image.type == ui::ImageType::Sliced ? std::min(Theme::kPanelRadius, std::min(half.x, half.y)) : 0.0f;
    glm::vec4 shape(half, radius, kind);

    if (image.type == ui::ImageType::Filled) {
        float amount = image.fillAmount();
        if (amount <= 0.0f) return;
        if (image.fillMethod == ui::FillMethod::Horizontal) {
            if (image.fillOrigin == 1) lo.x = hi.x - r.size.x * amount;
            else hi.x = lo.x + r.size.x * amount;
        } else if (image.fillMethod == ui::FillMethod::Vertical) {
            if (image.fillOrigin == 1) lo.y = hi.y - r.size.y * amount;
            else hi.y = lo.y + r.size.y * amount;
        } else {
            // A fan from the centre to the rectangle's edge, starting at the origin side.
            float start = (-90.0f + 90.0f * static_cast<float>(image.fillOrigin % 4)) * kPi / 180.0f;
            float sweep = amount * 2.0f * kPi * (image.fillClockwise ? -1.0f : 1.0f);
            int segments = std::max(4, static_cast<int>(std::ceil(96.0f * amount)));
            auto edge = [&](float angle) {
                glm::vec2 d(std::cos(angle), std::sin(angle));
                float t = std::min(std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e9f,
                                   std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e9f);
                return centre + d * t;
            };
            glm::vec2 prev = edge(start);
            for (int i = 1; i <= segments; ++i) {
                glm::vec2 next = edge(start + sweep * static_cast<float>(i) / static_cast<float>(segments));
                Triangle(m, centre, prev, next, color, r.min, r.size, kind);
                prev = next;
            }
            ++quads;
            return;
        }
    }
    // Texture rows run top first, so v grows downwards; a fill shows the part of the sprite it covers.
    glm::vec2 uvLo((lo.x - r.min.x) / r.size.x, 1.0f - (lo.y - r.min.y) / r.size.y);
    glm::vec2 uvHi((hi.x - r.min.x) / r.size.x, 1.0f - (hi.y - r.min.y) / r.size.y);
    Quad(m, lo, hi, uvLo, uvHi, color, shape, centre);
}

void UiPass::DrawText(const ui::Text& text, float alpha, bool caret) {
    if (text.text.empty() && !caret) return;
    auto* rt = text.gameObject().GetComponent<ui::RectTransform>();
    if (!rt) return;
    glm::vec4 color = text.color;
    color.a *= alpha;
    if (color.a <= 0.0f) return;
    ui::Rect r = rt->LocalRect();
    float s = rt->CanvasScale();
    glm::vec2 box = r.size * s;  // the box in screen pixels, where glyphs are laid out
    float spacing = text.lineSpacing > 0 ? text.lineSpacing : 1.0f;

    struct Laid { std::vector<PlacedGlyph> glyphs; float height = 0, k = 1; FontAtlas* atlas = nullptr; glm::vec2 end{0}; };
    auto layout = [&](int size) {
        Laid l;
        float px = std::max(1.0f, static_cast<float>(size) * s);
        l.atlas = fonts.Get(text.bold, static_cast<int>(std::lround(px)));
        if (!l.atlas) return l;
        l.k = px / l.atlas->pixelSize();
        l.glyphs = l.atlas->Layout(text.text, box.x / l.k, text.wrap, HorizontalAnchor(text.alignment), spacing, l.height, &l.end);
        l.height *= l.k;
        return l;
    };
    auto fits = [&](const Laid& l) {
        if (l.height > box.y + 0.5f) return false;
        for (const auto& g : l.glyphs)
            if (g.max.x * l.k > box.x + 0.5f || g.min.x < -0.5f) return false;
        return true;
    };
    Laid laid;
    if (text.bestFit) {
        int lo = std::max(1, std::min(text.minSize, text.maxSize)), hi = std::max(text.minSize, text.maxSize);
        for (int size = hi; size >= lo; --size) {
            laid = layout(size);
            if (!laid.atlas || fits(laid)) break;
        }
    } else {
        laid = layout(std::max(1, text.fontSize));
    }
    if (!laid.atlas) return;
    UseTexture(laid.atlas->texture());
    float top = r.max().y - (r.size.y - laid.height / s) * VerticalAnchor(text.alignment);
    glm::mat3 m = rt->LocalToScreen();
    for (const auto& g : laid.glyphs) {
        glm::vec2 a(r.min.x + g.min.x * laid.k / s, top - g.max.y * laid.k / s);
        glm::vec2 b(r.min.x + g.max.x * laid.k / s, top - g.min.y * laid.k / s);
        Quad(m, a, b, {g.uvMin.x, g.uvMax.y}, {g.uvMax.x, g.uvMin.y}, color, {0, 0, 0, 1}, {0, 0});
    }
    // The caret: on for 0.53 s, off for 0.53 s, on real time so a paused game still shows where typing goes.
    if (caret && std::fmod(Time::RealTime(), 1.06f) < 0.53f) {
        float k = laid.k / s;
        glm::vec2 a(r.min.x + laid.end.x * k, top - (laid.end.y - laid.atlas->descent) * k);
        glm::vec2 b(a.x + std::max(1.0f, 2.0f / s), top - (laid.end.y - laid.atlas->ascent) * k);
        Quad(m, a, b, {0, 0}, {0, 0}, color, {1, 1, 0, 0}, {0, 0});
    }
}

void UiPass::UseTexture(unsigned texture) {
    if (texture == boundTexture) return;
    Flush();
    glBindTexture(GL_TEXTURE_2D, texture);
    boundTexture = texture;
}

void UiPass::Flush() {
    if (vertices.empty()) return;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    vertices.clear();
}

}  // namespace engine::render

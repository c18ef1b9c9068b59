// The UI pass: images (plain, rounded panels, horizontal, vertical and radial fills), text, and the parts of
// sliders, toggles and dropdowns that a scene leaves without images, batched into as few draw calls as the glyph
// atlases allow. Vertices carry premultiplied-ready colour and a rounded-rectangle
// shape so panels get smooth corners at any scale without textures.
#include "engine/render/UiPass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/FrameSignature.h"
#include "engine/render/Gl.h"
#include "engine/render/Shader.h"
#include "engine/render/Theme.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/FocusNavigation.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"

namespace engine::render {

namespace {

// Positions arrive in screen pixels with y upwards: x = 0 maps to -1 and x = uScreen.x to 1. The
// locations here must match the attribute indices set up in the constructor.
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

// One fragment shader, specialised per kind of element by its defines, so a flat panel pays for no texture read
// and no corner distance.
const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec4 vShape;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
#ifdef LAYER
    fragColor = texture(uAtlas, vUv);  // drawn premultiplied into the layer already
#else
    float a = vColor.a;
    vec3 rgb = vColor.rgb;
#ifdef GLYPH
    a *= texture(uAtlas, vUv).r;
#endif
#ifdef SPRITE
    vec4 t = texture(uAtlas, vUv);
    rgb *= t.rgb;
    a *= t.a;
#endif
#ifdef ROUNDED
    vec2 q = abs(vLocal) - (vShape.xy - vec2(vShape.z));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
    float w = max(fwidth(d), 1e-4);
    a *= clamp(0.5 - d / w, 0.0, 1.0);
#endif
    fragColor = vec4(rgb * a, a);
#endif
}
)";

constexpr float kPi = 3.14159265358979f;

glm::vec2 Apply(const glm::mat3& m, glm::vec2 p) { return glm::vec2(m * glm::vec3(p, 1.0f)); }

// Relies on the anchors being numbered row by row, three to a row: value 5 is row 1 and column 2,
// so this gives 0.5 and HorizontalAnchor gives 1.
float VerticalAnchor(ui::TextAnchor a) {  // 0 upper, 0.5 middle, 1 lower
    int row = static_cast<int>(a) / 3;
    return row * 0.5f;
}
float HorizontalAnchor(ui::TextAnchor a) { return (static_cast<int>(a) % 3) * 0.5f; }

}  // namespace

// Links one program per kind of element, all or none: if one fails, those already linked are
// deleted and no vertex array or buffer is made. Prepare and Submit ask Ready() before they do any
// work.
UiPass::UiPass() {
    // A run's kind is the index into programs, so both tables must keep the order of the Kind
    // values.
    const char* defines[kKinds] = {"", "#define ROUNDED\n", "#define SPRITE\n", "#define SPRITE\n#define ROUNDED\n",
                                   "#define GLYPH\n", "#define LAYER\n"};
    const char* names[kKinds] = {"ui flat", "ui rounded", "ui sprite", "ui rounded sprite", "ui text", "ui layer"};
    for (int k = 0; k < kKinds; ++k) {
        // GLSL wants #version ahead of everything else, so the defines go between it and the
        // shared body, which has no version line of its own.
        std::string fragment = std::string("#version 300 es\nprecision mediump float;\n") + defines[k] + kFragment;
        Program& p = programs[k];
        p.id = LinkProgram(names[k], kVertex, fragment.c_str());
        if (!p.id) {
            for (Program& q : programs)
                if (q.id) glDeleteProgram(q.id), q.id = 0;
            return;
        }
        p.uScreen = glGetUniformLocation(p.id, "uScreen");
        p.uAtlas = glGetUniformLocation(p.id, "uAtlas");
    }
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // The offset is read as a position within the buffer bound to GL_ARRAY_BUFFER, so vbo has to
    // be bound before this is called.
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

// The glDelete calls need the GL context still current when the pass is destroyed.
UiPass::~UiPass() {
    fonts.Clear();
    if (vbo) glDeleteBuffers(1, &vbo);
    if (vao) glDeleteVertexArrays(1, &vao);
    for (Program& p : programs)
        if (p.id) glDeleteProgram(p.id);
}

// Walks the canvases and builds the frame's vertices and runs on the CPU; Submit then draws what
// this left behind. The value returned depends on the screen size, the vertices and the runs, so
// an unchanged UI gives the same value again. It is 0 when the programs are not ready.
std::uint64_t UiPass::Prepare(glm::vec2 screenSize) {
    quads = 0;
    vertices.clear();
    runs.clear();
    if (!Ready()) return 0;
    std::vector<ui::Canvas*> roots;
    for (ui::Canvas* canvas : FindObjectsOfType<ui::Canvas>())
        if (canvas->IsRoot()) roots.push_back(canvas);
    // Canvases of equal sortOrder keep the order they were found in, because the sort is stable.
    // Later ones draw over earlier ones.
    std::stable_sort(roots.begin(), roots.end(), [](auto* a, auto* b) { return a->sortOrder < b->sortOrder; });

    texture_ = 0;
    carets.clear();
    openList = nullptr;
    // Advanced before the walk, so that layouts used in it carry the new number and the sweep
    // below can tell them from stale ones.
    ++frame;
    layouts = 0;
    for (ui::Canvas* canvas : roots) DrawTree(canvas->gameObject(), 1.0f);
    // Left until all canvases are drawn, so the open list lies over them whatever canvas its
    // dropdown belongs to.
    if (openList) DrawOptionList(*openList, openListAlpha);
    // Drops the layouts no text asked for in this walk. The cache is keyed by the widget's
    // address, so entries must not pile up for widgets that are gone; a text hidden for one frame
    // is laid out afresh.
    std::erase_if(layoutCache, [this](const auto& entry) { return entry.second.frame != frame; });

    FrameSignature signature;
    signature.Add(screenSize);
    if (!vertices.empty()) signature.Add(vertices.data(), vertices.size() * sizeof(Vertex));
    for (const Run& run : runs) signature.Add(run);
    return signature.Value();
}

// Uploads what Prepare built, shows the still layer for the leading part that has not changed, and
// draws the rest over it. It leaves depth testing, culling and blending off.
void UiPass::Submit(glm::vec2 screenSize) {
    calls = 0;
    if (!Ready() || vertices.empty()) {
        // An empty frame leaves nothing to compare with, so the next picture starts with no
        // vertices counted as unchanged.
        lastStream.vertices.clear();
        lastStream.runs.clear();
        return;
    }
    const int count = static_cast<int>(vertices.size());
    glViewport(0, 0, static_cast<GLsizei>(screenSize.x), static_cast<GLsizei>(screenSize.y));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The shaders put out colour already multiplied by alpha, hence GL_ONE for the source: white
    // at half alpha over black gives 0.5 + 0 * 0.5 = 0.5.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // Room for the still layer's quad after the stream.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>((vertices.size() + 6) * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data());
    // The number of leading vertices the layer already shows: with 480 of 600 held there,
    // DrawRange has 480 to 600 left. It is 0 when there is no layer, and then everything is drawn.
    const int from = keepStill ? DrawStillLayer(screenSize) : 0;
    DrawRange(screenSize, from, count);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    // Saved after the drawing, because KeepStill has to compare this frame with the one before it.
    lastStream.vertices.assign(vertices.begin(), vertices.end());
    lastStream.runs.assign(runs.begin(), runs.end());
}

// Draws the part of each run that falls in [from, to): a run of 30 starting at 12, asked for from
// 24 on, draws vertices 24 to 42. Both KeepStill and Submit use it, so the layer and the screen go
// through the same programs.
void UiPass::DrawRange(glm::vec2 screenSize, int from, int to) {
    int used = -1;
    // Matches no texture name in use, so the first textured run binds its own. The tracking starts
    // over on each call, since DrawStillLayer binds the layer's texture in between.
    unsigned bound = ~0u;
    for (const Run& run : runs) {
        const int first = std::max(run.first, from), end = std::min(run.first + run.count, to);
        if (end <= first) continue;
        if (run.kind != used) {
            const Program& p = programs[run.kind];
            glUseProgram(p.id);
            glUniform2f(p.uScreen, screenSize.x, screenSize.y);
            glUniform1i(p.uAtlas, 0);
            used = run.kind;
        }
        // Runs with texture 0 are the untextured kinds. Their shaders read no atlas, so what is
        // bound stays bound for a later run.
        if (run.texture != bound && run.texture) glBindTexture(GL_TEXTURE_2D, bound = run.texture);
        glDrawArrays(GL_TRIANGLES, first, end - first);
        ++calls;
    }
}

// Counts how many vertices at the start of this frame's stream equal those of `other`, in whole
// triangles. It stops at the first difference: what follows may lie over the changed part, so it
// cannot be kept from before even if it is equal itself.
int UiPass::SharedWith(const Stream& other) const {
    int shared = 0;
    for (std::size_t i = 0; i < runs.size() && i < other.runs.size(); ++i) {
        const Run &a = runs[i], &b = other.runs[i];
        if (a.kind != b.kind || a.texture != b.texture || a.first != b.first) break;
        const int n = std::min(a.count, b.count);
        int same = 0;
        // Vertices are compared as bytes, so even 0.0 against -0.0 counts as a change. That costs
        // a redraw but never shows an old picture.
        while (same < n && std::memcmp(&vertices[static_cast<std::size_t>(a.first + same)],
                                       &other.vertices[static_cast<std::size_t>(b.first + same)], sizeof(Vertex)) == 0)
            ++same;
        // Rounded down to a whole triangle: 20 equal vertices in a run that starts at 60 give 60 +
        // 18 = 78.
        shared = a.first + same / 3 * 3;
        // When one run is longer than the other, the streams part here, even if the shorter one
        // matched to its end.
        if (same < a.count || same < b.count) break;
    }
    return shared;
}

// The area adds up each triangle in full, overlaps included, so two panels of the same size on top
// of each other give twice their box. KeepStill reads that ratio as how often a pixel is drawn.
// The box is widened to whole pixels.
ui::Rect UiPass::CoveredBox(int count, double& area) const {
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    area = 0;
    for (std::size_t i = 0; i + 2 < static_cast<std::size_t>(count); i += 3) {
        const glm::vec2 a = vertices[i].pos, b = vertices[i + 1].pos, c = vertices[i + 2].pos;
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5;
        lo = glm::min(lo, glm::min(a, glm::min(b, c)));
        hi = glm::max(hi, glm::max(a, glm::max(b, c)));
    }
    // Without a triangle lo and hi still hold their extreme starting values, which make no box.
    if (count < 3) return {};
    return {glm::floor(lo), glm::ceil(hi) - glm::floor(lo)};
}

// True when the first quad is a flat, fully opaque rectangle over the whole screen. Looking at the
// first quad is enough because everything else is blended over it.
bool UiPass::OpensOpaque(glm::vec2 screenSize) const {
    if (runs.empty() || runs.front().kind != kFlat || runs.front().count < 6) return false;
    // A quad is laid down as corners 0 1 2, 0 2 3.
    const Vertex* v = vertices.data();
    const glm::vec2 a = v[0].pos, c = v[2].pos;
    // Compared exactly: a turned or skewed quad fails, and the layer is then blended, which is
    // right for any content.
    bool rectangle = v[1].pos == glm::vec2(c.x, a.y) && v[3].pos == a && v[4].pos == c && v[5].pos == glm::vec2(a.x, c.y);
    bool covers = glm::all(glm::lessThanEqual(glm::min(a, c), glm::vec2(0.0f))) &&
                  glm::all(glm::greaterThanEqual(glm::max(a, c), screenSize));
    bool opaque = true;
    for (int i = 0; i < 6; ++i) opaque = opaque && v[i].color.a >= 1.0f;
    return rectangle && covers && opaque;
}

// Draws the unchanged leading part of the stream into the layer and records which vertices it
// holds. Returns false, with nothing recorded, when that does not pay or the layer cannot be
// begun.
bool UiPass::KeepStill(glm::vec2 screenSize) {
    // What has not changed since the last picture is still, and worth keeping when putting it on the screen in one
    // piece costs less than drawing its elements: when they cover at least twice the rectangle that holds them.
    const int stable = SharedWith(lastStream);
    double area = 0;
    ui::Rect box = CoveredBox(stable, area);
    const glm::vec2 lo = glm::max(box.min, glm::vec2(0.0f)), hi = glm::min(box.max(), screenSize);
    box = {lo, glm::max(hi - lo, glm::vec2(0.0f))};
    // For a box of 800 by 600 pixels, 480,000 in all, the elements must add up to at least
    // 960,000. Begin comes last in the test, so the layer is not touched when it would not pay.
    if (stable == 0 || area < 2.0 * box.size.x * box.size.y || !still.Begin(glm::ivec2(screenSize))) return false;
    DrawRange(screenSize, 0, stable);
    still.End();
    glViewport(0, 0, static_cast<GLsizei>(screenSize.x), static_cast<GLsizei>(screenSize.y));
    stillStream.vertices.assign(vertices.begin(), vertices.begin() + stable);
    stillStream.runs.clear();
    // The last run kept may be cut short: one of 30 vertices starting at 90, with 102 stable, is
    // recorded with 12. SharedWith can then match it against the full run in later frames.
    for (const Run& run : runs)
        if (run.first < stable) stillStream.runs.push_back({run.kind, run.texture, run.first, std::min(run.count, stable - run.first)});
    stillBox = box;
    // Over an opaque background for the whole screen every pixel stays opaque: blending keeps its full alpha.
    stillOpaque = OpensOpaque(screenSize);
    ++stillDraws;
    return true;
}

// Shows the held layer if it still fits, otherwise tries to make a new one, and failing that drops
// it. Returns how many vertices the layer stands for, where Submit goes on. Submit must have bound
// the vertex array and buffer and set the blending.
int UiPass::DrawStillLayer(glm::vec2 screenSize) {
    const int held = static_cast<int>(stillStream.vertices.size());
    // The layer is good while the stream still begins with all the vertices it holds. Changes
    // after them do no harm; one changed vertex among them, or a new screen size, calls for a new
    // layer.
    const bool fits = held > 0 && still.size() == glm::ivec2(screenSize) && SharedWith(stillStream) >= held;
    if (!fits && !KeepStill(screenSize)) {
        ForgetStill();
        return 0;
    }
    if (stillOpaque) {
        // Nothing under the layer shows through: it is copied over the picture.
        const glm::ivec2 size = still.size();
        // The read binding is put back afterwards. The draw binding is left alone, so the copy
        // lands in whatever target Submit is drawing to.
        GLint reading = 0;
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &reading);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, still.framebuffer());
        glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(reading));
    } else {
        // A quad after the stream, its texels one to one on the pixels they were drawn for.
        const glm::vec2 lo = stillBox.min, hi = stillBox.max();
        const glm::vec2 corners[6] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
        Vertex quad[6];
        // The layer is as large as the screen, so pixel (320, 180) of 1280 by 720 reads uv (0.25,
        // 0.25). The layer's shader ignores the colour and the shape.
        for (int i = 0; i < 6; ++i) quad[i] = {corners[i], corners[i] / screenSize, glm::vec4(1.0f), {0, 0}, {0, 0, 0, 0}};
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(vertices.size() * sizeof(Vertex)), sizeof quad, quad);
        const Program& p = programs[kLayer];
        glUseProgram(p.id);
        glUniform2f(p.uScreen, screenSize.x, screenSize.y);
        glUniform1i(p.uAtlas, 0);
        glBindTexture(GL_TEXTURE_2D, still.texture());
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(vertices.size()), 6);
    }
    ++calls;
    ++stillShows;
    return static_cast<int>(stillStream.vertices.size());
}

// Drops the layer in both cases, so after switching on, the next Submit decides afresh whether one
// is worth making.
void UiPass::KeepStillLayer(bool on) {
    keepStill = on;
    ForgetStill();
}

// With no vertices recorded, DrawStillLayer sees nothing held and will not show the dropped
// picture. lastStream stays, so a new layer can be made on the very next Submit.
void UiPass::ForgetStill() {
    stillStream.vertices.clear();
    stillStream.runs.clear();
    still.Drop();
}

// Goes on with the last run when kind and texture match, otherwise opens an empty one; the caller
// adds the vertices and raises the count. Earlier runs are not looked at, since joining them would
// change what lies over what.
void UiPass::Begin(Kind kind, unsigned texture) {
    if (!runs.empty() && runs.back().kind == kind && runs.back().texture == texture) return;
    runs.push_back({kind, texture, static_cast<int>(vertices.size()), 0});
}

// Draws an object's own parts first and then its children in order, so children lie over their
// parent. An inactive object or an alpha of 0 ends the whole branch. Group alphas multiply on the
// way down: 0.5 inside 0.5 gives 0.25.
void UiPass::DrawTree(GameObject& object, float alpha) {
    if (!object.activeSelf()) return;
    if (auto* group = object.GetComponent<ui::CanvasGroup>(); group && group->enabled()) alpha *= group->alpha;
    if (alpha <= 0.0f) return;
    if (ui::FocusNavigation::ShowsFocus(object))  // the widget the d-pad walked to: a ring behind it
        if (auto* rt = object.GetComponent<ui::RectTransform>()) {
            ui::Rect r = rt->LocalRect();
            // A filled shape 6 units larger on each side; the widget drawn over it leaves the rim
            // to be seen as a ring.
            RoundedRect(rt->LocalToScreen(), r.min - glm::vec2(6.0f), r.max() + glm::vec2(6.0f), Theme::kButtonRadius + 6.0f,
                        glm::vec4(1.0f, 1.0f, 1.0f, 0.9f * alpha));
        }
    // Each widget says what it shows; a focused field names its text before the text (a child) draws.
    for (const auto& c : object.components())
        if (c->enabled())
            if (const auto* drawn = dynamic_cast<const ui::IDrawable*>(c.get())) drawn->Describe(*this, alpha);
    for (const auto& child : object.children()) DrawTree(*child, alpha);
}

void UiPass::PaintText(const ui::Text& text, float alpha) {
    DrawText(text, alpha, std::find(carets.begin(), carets.end(), &text) != carets.end());
}

// `shape` holds the half size in x and y, the corner radius in z and the kind in w: 0 plain, 1
// glyph, 2 sprite. `centre` is the point the rounded corners are measured from. Glyphs and sprites
// take the texture set last through UseTexture, so that call has to come first.
void UiPass::Quad(const glm::mat3& m, glm::vec2 a, glm::vec2 b, glm::vec2 uvA, glm::vec2 uvB, glm::vec4 color,
                  glm::vec4 shape, glm::vec2 centre) {
    bool sprite = shape.w > 1.5f, glyph = shape.w > 0.5f && !sprite, rounded = !glyph && shape.z > 0.0f;
    Begin(glyph ? kGlyph : sprite ? (rounded ? kRoundedSprite : kSprite) : (rounded ? kRounded : kFlat),
          glyph || sprite ? texture_ : 0);
    glm::vec2 corners[4] = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}};
    glm::vec2 uvs[4] = {{uvA.x, uvA.y}, {uvB.x, uvA.y}, {uvB.x, uvB.y}, {uvA.x, uvB.y}};
    // OpensOpaque reads the first quad's corners by this order, so the two must change together.
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order) vertices.push_back({Apply(m, corners[i]), uvs[i], color, corners[i] - centre, shape});
    runs.back().count += 6;
    ++quads;
}

// For shapes that are not rectangles: each point reads the sprite where it lies in the rectangle,
// with v turned over because texture rows run from the top. rectSize must not be 0 on either axis.
// The radius is 0, so no corner is rounded.
void UiPass::Triangle(const glm::mat3& m, glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 color, glm::vec2 rectMin,
                      glm::vec2 rectSize, float kind) {
    bool sprite = kind > 1.5f;
    Begin(sprite ? kSprite : kFlat, sprite ? texture_ : 0);
    runs.back().count += 3;
    for (glm::vec2 p : {a, b, c}) {
        glm::vec2 f = (p - rectMin) / rectSize;
        vertices.push_back({Apply(m, p), {f.x, 1.0f - f.y}, color, {0, 0}, {1, 1, 0, kind}});
    }
}

// Three shapes come out of here: a fan for radial fills, a ring for a simple image with a clear
// radius, and one quad for everything else. A sprite that cannot be loaded is drawn as plain
// colour.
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
        // A square sprite in a rectangle of 200 by 100 becomes 100 by 100, and the centring below
        // moves it 50 to the right.
        glm::vec2 fit = r.size.x / r.size.y > aspect ? glm::vec2(r.size.y * aspect, r.size.y) : glm::vec2(r.size.x, r.size.x / aspect);
        r.min += (r.size - fit) * 0.5f;
        r.size = fit;
    }
    float kind = sprite ? 2.0f : 0.0f;
    if (sprite) UseTexture(sprite->id);
    glm::vec2 lo = r.min, hi = r.max(), centre = r.center(), half = r.size * 0.5f;
    // Held to half the shorter side: a panel 20 units high gets corners of 10 instead of 14.
    float radius = image.type == ui::ImageType::Sliced ? std::min(Theme::kPanelRadius, std::min(half.x, half.y)) : 0.0f;
    glm::vec4 shape(half, radius, kind);

    if (image.type == ui::ImageType::Filled) {
        float amount = image.fillAmount();
        if (amount <= 0.0f) return;
        if (image.fillMethod == ui::FillMethod::Horizontal) {
            // Origin 1 fills from the far side: a quarter of a width of 200 keeps the last 50
            // units. Other origins fill from the left, or from the bottom when vertical.
            if (image.fillOrigin == 1) lo.x = hi.x - r.size.x * amount;
            else hi.x = lo.x + r.size.x * amount;
        } else if (image.fillMethod == ui::FillMethod::Vertical) {
            if (image.fillOrigin == 1) lo.y = hi.y - r.size.y * amount;
            else hi.y = lo.y + r.size.y * amount;
        } else {
            // A fan from the centre to the rectangle's edge, starting at the origin side.
            float start = (-90.0f + 90.0f * static_cast<float>(image.fillOrigin % 4)) * kPi / 180.0f;
            // Angles grow anticlockwise, so a clockwise fill sweeps backwards: a quarter from
            // origin 2, the top at 90 degrees, ends at 0 degrees on the right.
            float sweep = amount * 2.0f * kPi * (image.fillClockwise ? -1.0f : 1.0f);
            // A full turn takes 96 triangles and a quarter 24; small amounts still get 4.
            int segments = std::max(4, static_cast<int>(std::ceil(96.0f * amount)));
            auto edge = [&](float angle) {
                glm::vec2 d(std::cos(angle), std::sin(angle));
                // The ray ends at the side it meets first. With half sizes 100 and 50, at 45
                // degrees the distances are 141 and 70.7, so it stops at (50, 50) from the centre.
                // A direction along one axis never meets the sides parallel to it, hence the huge
                // value in place of a division by nearly 0.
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
    if (image.type == ui::ImageType::Simple && image.clearRadius > 0.0f) {
        // A ring: from the clear disc's edge out to the rectangle's. The polygon's corners lie on the circle, so
        // its chords stay inside the clear part and no pixel of the rim is missed.
        constexpr int kSegments = 64;
        // clearRadius is a share of the shorter half side: 0.5 in a rectangle of 200 by 100 clears
        // a disc of radius 25.
        const float inner = image.clearRadius * std::min(half.x, half.y);
        auto at = [](int i) {
            float angle = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(kSegments);
            return glm::vec2(std::cos(angle), std::sin(angle));
        };
        auto edge = [&](glm::vec2 d) {
            float t = std::min(std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e9f, std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e9f);
            return centre + d * t;
        };
        for (int i = 0; i < kSegments; ++i) {
            glm::vec2 d0 = at(i), d1 = at(i + 1);
            glm::vec2 a = centre + d0 * inner, b = centre + d1 * inner, c = edge(d1), e = edge(d0);
            Triangle(m, a, e, c, color, r.min, r.size, kind);
            Triangle(m, a, c, b, color, r.min, r.size, kind);
            // Where the ray crosses a corner of the rectangle between the two, the corner is filled too.
            for (glm::vec2 corner : {lo, hi, glm::vec2(lo.x, hi.y), glm::vec2(hi.x, lo.y)}) {
                glm::vec2 k = corner - centre;
                // Two cross products, both positive when the corner lies strictly between the two
                // rays. A corner on a ray gives 0 and needs no triangle, as the edge point is
                // already there.
                float s0 = d0.x * k.y - d0.y * k.x, s1 = k.x * d1.y - k.y * d1.x;
                if (s0 > 0.0f && s1 > 0.0f) Triangle(m, e, corner, c, color, r.min, r.size, kind);
            }
        }
        ++quads;
        return;
    }
    // Texture rows run top first, so v grows downwards; a fill shows the part of the sprite it covers.
    glm::vec2 uvLo((lo.x - r.min.x) / r.size.x, 1.0f - (lo.y - r.min.y) / r.size.y);
    // A quarter filled from the left ends at u = 0.25, so the sprite is cut off there and not
    // squeezed.
    glm::vec2 uvHi((hi.x - r.min.x) / r.size.x, 1.0f - (hi.y - r.min.y) / r.size.y);
    Quad(m, lo, hi, uvLo, uvHi, color, shape, centre);
}

void UiPass::DrawText(const ui::Text& text, float alpha, bool caret) {
    // An empty text still goes on when it has the caret, so an empty field shows where typing
    // starts.
    if (text.text.empty() && !caret) return;
    auto* rt = text.gameObject().GetComponent<ui::RectTransform>();
    if (!rt) return;
    glm::vec4 color = text.color;
    color.a *= alpha;
    if (color.a <= 0.0f) return;
    TextStyle style{text.fontSize, text.bold, text.alignment, text.wrap, text.lineSpacing, text.bestFit, text.minSize, text.maxSize};
    DrawLabel({&text, 0}, rt->LocalToScreen(), rt->LocalRect(), rt->CanvasScale(), text.text, style, color, caret);
}

// Lays out a string or returns the layout kept for this owner. Colour is no part of the
// comparison, so a fading text is not laid out again. The reference points into the cache and is
// meant to be used at once.
const UiPass::LaidText& UiPass::Layout(LayoutOwner owner, const std::string& str, const TextStyle& style, glm::vec2 box,
                                       float s) {
    CachedLayout& entry = layoutCache[owner];
    bool same = entry.frame != 0 && entry.text == str && entry.style == style && entry.box == box && entry.scale == s;
    // Marked even when the layout is reused, or Prepare would sweep it away at the end of the
    // frame.
    entry.frame = frame;
    if (same) return entry.laid;
    entry.text = str, entry.style = style, entry.box = box, entry.scale = s;
    ++layouts;
    float spacing = style.lineSpacing > 0 ? style.lineSpacing : 1.0f;
    auto layout = [&](int size) {
        LaidText l;
        // Size 20 at scale 1.26 wants 25.2 pixels and asks for an atlas of 25; if that is what
        // comes back, k = 1.008 makes up the difference. This way a smoothly changing scale does
        // not need an atlas for each fraction.
        float px = std::max(1.0f, static_cast<float>(size) * s);
        l.atlas = fonts.Get(style.bold, static_cast<int>(std::lround(px)));
        if (!l.atlas) return l;
        l.k = px / l.atlas->pixelSize();
        // The atlas works in its own pixels, so the box width is divided by k on the way in and
        // the height multiplied by k on the way out.
        l.glyphs = l.atlas->Layout(str, box.x / l.k, style.wrap, HorizontalAnchor(style.alignment), spacing, l.height, &l.end);
        l.height *= l.k;
        return l;
    };
    auto fits = [&](const LaidText& l) {
        if (l.height > box.y + 0.5f) return false;
        for (const auto& g : l.glyphs)
            if (g.max.x * l.k > box.x + 2.0f || g.min.x * l.k < -2.0f) return false;  // side bearings may overhang a little
        return true;
    };
    if (style.bestFit) {
        // Takes the two limits in either order and never goes below size 1.
        int lo = std::max(1, std::min(style.minSize, style.maxSize)), hi = std::max(style.minSize, style.maxSize);
        // Tries the largest size first and stops at the first that fits; if none does, the
        // smallest stays, though it overflows. Sizes 10 to 40 can take 31 layouts, which the cache
        // saves while nothing changes.
        for (int size = hi; size >= lo; --size) {
            entry.laid = layout(size);
            if (!entry.laid.atlas || fits(entry.laid)) break;
        }
    } else {
        entry.laid = layout(std::max(1, style.fontSize));
    }
    return entry.laid;
}

// Layout works in screen pixels, while the quads are placed in the units of `r`, so lengths are
// divided by s here and m scales them up again. A scale of 0 or less draws nothing.
void UiPass::DrawLabel(LayoutOwner owner, const glm::mat3& m, ui::Rect r, float s, const std::string& str,
                       const TextStyle& style, glm::vec4 color, bool caret) {
    if (s <= 0.0f) return;
    const LaidText& laid = Layout(owner, str, style, r.size * s, s);  // laid out in screen pixels
    if (!laid.atlas) return;
    UseTexture(laid.atlas->texture());
    // With a height of 40 and a text 24 high, middle alignment puts the top 8 units below the
    // rectangle's.
    float top = r.max().y - (r.size.y - laid.height / s) * VerticalAnchor(style.alignment);
    float k = laid.k / s;
    for (const auto& g : laid.glyphs) {
        // Glyph y runs down from the top of the text and the rectangle's y runs up, so g.max.y
        // gives the lower edge and the v coordinates are swapped to match.
        glm::vec2 a(r.min.x + g.min.x * k, top - g.max.y * k);
        glm::vec2 b(r.min.x + g.max.x * k, top - g.min.y * k);
        Quad(m, a, b, {g.uvMin.x, g.uvMax.y}, {g.uvMax.x, g.uvMin.y}, color, {0, 0, 0, 1}, {0, 0});
    }
    // The caret: on for 0.53 s, off for 0.53 s, on real time so a paused game still shows where typing goes.
    if (caret && std::fmod(Time::RealTime(), 1.06f) < 0.53f) {
        // Stands where the text ends, from the font's descent to its ascent on the last line. The
        // width is 2 screen pixels, but at least 1 unit: at scale 0.5 it is 4 units, at scale 4 it
        // is 1 unit.
        glm::vec2 a(r.min.x + laid.end.x * k, top - (laid.end.y - laid.atlas->descent) * k);
        glm::vec2 b(a.x + std::max(1.0f, 2.0f / s), top - (laid.end.y - laid.atlas->ascent) * k);
        Quad(m, a, b, {0, 0}, {0, 0}, color, {1, 1, 0, 0}, {0, 0});
    }
}

// The radius is held to half the shorter side, so a large one gives a pill or a circle. With
// radius 0 Quad takes the flat program, which works out no corners.
void UiPass::RoundedRect(const glm::mat3& m, glm::vec2 lo, glm::vec2 hi, float radius, glm::vec4 color) {
    if (color.a <= 0.0f || hi.x <= lo.x || hi.y <= lo.y) return;
    glm::vec2 half = (hi - lo) * 0.5f;
    radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    Quad(m, lo, hi, {0, 0}, {0, 0}, color, {half, radius, 0.0f}, lo + half);
}

namespace {
// A missing object or a disabled image counts as no image, so the theme's look steps in.
bool HasImage(const GameObject* o) {
    auto* image = o ? o->GetComponent<ui::Image>() : nullptr;
    return image && image->enabled();
}
glm::vec4 Faded(glm::vec4 c, float alpha, glm::vec4 tint) {
    c *= tint;
    c.a *= alpha;
    return c;
}
}  // namespace

// All parts are worked out along one axis and across the other, so the four directions share the
// same code.
void UiPass::DrawSlider(const ui::Slider& slider, float alpha) {
    // Each part the scene gives an image of its own is drawn by that image; the others get the theme's look.
    const ui::RectTransform* fill = slider.fillRect.Get();
    const ui::RectTransform* handle = slider.handleRect.Get();
    bool track = !HasImage(&slider.gameObject()), ownFill = !fill || !HasImage(&fill->gameObject());
    bool ownHandle = !handle || !HasImage(&handle->gameObject());
    if (!track && !ownFill && !ownHandle) return;
    auto* rt = slider.gameObject().GetComponent<ui::RectTransform>();
    if (!rt) return;
    ui::Rect r = rt->LocalRect();
    if (r.size.x <= 0 || r.size.y <= 0) return;
    glm::mat3 m = rt->LocalToScreen();
    glm::vec4 tint = slider.CurrentTint();
    bool vertical = slider.direction == ui::SliderDirection::BottomToTop || slider.direction == ui::SliderDirection::TopToBottom;
    bool reversed = slider.direction == ui::SliderDirection::RightToLeft || slider.direction == ui::SliderDirection::TopToBottom;
    int along = vertical ? 1 : 0, across = 1 - along;
    float thickness = std::min(r.size[across], 28.0f);
    float knob = thickness * 0.5f;  // the handle's radius; the track keeps it inside the rectangle
    float mid = r.min[across] + r.size[across] * 0.5f;
    // The handle's middle travels between points one knob inside each end: in 200 by 20 units the
    // knob is 10 and the way runs from 10 to 190, so a value of 0.5 stands at 100. Swapping the
    // ends turns the direction round.
    float start = r.min[along] + knob, stop = r.max()[along] - knob;
    if (reversed) std::swap(start, stop);
    float at = start + (stop - start) * slider.normalizedValue();
    // `half` is both half the thickness and the radius of the ends, so a bar from a point to
    // itself is a circle; the handle is drawn that way.
    auto bar = [&](float from, float to, float half, glm::vec4 color) {
        glm::vec2 lo, hi;
        lo[along] = std::min(from, to) - half, hi[along] = std::max(from, to) + half;
        lo[across] = mid - half, hi[across] = mid + half;
        RoundedRect(m, lo, hi, half, Faded(color, alpha, tint));
    };
    float trackHalf = std::max(2.0f, thickness * 0.18f);
    if (track) bar(start, stop, trackHalf, Theme::kTrackColor);
    // Skipped at 0, where the rounded ends alone would still leave a dot.
    if (ownFill && slider.normalizedValue() > 0.0f) bar(start, at, trackHalf, Theme::kAccentColor);
    if (ownHandle) {
        bar(at, at, knob, glm::vec4(0, 0, 0, 0.25f));  // a soft rim so the handle reads on any background
        bar(at, at, knob - 1.5f, Theme::kHandleColor);
    }
}

// Draws the box when the toggle has no image and the tick when it names no graphic, each on its
// own.
void UiPass::DrawToggle(const ui::Toggle& toggle, float alpha) {
    bool box = !HasImage(&toggle.gameObject()), check = !toggle.graphic.Get();
    if (!box && !check) return;
    auto* rt = toggle.gameObject().GetComponent<ui::RectTransform>();
    if (!rt) return;
    ui::Rect r = rt->LocalRect();
    if (r.size.x <= 0 || r.size.y <= 0) return;
    glm::mat3 m = rt->LocalToScreen();
    glm::vec4 tint = toggle.CurrentTint();
    // A square box at the left of the rectangle, leaving the rest to the toggle's label.
    float side = std::min({r.size.y, r.size.x, 36.0f});
    glm::vec2 lo(r.min.x, r.min.y + (r.size.y - side) * 0.5f), hi = lo + glm::vec2(side);
    if (box) {
        RoundedRect(m, lo, hi, side * 0.22f, Faded(toggle.isOn() && check ? Theme::kAccentColor : Theme::kTrackColor, alpha, tint));
        // A smaller dark shape over the first leaves a 2-unit frame. When the theme's own tick is
        // shown the box stays filled with the accent colour instead.
        if (!toggle.isOn() || !check)
            RoundedRect(m, lo + 2.0f, hi - 2.0f, side * 0.22f - 2.0f, Faded(Theme::kListColor, alpha, tint));
    }
    if (check && toggle.isOn()) {
        // Two rounded strokes: short down-right, long up-right.
        glm::vec4 color = Faded(box ? Theme::kListColor : Theme::kAccentColor, alpha, tint);
        float w = std::max(2.0f, side * 0.12f);
        auto stroke = [&](glm::vec2 a, glm::vec2 b) {
            glm::vec2 d = b - a;
            float len = glm::length(d);
            if (len <= 0) return;
            glm::vec2 u = d / len, n(-u.y, u.x), c = (a + b) * 0.5f;
            // Drawn in a frame along the stroke, so the rounded-rectangle shape runs with it.
            glm::mat3 frame(glm::vec3(u, 0), glm::vec3(n, 0), glm::vec3(c, 1));
            // The bar runs half a width past both points, so the round ends of the two strokes
            // overlap at the corner of the tick.
            RoundedRect(m * frame, {-len * 0.5f - w * 0.5f, -w * 0.5f}, {len * 0.5f + w * 0.5f, w * 0.5f}, w * 0.5f, color);
        };
        // Shares of the box from its lower left corner: with a side of 20 the tick goes from (5.2,
        // 10.4) down to (8.6, 6.6) and up to (15.2, 14).
        glm::vec2 p0 = lo + side * glm::vec2(0.26f, 0.52f), p1 = lo + side * glm::vec2(0.43f, 0.33f),
                  p2 = lo + side * glm::vec2(0.76f, 0.7f);
        stroke(p0, p1);
        stroke(p1, p2);
    }
}

void UiPass::DrawDropdownArrow(const ui::Dropdown& dropdown, float alpha) {
    auto* rt = dropdown.gameObject().GetComponent<ui::RectTransform>();
    if (!rt) return;
    ui::Rect r = rt->LocalRect();
    // A dropdown narrower than 40 units is left without an arrow.
    if (r.size.x < 40 || r.size.y <= 0) return;
    glm::mat3 m = rt->LocalToScreen();
    float size = std::min(r.size.y * 0.22f, 10.0f);
    glm::vec2 c(r.max().x - 12.0f - size, r.center().y);
    // A chevron that points down while closed and up while the list is open.
    float dir = dropdown.IsExpanded() ? -1.0f : 1.0f;
    glm::vec4 color = Faded(Theme::kTextColor, alpha, dropdown.CurrentTint());
    color.a *= 0.8f;
    // With dir at 1 the flat side lies half a size above c and the tip 0.6 below it; -1 mirrors
    // both.
    Triangle(m, c + glm::vec2(-size, dir * size * 0.5f), c + glm::vec2(size, dir * size * 0.5f),
             c + glm::vec2(0, -dir * size * 0.6f), color, r.min, r.size, 0.0f);
}

// Draws the list straight in screen pixels with an identity matrix, in the rows given by
// OptionScreenRect.
void UiPass::DrawOptionList(const ui::Dropdown& dropdown, float alpha) {
    int n = static_cast<int>(dropdown.options.size());
    auto* rt = dropdown.gameObject().GetComponent<ui::RectTransform>();
    if (n == 0 || !rt) return;
    // Rows are in screen pixels; text keeps the caption's look at the canvas's scale.
    glm::mat3 screen(1.0f);
    float s = rt->CanvasScale();
    const ui::Text* caption = dropdown.captionText.Get();
    TextStyle style;
    // The canvas scale is worked into the font size here, which is why DrawLabel gets a scale of 1
    // below; passing s there as well would scale the text twice.
    style.fontSize = std::max(1, static_cast<int>(std::lround((caption ? caption->fontSize : Theme::kListFontSize) * s)));
    style.bold = caption && caption->bold;
    style.alignment = ui::TextAnchor::MiddleLeft;
    style.wrap = false;
    style.bestFit = true;  // a long option shrinks rather than running out of its row
    style.maxSize = style.fontSize;
    style.minSize = std::max(1, style.fontSize / 2);
    glm::vec4 textColor = caption ? caption->color : Theme::kTextColor;
    textColor.a *= alpha;

    // Taking the extremes of the first and last rows gives the whole list whether the rows run
    // down or up.
    ui::Rect first = dropdown.OptionScreenRect(0), last = dropdown.OptionScreenRect(n - 1);
    glm::vec2 lo = glm::min(first.min, last.min), hi = glm::max(first.max(), last.max());
    float radius = Theme::kButtonRadius * s;
    // At scale 1 the shadow is shifted 3 pixels to the right, ends 3 below the list's top and
    // reaches 7 below its bottom.
    RoundedRect(screen, lo - glm::vec2(0, 4 * s) + glm::vec2(3 * s, -3 * s), hi + glm::vec2(3 * s, 0) - glm::vec2(0, 3 * s),
                radius, glm::vec4(0, 0, 0, 0.3f * alpha));  // shadow
    RoundedRect(screen, lo, hi, radius, glm::vec4(glm::vec3(Theme::kListColor), Theme::kListColor.a * alpha));
    float pad = 12.0f * s;
    for (int i = 0; i < n; ++i) {
        ui::Rect row = dropdown.OptionScreenRect(i);
        // A value outside the options matches no row, and the list then shows none as chosen.
        bool chosen = i == dropdown.value();
        if (chosen) {
            glm::vec2 inset(3 * s);
            RoundedRect(screen, row.min + inset, row.max() - inset, radius - 3 * s,
                        glm::vec4(glm::vec3(Theme::kListSelectedColor), alpha));
            float bar = 4 * s;  // the accent mark at the row's start
            RoundedRect(screen, {row.min.x + inset.x + 4 * s, row.min.y + row.size.y * 0.25f},
                        {row.min.x + inset.x + 4 * s + bar, row.max().y - row.size.y * 0.25f}, bar * 0.5f,
                        glm::vec4(glm::vec3(Theme::kAccentColor), alpha));
        } else if (i > 0) {
            RoundedRect(screen, {row.min.x + pad, row.max().y - std::max(1.0f, s)}, {row.max().x - pad, row.max().y}, 0,
                        glm::vec4(1, 1, 1, 0.06f * alpha));  // a hairline between rows
        }
        // The text starts 18 pixels in at scale 1, clear of the accent mark, and stops 12 short of
        // the right edge.
        ui::Rect label{{row.min.x + pad + 6 * s, row.min.y}, {row.size.x - 2 * pad - 6 * s, row.size.y}};
        glm::vec4 c = chosen ? glm::vec4(glm::vec3(Theme::kAccentColor) * 0.35f + glm::vec3(textColor) * 0.65f, textColor.a) : textColor;
        // The row number is part of the owner, so each option keeps a layout of its own in the
        // cache.
        DrawLabel({&dropdown, i}, screen, label, 1.0f, dropdown.options[i], style, c, false);
    }
}

}  // namespace engine::render

// The UI pass on a real GLES context: fills cover the part they should, panels have round corners, text of
// both scripts is drawn, and broken UTF-8 never reads past the end.
#include <gtest/gtest.h>

#include "GlContext.h"
#include <filesystem>
#include <functional>
#include <unistd.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiPass.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiTypes.h"

namespace {

using render_testing::Picture;

// Draws widgets through a real renderer into a 1280 x 720 offscreen picture and judges them by the
// pixels read back. The fixture puts widgets under one canvas, a test sets their fields, and Draw
// turns the current state into a picture whose coordinates run from the bottom-left, as the
// widgets' do, so probe points follow from a widget's centre and size. Where pixels cannot tell,
// as with cached layouts and the kept layer, the tests read the UI pass's counters between frames.
// The order of draws matters there, because each frame leaves state for the next.
class UiPassTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT in SetUp keeps the test body from running, so without a context no test
        // goes on to draw.
        ASSERT_TRUE(offscreen.opened) << "no GLES 3.0 context on SDL's offscreen driver";
        engine::ui::RegisterUiTypes();
        engine::Resources::SetAssetsRoot(std::filesystem::path(LONGSHOT_SOURCE_DIR) / "assets");  // the fonts
        engine::Input::SetScreenSize({1280, 720});
        canvas = engine::GameObject::Create("Canvas");
        // One canvas unit is one screen pixel in this mode, which lets the tests use the same
        // numbers for widgets and for probes.
        canvas->AddComponent<engine::ui::Canvas>()->scaleMode = engine::ui::CanvasScaleMode::ConstantPixelSize;
    }
    // Input is static and outlives the fixture: a touch pushed by one test must not reach the
    // next.
    void TearDown() override { engine::Input::Reset(); }

    /// A widget with its centre at `center` pixels from the bottom-left.
    engine::GameObject* Widget(const char* name, glm::vec2 center, glm::vec2 size) {
        auto* o = engine::GameObject::Create(name, canvas);
        auto* rt = o->AddComponent<engine::ui::RectTransform>();
        // With both anchors on the parent's bottom-left corner, the position counts from that
        // corner and sizeDelta is the whole size, as the anchors span nothing themselves.
        rt->anchorMin = rt->anchorMax = glm::vec2(0.0f);
        rt->anchoredPosition = center;
        rt->sizeDelta = size;
        return o;
    }
    engine::ui::Image* WhiteImage(const char* name, glm::vec2 center, glm::vec2 size) {
        auto* image = Widget(name, center, size)->AddComponent<engine::ui::Image>();
        // Opaque white is what White and CountBright look for; a test that needs another colour
        // sets it afterwards.
        image->color = glm::vec4(1.0f);
        return image;
    }
    Picture Draw() {
        // ReadPixels is static and knows no renderer: it returns what was drawn last, so it must
        // directly follow the frame it is meant to read.
        renderer.DrawFrame({1280, 720});
        return Picture{engine::render::Renderer::ReadPixels({1280, 720}), 1280, 720};
    }
    // The box's upper bounds are exclusive, so x to x + 1 and y to y + 1 is exactly one pixel, and
    // the count is 0 or 1.
    static bool White(const Picture& p, int x, int y) { return p.CountBright(x, y, x + 1, y + 1) == 1; }

    // Members are destroyed in reverse order, so the renderer and the world go before the window
    // whose GL context they were used with. Keep the window first.
    render_testing::OffscreenWindow offscreen;
    engine::World world;
    engine::render::Renderer renderer;
    engine::GameObject* canvas = nullptr;
};

TEST_F(UiPassTest, FillsCoverTheirShareFromTheirOrigin) {
    // H covers x 100 to 300. Half of it, filled from the left, ends at x = 200, between the probes
    // at 150 and 250.
    auto* horizontal = WhiteImage("H", {200, 500}, {200, 100});
    horizontal->type = engine::ui::ImageType::Filled;
    horizontal->SetFillAmount(0.5f);
    auto* fromTop = WhiteImage("V", {600, 500}, {100, 200});
    fromTop->type = engine::ui::ImageType::Filled;
    fromTop->fillMethod = engine::ui::FillMethod::Vertical;
    // Origin 1 of a vertical fill is the top. V covers y 400 to 600, so a quarter is y 550 to 600:
    // the probe at 590 is inside and the one at 530 is below it.
    fromTop->fillOrigin = 1;
    fromTop->SetFillAmount(0.25f);
    auto* radial = WhiteImage("R", {1000, 300}, {200, 200});
    radial->type = engine::ui::ImageType::Filled;
    radial->fillMethod = engine::ui::FillMethod::Radial;
    radial->SetFillAmount(0.25f);  // a quarter turn clockwise from the bottom: the lower-left quarter
    Picture p = Draw();

    EXPECT_TRUE(White(p, 150, 500));
    EXPECT_FALSE(White(p, 250, 500));
    EXPECT_TRUE(White(p, 600, 590));
    EXPECT_FALSE(White(p, 600, 530));
    // R is centred on 1000, 300; these four probes lie 50 px from the centre both ways, one in
    // each quarter, and only the lower-left one may be filled.
    EXPECT_TRUE(White(p, 950, 250));
    EXPECT_FALSE(White(p, 1050, 250));
    EXPECT_FALSE(White(p, 950, 350));
    EXPECT_FALSE(White(p, 1050, 350));

    // An empty fill must leave no sliver, so H's whole rectangle is counted instead of a single
    // pixel.
    horizontal->SetFillAmount(0.0f);
    EXPECT_EQ(Draw().CountBright(100, 450, 300, 550), 0);
}

TEST_F(UiPassTest, SlicedPanelsHaveRoundCornersAndHiddenObjectsAreNotDrawn) {
    auto* panel = WhiteImage("Panel", {300, 300}, {200, 100});
    panel->type = engine::ui::ImageType::Sliced;
    auto* hidden = WhiteImage("Hidden", {900, 300}, {100, 100});
    // Its rectangle is x 850 to 950, y 250 to 350, the very box counted below, so a single pixel
    // drawn for it fails the test.
    hidden->gameObject().SetActive(false);
    Picture p = Draw();
    EXPECT_TRUE(White(p, 300, 300));
    // The panel's bottom edge is y = 250, so both of these probes are in its second row of pixels:
    // the middle of that row is filled, while near the left end the rounding removes it.
    EXPECT_TRUE(White(p, 300, 251));   // the straight edge reaches the rectangle
    EXPECT_FALSE(White(p, 201, 251));  // the corner is cut
    EXPECT_EQ(p.CountBright(850, 250, 950, 350), 0);
}

TEST_F(UiPassTest, AnImageClearInItsMiddleIsDrawnAsARingOutToItsCorners) {
    auto* ring = WhiteImage("Ring", {400, 360}, {300, 200});  // half sizes 150 x 100: the clear disc's radius is 50
    // The radius is a share of the shorter half size: 0.5 * 100 = 50 px, not 0.5 * 150 = 75.
    ring->clearRadius = 0.5f;
    Picture p = Draw();
    EXPECT_FALSE(White(p, 400, 360)) << "the clear middle is not drawn";
    EXPECT_FALSE(White(p, 400 + 45, 360)) << "nor anything inside the disc";
    // The first two points lie 5 and 10 px outside the disc; the last four sit a pixel or two
    // inside the corners of the rectangle x 250 to 550, y 260 to 460, where a round outer edge
    // would leave gaps.
    for (glm::ivec2 at : {glm::ivec2(400 + 55, 360), {400, 360 + 60}, {400 - 140, 360}, {251, 261}, {548, 458}, {251, 458}, {548, 261}})
        EXPECT_TRUE(White(p, at.x, at.y)) << "the ring covers the rest out to the corners: " << at.x << "," << at.y;
    EXPECT_FALSE(White(p, 400 + 155, 360)) << "and nothing beyond the rectangle";
}

TEST_F(UiPassTest, LatinAndCyrillicTextIsDrawnInsideItsBox) {
    // Each Cyrillic letter takes two bytes in UTF-8, so the second caption also shows that text is
    // drawn by character and not by byte.
    for (const char* caption : {"Hello", "Привет"}) {
        SCOPED_TRACE(caption);
        auto* o = Widget("Text", {640, 360}, {400, 80});
        auto* text = o->AddComponent<engine::ui::Text>();
        text->text = caption;
        text->fontSize = 48;
        text->color = glm::vec4(1.0f);
        text->alignment = engine::ui::TextAnchor::MiddleCenter;
        Picture p = Draw();
        int inside = p.CountBright(440, 320, 840, 400);
        EXPECT_GT(inside, 500);
        // Bright pixels of the whole picture less those in the box: anything left over is a glyph
        // that strayed outside.
        EXPECT_EQ(p.CountBright(0, 0, 1280, 720) - inside, 0) << "glyphs outside the box";
        // Both captions use the same box. Left active, the first would add its pixels to the
        // second one's count.
        o->SetActive(false);
    }
}

TEST_F(UiPassTest, SpritesAreTintedAndAMissingOneDrawsAsPlainColour) {
    auto saved = engine::Resources::AssetsRoot();
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    auto root = std::filesystem::temp_directory_path() / ("longshot-sprites-" + std::to_string(getpid()));
    std::filesystem::create_directories(root / "UI");
    const unsigned char redBlue[] = {255, 0, 0, 255, 0, 0, 255, 255};  // one row: red, then blue
    // The last argument is the length of a row in bytes: 2 pixels of 4 channels make 8.
    ASSERT_TRUE(stbi_write_png((root / "UI/redblue.png").string().c_str(), 2, 1, 4, redBlue, 8));
    engine::Resources::SetAssetsRoot(root);

    auto* sprite = WhiteImage("Sprite", {300, 300}, {200, 100});
    // Named without its extension here and with it on the tinted image; both names must lead to
    // the same file.
    sprite->sprite = "UI/redblue";
    auto* tinted = WhiteImage("Tinted", {700, 300}, {200, 100});
    tinted->sprite = "UI/redblue.png";
    tinted->color = {0.5f, 0.5f, 0.5f, 1};
    auto* missing = WhiteImage("Missing", {1000, 300}, {100, 100});
    missing->sprite = "UI/nothing";
    engine::LogCapture log;
    // The sprites are looked up during this draw, so the root has to point at the temporary folder
    // until it returns, and the log capture has to start before it.
    Picture p = Draw();
    engine::Resources::SetAssetsRoot(saved);
    std::filesystem::remove_all(root);

    // The two texels are stretched over x 200 to 400. Probing 10 px from either end stays clear of
    // the middle, where filtering may mix red with blue.
    const auto* left = p.At(210, 300);
    const auto* right = p.At(390, 300);
    EXPECT_GT(left[0], 240);
    EXPECT_LT(left[2], 15);
    EXPECT_GT(right[2], 240);
    EXPECT_LT(right[0], 15);
    // The tint multiplies the texel: red 255 * 0.5 is 127.5, hence 128 with a small margin.
    EXPECT_NEAR(p.At(610, 300)[0], 128, 3);
    EXPECT_TRUE(White(p, 1000, 300));
    EXPECT_TRUE(log.Contains("UI/nothing"));
}

TEST_F(UiPassTest, AFocusedInputFieldShowsACaretAfterItsText) {
    engine::ui::EventSystem::Install(world);
    auto* fieldObject = Widget("Field", {640, 360}, {400, 60});
    auto* back = fieldObject->AddComponent<engine::ui::Image>();
    back->color = {0.1f, 0.1f, 0.1f, 1};
    auto* field = fieldObject->AddComponent<engine::ui::InputField>();
    auto* textObject = engine::GameObject::Create("Text", fieldObject);
    auto* rt = textObject->AddComponent<engine::ui::RectTransform>();
    // Anchors on opposite corners with a zero sizeDelta stretch the text over the whole field, so
    // it follows the field's size.
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    auto* text = textObject->AddComponent<engine::ui::Text>();
    text->fontSize = 30;
    text->color = glm::vec4(1.0f);
    text->alignment = engine::ui::TextAnchor::MiddleLeft;
    field->textComponent = text;
    field->SetText("Ab");
    text->text = "Ab";
    world.Step(1.0 / 60.0);
    // The two letters alone give the base count. The background, at 0.1 grey, is too dark to add
    // to it.
    int unfocused = Draw().CountBright(440, 330, 840, 390);

    // A tap on the field's centre, with a world step after each phase so that the press is handled
    // before the release arrives.
    engine::Input::PushTouch(0, engine::TouchPhase::Began, {640, 360});
    world.Step(1.0 / 60.0);
    engine::Input::PushTouch(0, engine::TouchPhase::Ended, {640, 360});
    world.Step(1.0 / 60.0);
    ASSERT_TRUE(field->isFocused());
    int focused = Draw().CountBright(440, 330, 840, 390);
    // The letters are the same in both pictures, so the extra bright pixels have to come from the
    // caret.
    EXPECT_GT(focused, unfocused + 20) << "no caret";
    // Installed through a static call, the event system is taken down by hand so that the next
    // test starts without it.
    engine::ui::EventSystem::Reset();
}

TEST_F(UiPassTest, TheFontHasCyrillicGlyphs) {
    auto atlas = engine::render::FontAtlas::Bake("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 24);
    ASSERT_NE(atlas, nullptr);
    EXPECT_TRUE(atlas->Has(U'Ж'));
    // This letter is U+0451, outside the run U+0410 to U+044F that holds the rest of the Russian
    // alphabet, so a baked range that ends there would miss it.
    EXPECT_TRUE(atlas->Has(U'ё'));
    EXPECT_TRUE(atlas->Has(U'é'));
    EXPECT_FALSE(atlas->Has(U'\x4E2D'));  // not baked: drawn as '?'
}

TEST_F(UiPassTest, LayoutWrapsAtWordsAndAlignsEachLine) {
    auto atlas = engine::render::FontAtlas::Bake("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 20);
    ASSERT_NE(atlas, nullptr);
    float oneLine = 0, wrapped = 0, unwrapped = 0, broken = 0;
    // Each call writes the height of its text to the last argument; this single line is the
    // yardstick for the others.
    atlas->Layout("Sniper", 1000, true, 0, 1, oneLine);
    auto glyphs = atlas->Layout("one two three four", 80, true, 0, 1, wrapped);
    // More than 2.5 line heights means at least three lines.
    EXPECT_GT(wrapped, 2.5f * atlas->lineHeight());  // four words do not fit two to a line of 80 px
    for (const auto& g : glyphs) EXPECT_LE(g.max.x, 80.5f);
    auto runOn = atlas->Layout("one two three four", 80, false, 0, 1, unwrapped);
    // Without wrapping the same words keep the height of one line and run past the 80 px instead.
    EXPECT_FLOAT_EQ(unwrapped, oneLine);
    EXPECT_GT(runOn.back().max.x, 80.0f);
    atlas->Layout("a\nb", 1000, true, 0, 1, broken);
    // A newline breaks the line even where the width leaves plenty of room.
    EXPECT_NEAR(broken, oneLine + atlas->lineHeight(), 0.01f);

    float h = 0;
    auto right = atlas->Layout("ab", 200, true, 1.0f, 1, h);
    auto centred = atlas->Layout("ab", 200, true, 0.5f, 1, h);
    auto left = atlas->Layout("ab", 200, true, 0.0f, 1, h);
    // The last glyph's visible edge may stop a little short of the line's end, so a few pixels are
    // allowed.
    EXPECT_NEAR(right.back().max.x, 200.0f, 3.0f);
    // Right alignment moves the text by all the free width and centring by half of it, so the two
    // shifts must be in the ratio of two to one.
    EXPECT_NEAR(centred.front().min.x - left.front().min.x, (right.front().min.x - left.front().min.x) / 2, 0.01f);
}

/// The theme's accent (fills, checks, the chosen option), give or take rounding.
bool Accent(const Picture& p, int x, int y) {
    const auto* px = p.At(x, y);
    // Each channel may be up to 11 away from 245, 168, 51.
    return std::abs(px[0] - 245) < 12 && std::abs(px[1] - 168) < 12 && std::abs(px[2] - 51) < 12;
}

TEST_F(UiPassTest, SlidersAndTogglesWithoutImagesGetTheThemesParts) {
    auto* plain = Widget("Plain", {400, 500}, {400, 30})->AddComponent<engine::ui::Slider>();
    // The 15 px are half the slider's height, kept free at both ends: 400 - 2 * 15 = 370 px of
    // travel.
    plain->SetValue(0.25f);  // the handle's centre: 15 + 0.25 * 370 px from the left edge
    auto* upwards = Widget("Up", {900, 400}, {30, 300})->AddComponent<engine::ui::Slider>();
    upwards->direction = engine::ui::SliderDirection::BottomToTop;
    upwards->SetValue(1.0f);
    // A slider whose handle the scene draws: no second, default handle over it.
    auto* themed = Widget("Themed", {400, 200}, {400, 30})->AddComponent<engine::ui::Slider>();
    auto* handle = Widget("Handle", {0, 0}, {10, 10});
    // Blue, so that it cannot be taken for the default handle, which shows as bright pixels on the
    // plain slider.
    handle->AddComponent<engine::ui::Image>()->color = {0, 0, 1, 1};
    themed->handleRect = handle->GetComponent<engine::ui::RectTransform>();
    themed->SetValue(0.5f);
    auto* on = Widget("On", {200, 650}, {200, 36})->AddComponent<engine::ui::Toggle>();
    on->SetIsOn(true);
    Widget("Off", {600, 650}, {200, 36})->AddComponent<engine::ui::Toggle>();

    Picture p = Draw();
    // 0.25 * 370 = 92.5 is cut to 92, which puts the handle at x = 307 and the probes at 247 and
    // 367, well clear of it on either side.
    int handleX = 200 + 15 + static_cast<int>(0.25f * 370);
    EXPECT_TRUE(Accent(p, handleX - 60, 500)) << "filled up to the value";
    EXPECT_FALSE(Accent(p, handleX + 60, 500)) << "the track beyond the value is not filled";
    // The box holds 6 x 6 = 36 pixels, nearly all of which must be bright.
    EXPECT_GT(p.CountBright(handleX - 3, 497, handleX + 3, 503), 30) << "the handle at the value";
    EXPECT_TRUE(Accent(p, 900, 350)) << "a full vertical slider is filled along its height";
    // At value 0.5 a default handle would stand at 400, 200, the centre of this box.
    EXPECT_EQ(p.CountBright(390, 190, 410, 210), 0) << "the scene's own handle replaces the default one";
    EXPECT_TRUE(Accent(p, 100 + 4, 650)) << "an on toggle's box is filled";
    EXPECT_FALSE(Accent(p, 500 + 8, 650)) << "an off toggle's box is not";
}

TEST_F(UiPassTest, AnOpenDropdownListsItsOptionsWithTheChosenOneMarked) {
    auto* o = Widget("Choice", {300, 600}, {240, 40});
    o->AddComponent<engine::ui::Image>()->color = {0.2f, 0.2f, 0.25f, 1};
    auto* dropdown = o->AddComponent<engine::ui::Dropdown>();
    dropdown->SetOptions({"One", "Two", "Three"});
    // Values are indices from 0, so this chooses "Two", and the loop below expects the mark at i
    // == 1.
    dropdown->SetValue(1);
    // A later sibling the list must cover.
    WhiteImage("Below", {300, 500}, {240, 100});
    Picture closed = Draw();
    dropdown->Show();
    Picture open = Draw();

    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The rows are found through the dropdown itself, so the test does not depend on where the
        // list opens or how tall its rows are.
        engine::ui::Rect row = dropdown->OptionScreenRect(i);
        int x0 = static_cast<int>(row.min.x), y0 = static_cast<int>(row.min.y);
        int x1 = static_cast<int>(row.max().x), y1 = static_cast<int>(row.max().y);
        // The 20 px cut from each side leave out the mark, which is probed at x0 + 9, so that only
        // the text is counted.
        int text = open.CountBright(x0 + 20, y0 + 4, x1 - 20, y1 - 4, 150);
        EXPECT_GT(text, 20) << "the option's text";
        // Were the white image showing through, nearly the whole box would be bright; letters fill
        // far less than a third of it.
        EXPECT_LT(text, (x1 - x0 - 40) * (y1 - y0 - 8) / 3) << "over the list's dark panel, not the white image";
        EXPECT_EQ(Accent(open, x0 + 9, (y0 + y1) / 2), i == 1) << "only the chosen option is marked";
    }
    // The same pixel, inside the white image's y 450 to 550, is read before opening and after
    // hiding, so a list that stays behind would show.
    EXPECT_TRUE(White(closed, 300, 540));
    dropdown->Hide();
    EXPECT_TRUE(White(Draw(), 300, 540)) << "a closed list draws nothing";
}

TEST_F(UiPassTest, TextIsLaidOutAgainOnlyWhenWhatShapesItChanges) {
    auto* o = Widget("Label", {400, 400}, {300, 60});
    auto* text = o->AddComponent<engine::ui::Text>();
    text->text = "Cached";
    text->fontSize = 24;
    auto* other = Widget("Other", {400, 200}, {300, 60})->AddComponent<engine::ui::Text>();
    // This label stays as it is throughout: a count of 1 after each change below proves that its
    // layout is kept while the other one is redone.
    other->text = "Same every frame";
    Draw();
    // The count covers one frame: two labels are laid out in the first, and none in the second.
    EXPECT_EQ(renderer.Ui().LayoutCount(), 2);
    int quads = renderer.Ui().QuadCount();
    Draw();
    EXPECT_EQ(renderer.Ui().LayoutCount(), 0);
    EXPECT_EQ(renderer.Ui().QuadCount(), quads) << "a cached layout draws the same glyphs";
    const struct { const char* what; std::function<void()> change; } changes[] = {
        {"text", [&] { text->text = "Changed"; }},
        {"size", [&] { text->fontSize = 30; }},
        {"box", [&] { o->GetComponent<engine::ui::RectTransform>()->sizeDelta = {200, 60}; }},
        {"alignment", [&] { text->alignment = engine::ui::TextAnchor::MiddleRight; }},
        {"wrap", [&] { text->wrap = false; }},
        {"font", [&] { text->bold = true; }},
    };
    // The changes add up, each starting from the layout that the one before left cached, so every
    // entry must differ from the state reached so far.
    for (const auto& c : changes) {
        c.change();
        Draw();
        EXPECT_EQ(renderer.Ui().LayoutCount(), 1) << c.what;
    }
    Picture p = Draw();
    EXPECT_GT(p.CountBright(250, 370, 550, 430), 30) << "the last layout is still drawn";
}

TEST_F(UiPassTest, TheStillStartOfTheUiIsDrawnOnceAndShowsTheSamePixelsAsEveryWidgetDrawn) {
    // Behind the panels: an opaque background (the layer is copied over the picture), or a translucent one over
    // the clear colour (it is blended there).
    engine::render::Renderer plain;
    // The reference renderer draws every widget in every frame; its pictures are what the kept
    // layer has to match.
    plain.Ui().KeepStillLayer(false);
    auto* background = WhiteImage("Background", {640, 360}, {1280, 720});
    for (int i = 0; i < 3; ++i) {
        // Panels, and a frame in each: the layer covers the screen more than twice.
        for (glm::vec2 size : {glm::vec2(400, 680), glm::vec2(360, 300)}) {
            // The background covers the screen once, and the panels add 3 * (400 * 680 + 360 *
            // 300) = 1140000 of its 921600 pixels: about 2.2 screens in all.
            auto* panel = WhiteImage("Panel", {320.0f + 320.0f * i, 360}, size);
            panel->type = engine::ui::ImageType::Sliced;
            panel->color = glm::vec4(0.3f, 0.25f, 0.2f, 0.6f);
        }
        auto* caption = Widget("Caption", {320.0f + 320.0f * i, 500}, {260, 60})->AddComponent<engine::ui::Text>();
        caption->text = "Panel " + std::to_string(i);
        caption->fontSize = 30;
    }
    // Created last, the counter is drawn last, so everything before it can stay in the layer while
    // its text changes.
    auto* counter = Widget("Counter", {1100, 680}, {200, 40})->AddComponent<engine::ui::Text>();
    counter->fontSize = 28;
    for (float backgroundAlpha : {1.0f, 0.6f}) {
        SCOPED_TRACE(backgroundAlpha);
        // Both values are set again on each pass, since the end of the previous one left another
        // red and another count behind.
        background->color = glm::vec4(0.1f, 0.2f, 0.3f, backgroundAlpha);
        counter->text = "1000";
        engine::render::UiPass& ui = renderer.Ui();
        auto forced = [&] {
            // Invalidated first, so that a frame in which no widget changed is drawn all the same.
            renderer.Invalidate();
            return Draw();
        };
        auto everyWidget = [&] {  // the same UI drawn by a renderer that keeps nothing
            plain.Invalidate();
            plain.DrawFrame({1280, 720});
            return Picture{engine::render::Renderer::ReadPixels({1280, 720}), 1280, 720};
        };

        const Picture direct = everyWidget();
        forced();
        // The counters run on from pass to pass, so the checks compare against these values. The
        // next frame adds one draw and one show, and the frame after it only a show, which gives
        // draws + 1 and shows + 2.
        const int draws = ui.StillLayerDraws(), shows = ui.StillLayerShows();
        forced();  // the same stream twice: it is still, and kept
        ASSERT_EQ(ui.StillLayerDraws(), draws + 1);
        Picture kept = forced();
        EXPECT_EQ(ui.StillLayerDraws(), draws + 1) << "shown from its texture";
        EXPECT_EQ(ui.StillLayerShows(), shows + 2);
        EXPECT_EQ(renderer.DrawCalls(), 1) << "the whole picture in one piece";
        EXPECT_EQ(kept.CountDiffering(direct, 2), 0);

        // A counter ticking at the end: the layer is drawn once more without it, then the counter over the layer.
        for (const char* value : {"1001", "1002"}) {
            counter->text = value;
            kept = forced();
            // "1001" causes the one redraw without the counter, and "1002" must reuse that layer,
            // so the expected number is the same for both.
            EXPECT_EQ(ui.StillLayerDraws(), draws + 2) << value;
            EXPECT_GT(renderer.DrawCalls(), 1) << value;
            // The kept picture was read back before the reference renderer draws over it, so this
            // order of calls matters.
            EXPECT_EQ(kept.CountDiffering(everyWidget(), 2), 0) << value;
        }
        // Guards the comparison above: a layer that still held the old counter would look like the
        // first picture.
        EXPECT_GT(kept.CountDiffering(direct, 2), 0) << "the new counter shows";

        background->color.r = 0.2f;  // a change at the start: every widget is drawn, then kept anew once still
        kept = forced();
        // The background comes first, so its change leaves no unchanged start to show, and this
        // frame makes no new layer.
        EXPECT_EQ(ui.StillLayerDraws(), draws + 2);
        EXPECT_EQ(kept.CountDiffering(everyWidget(), 2), 0);
        // The stream repeats here, which makes the new layer; the next frame shows it, and that is
        // the picture compared.
        forced();
        kept = forced();
        EXPECT_EQ(ui.StillLayerDraws(), draws + 3);
        EXPECT_EQ(kept.CountDiffering(everyWidget(), 2), 0);
    }
}

TEST_F(UiPassTest, AUiThatCoversLittleOfTheScreenIsNotKeptInATexture) {
    // A hud: a few small widgets about the screen, cheaper to draw than a screen-sized picture of them.
    for (glm::vec2 at : {glm::vec2(80, 80), {1200, 80}, {80, 640}, {1200, 640}}) WhiteImage("Corner", at, {120, 120});
    // Three draws of an unchanged UI, one more than the large UI above needs to be kept. These
    // corners cover 4 * 120 * 120 = 57600 pixels, a sixteenth of the screen.
    Draw();
    renderer.Invalidate();
    Draw();
    renderer.Invalidate();
    Draw();
    EXPECT_EQ(renderer.Ui().StillLayerDraws(), 0);
    EXPECT_EQ(renderer.DrawCalls(), 1) << "one run of flat quads";
}

TEST(Utf8, BrokenSequencesBecomeReplacementCharacters) {
    // A bad byte gives one U+FFFD and decoding goes on with the next, so a readable letter after
    // it survives. The literals are split because a hex escape takes in every hex digit that
    // follows: "\xD0A" would be one escape, not a byte and an A.
    const struct { std::string in; std::u32string out; } cases[] = {
        {"Ab", U"Ab"},
        {"\xD0\x96", U"Ж"},
        {"\xD0", U"\xFFFD"},             // cut short at the end
        {"\xE2\x82", U"\xFFFD\xFFFD"},   // three-byte sequence missing its last byte
        {"\xD0" "A", U"\xFFFD" "A"},     // continuation byte missing
        {"\xFF" "z", U"\xFFFD" "z"},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::render::DecodeUtf8(c.in), c.out) << c.in;
}

}  // namespace

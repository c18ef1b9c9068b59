// The stat display: values and texts of the shown rifle, and the preview bars and texts of one upgrade step.
#include "game/screens/WeaponStatHudController.h"

#include "engine/core/Log.h"
#include "engine/platform/Culture.h"
#include "engine/reflect/FieldCodec.h"
#include "game/data/LanguageManager.h"
#include "game/data/MainScripts.h"
#include "game/data/WeaponsManager.h"

namespace game {

namespace {

// Shows one rifle's stats as sliders and texts, and lays the effect of an upgrade step over them.
// FindWidgets derives the bars and texts from the sliders, so it has to run before they can be
// written. UpdateWeaponData sets ShownWeapon, the state the other methods share; ResetWeaponData
// writes its current stats and clears the preview, and ShowUpgradeInfo starts from that reset
// before adding the step. Widgets that are missing are skipped, so a partly built panel still
// works.
engine::ui::Text* TextAt(engine::GameObject* parent, std::string_view child) {
    engine::GameObject* o = parent ? parent->FindChild(child) : nullptr;
    return o ? o->GetComponent<engine::ui::Text>() : nullptr;
}

void SetText(const engine::Ref<engine::ui::Text>& text, std::string value) {
    if (engine::ui::Text* t = text.Get()) t->text = std::move(value);
}

// Only the width carries the value; a width of 0 is how ResetWeaponData takes a bar away.
void SetBar(const engine::Ref<engine::ui::RectTransform>& bar, float width) {
    if (engine::ui::RectTransform* r = bar.Get()) r->sizeDelta = {width, WeaponStatHudController::kBarHeight};
}

// A missing slider is passed over, as FindWidgets has already warned about it.
void SetValue(const engine::Ref<engine::ui::Slider>& slider, float value) {
    if (engine::ui::Slider* s = slider.Get()) s->SetValue(value);
}

/// The preview of a rising stat: "+N" and its unit when the step adds at least 1.
std::string Gain(std::int32_t delta, const std::string& unit) { return delta >= 1 ? "+" + std::to_string(delta) + unit : ""; }

/// A unit word of the active language ("ft", "s"); the id itself when there is no language manager.
std::string Unit(const char* id) {
    const LanguageManager* words = LanguageManager::Instance;
    return words ? words->GetWord(id) : id;
}

}  // namespace

// Only the sliders are registered as fields; the other widgets of a row are found from the
// slider's place in the scene, so the child names used here are part of the layout's contract.
void WeaponStatHudController::FindWidgets() {
    struct Row {
        engine::Ref<engine::ui::Slider>* slider;
        engine::Ref<engine::ui::RectTransform>* bar;
        engine::Ref<engine::ui::Text>* value;
        engine::Ref<engine::ui::Text>* preview;
    };
    // Each row holds pointers to the member refs, not copies, so the assignments in the loop land
    // in the fields themselves.
    const Row rows[] = {{&DamageSlider, &DamageUpgrade, &DamageText, &DamageUpgradeText},
                        {&RangeSlider, &RangeUpgrade, &RangeText, &RangeUpgradeText},
                        {&StabilitySlider, &StabilityUpgrade, &StabilityText, &StabilityUpgradeText},
                        {&MaxZoomSlider, &MaxZoomUpgrade, &MaxZoomText, &MaxZoomUpgradeText},
                        {&ClipSizeSlider, &ClipSizeUpgrade, &ClipSizeText, &ClipSizeUpgradeText},
                        {&ReloadSlider, &ReloadUpgrade, &ReloadText, &ReloadUpgradeText}};
    for (const Row& row : rows) {
        engine::ui::Slider* slider = row.slider->Get();
        if (!slider) {
            engine::Log::Warning(gameObject().Path() + ": WeaponStatHudController is missing a slider; its row stays blank");
            // The row's other refs stay unset, and SetText and SetBar ignore those; the remaining
            // rows are still filled.
            continue;
        }
        engine::GameObject& object = slider->gameObject();
        // The bar lies inside the slider, while both texts are its siblings and are therefore
        // searched from the parent.
        if (engine::GameObject* bar = object.FindChild("Fill Area/Upgrade")) *row.bar = bar->GetComponent<engine::ui::RectTransform>();
        *row.value = TextAt(object.parent(), "Value");
        *row.preview = TextAt(object.parent(), "UpgradeValue");
    }
}

void WeaponStatHudController::Start() {
    // Has to come first: UpdateWeaponData writes through the refs found here, and would leave the
    // value texts blank without them.
    FindWidgets();
    if (!WeaponMngr) WeaponMngr = FindManager<WeaponsManager>();
    WeaponsManager* manager = WeaponMngr.Get();
    if (manager && manager->SelectedWeapon) UpdateWeaponData(manager->SelectedWeapon->Name);
}

void WeaponStatHudController::UpdateWeaponData(std::string name) {
    // Repeated from Start because the method can be called by name before Start has run.
    if (!WeaponMngr) WeaponMngr = FindManager<WeaponsManager>();
    WeaponsManager* manager = WeaponMngr.Get();
    WeaponPtr weapon = manager ? manager->GetWeaponWithName(name) : nullptr;
    // An unknown name changes nothing: ShownWeapon and the stats on screen keep matching each
    // other.
    if (!weapon) {
        engine::Log::Warning("WeaponStatHudController: no rifle named \"" + name + "\"; the stats stay as they were");
        return;
    }
    // Kept so that later resets and previews need no name.
    ShownWeapon = weapon;
    SetText(Name, ShownWeapon->Name);
    ResetWeaponData();
}

// Reads the stats anew on each call, so the upgrade panel uses it both to drop a preview and to
// show the values after a purchase.
void WeaponStatHudController::ResetWeaponData() {
    if (!ShownWeapon) return;
    const Weapon& w = *ShownWeapon;
    // The reload time is the one stat with a fraction, so it is the one written in the device's
    // number format; the others are whole numbers.
    const engine::Culture& culture = engine::Culture::Device();
    SetValue(DamageSlider, static_cast<float>(w.Damage()));
    SetValue(RangeSlider, static_cast<float>(w.Range()));
    SetValue(StabilitySlider, static_cast<float>(w.Stability()));
    SetValue(MaxZoomSlider, static_cast<float>(w.MaxZoom()));
    SetValue(ClipSizeSlider, static_cast<float>(w.ClipSize()));
    // Also undoes a preview: ShowUpgradeInfo moves this slider to the shorter time, unlike the
    // other five.
    SetValue(ReloadSlider, w.ReloadTime());
    SetText(DamageText, std::to_string(w.Damage()));
    SetText(RangeText, std::to_string(w.Range()) + Unit("UnitFeet"));
    SetText(StabilityText, std::to_string(w.Stability()) + "%");
    SetText(MaxZoomText, std::to_string(w.MaxZoom()) + "x");
    SetText(ClipSizeText, std::to_string(w.ClipSize()));
    SetText(ReloadText, culture.FormatNumber(w.ReloadTime()) + Unit("UnitSeconds"));
    // Texts and bars are cleared together, so nothing remains of a step previewed earlier.
    for (auto* t : {&DamageUpgradeText, &RangeUpgradeText, &StabilityUpgradeText, &MaxZoomUpgradeText, &ClipSizeUpgradeText,
                    &ReloadUpgradeText})
        SetText(*t, "");
    for (auto* b : {&DamageUpgrade, &RangeUpgrade, &StabilityUpgrade, &MaxZoomUpgrade, &ClipSizeUpgrade, &ReloadUpgrade})
        SetBar(*b, 0.0f);
}

void WeaponStatHudController::ShowUpgradeInfo(const WeaponUpgrade& upgrade) {
    // Must come before the bars are set: it removes the previous preview and puts the reload
    // slider back to the present time, which CalculateUpgradeSize reads as the old value.
    ResetWeaponData();
    if (!ShownWeapon) return;
    const Weapon& w = *ShownWeapon;
    // Turns a stat into a bar width as its share of the slider's maximum; a missing slider or a
    // maximum of 0 gives 0 instead of a division by zero.
    auto width = [](const engine::Ref<engine::ui::Slider>& slider, float value) {
        engine::ui::Slider* s = slider.Get();
        return s && s->maxValue != 0.0f ? value / s->maxValue * kBarLength : 0.0f;
    };
    // The bar gets the total after the step, not the gain: damage 40 with a step of 10 on a
    // maximum of 100 is 50 / 100, half of kBarLength. The gain alone goes into the text.
    SetBar(DamageUpgrade, width(DamageSlider, static_cast<float>(w.Damage() + upgrade.Damage)));
    SetBar(RangeUpgrade, width(RangeSlider, static_cast<float>(w.Range() + upgrade.Range)));
    SetBar(StabilityUpgrade, width(StabilitySlider, static_cast<float>(w.Stability() + upgrade.Stability)));
    SetBar(MaxZoomUpgrade, width(MaxZoomSlider, static_cast<float>(w.MaxZoom() + upgrade.MaxZoom)));
    SetBar(ClipSizeUpgrade, width(ClipSizeSlider, static_cast<float>(w.ClipSize() + upgrade.ClipSize)));
    // Reload works the other way round: the slider itself drops to the new time and the bar keeps
    // the length of the old one, so the difference between them is the cut.
    if (engine::ui::Slider* reload = ReloadSlider.Get())
        SetBar(ReloadUpgrade, CalculateUpgradeSize(*reload, w.ReloadTime() + upgrade.ReloadTime, false));

    // A step that leaves a stat unchanged gives an empty text here, so only the stats it raises
    // are marked; a damage step of 5 reads "+5".
    SetText(DamageUpgradeText, Gain(upgrade.Damage, ""));
    SetText(RangeUpgradeText, Gain(upgrade.Range, Unit("UnitFeet")));
    SetText(StabilityUpgradeText, Gain(upgrade.Stability, "%"));
    SetText(MaxZoomUpgradeText, Gain(upgrade.MaxZoom, "x"));
    SetText(ClipSizeUpgradeText, Gain(upgrade.ClipSize, ""));
    // The reload time falls: the text shows the size of the cut with one minus sign of its own.
    SetText(ReloadUpgradeText,
            upgrade.ReloadTime < 0.0f ? "-" + engine::Culture::Device().FormatNumber(-upgrade.ReloadTime) + Unit("UnitSeconds") : "");
}

// Returns a bar width, but with `isPositive` false it also moves the slider to `newValue`. With a
// maximum of 4, a present value of 3 and a new one of 2.5, the slider goes to 2.5 and the result
// is 3 / 4 of kBarLength.
float WeaponStatHudController::CalculateUpgradeSize(engine::ui::Slider& slider, float newValue, bool isPositive) {
    // Leaves before the slider is touched, so with a maximum of 0 it keeps its value.
    if (slider.maxValue == 0.0f) return 0.0f;
    if (isPositive) return newValue / slider.maxValue * kBarLength;
    // Read before SetValue overwrites it; swapped, the bar would have the new length and show no
    // cut.
    float current = slider.value();
    slider.SetValue(newValue);
    return current / slider.maxValue * kBarLength;
}

// The bars and the value texts are left out because FindWidgets fills them. ShowUpgradeInfo is not
// callable by name; the upgrade panel calls it directly with the step's record.
void WeaponStatHudController::Register(engine::TypeBuilder<WeaponStatHudController>& t) {
    t.Field("DamageSlider", &WeaponStatHudController::DamageSlider);
    t.Field("RangeSlider", &WeaponStatHudController::RangeSlider);
    t.Field("StabilitySlider", &WeaponStatHudController::StabilitySlider);
    t.Field("MaxZoomSlider", &WeaponStatHudController::MaxZoomSlider);
    t.Field("ClipSizeSlider", &WeaponStatHudController::ClipSizeSlider);
    t.Field("ReloadSlider", &WeaponStatHudController::ReloadSlider);
    t.Field("Name", &WeaponStatHudController::Name);
    t.Method("UpdateWeaponData", &WeaponStatHudController::UpdateWeaponData);
    t.Method("ResetWeaponData", &WeaponStatHudController::ResetWeaponData);
}

}  // namespace game

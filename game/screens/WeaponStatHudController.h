// The weapon screen's six stat bars and texts, and the preview of an upgrade step over them.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/data/Records.h"

namespace game {

class WeaponsManager;

class WeaponStatHudController : public engine::Component {
public:
    /// Full length of a preview bar, in units of the slider's fill area.
    static constexpr float kBarLength = 190.0f;
    static constexpr float kBarHeight = 6.0f;

    // Set in the scene; each slider's maxValue is its bar's full scale.
    engine::Ref<engine::ui::Slider> DamageSlider, RangeSlider, StabilitySlider, MaxZoomSlider, ClipSizeSlider, ReloadSlider;
    engine::Ref<engine::ui::Text> Name;

    // Found by name before the first frame: "Fill Area/Upgrade" under each slider, and "Value" and "UpgradeValue"
    // beside it.
    engine::Ref<engine::ui::RectTransform> DamageUpgrade, RangeUpgrade, StabilityUpgrade, MaxZoomUpgrade, ClipSizeUpgrade,
        ReloadUpgrade;
    engine::Ref<engine::ui::Text> DamageText, RangeText, StabilityText, MaxZoomText, ClipSizeText, ReloadText;
    engine::Ref<engine::ui::Text> DamageUpgradeText, RangeUpgradeText, StabilityUpgradeText, MaxZoomUpgradeText,
        ClipSizeUpgradeText, ReloadUpgradeText;

    engine::Ref<WeaponsManager> WeaponMngr;
    WeaponPtr ShownWeapon;

    void UpdateWeaponData(std::string name);
    void ResetWeaponData();
    void ShowUpgradeInfo(const WeaponUpgrade& upgrade);
    /// The preview bar's width for `newValue`; a falling stat (not `isPositive`) moves the slider to the new
    /// value and keeps the bar at the current one.
    float CalculateUpgradeSize(engine::ui::Slider& slider, float newValue, bool isPositive);

    void Start() override;

    static void Register(engine::TypeBuilder<WeaponStatHudController>& t);

private:
    void FindWidgets();
};

}  // namespace game

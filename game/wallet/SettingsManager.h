// The blood setting, read once at creation and reachable from anywhere through a static flag.
#pragma once
#include "engine/core/Component.h"

namespace game {

class SettingsManager : public engine::Component {
public:
    static inline bool IS_BLOOD_ACTIVE = true;

    /// Stores 1 or 0 under "bloodactive" and sets IS_BLOOD_ACTIVE.
    static void SetBloodStatus(bool isActive);

    void Awake() override;

    static void Register(engine::TypeBuilder<SettingsManager>& t);
};

}  // namespace game

// A rewarded-video button that grants energy: at full energy the unit would be wasted, so the button is
// disabled and says why, and comes back as soon as a unit is spent.
#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class EnergyManager;

class EnergyVideoButton : public engine::Component {
public:
    engine::Ref<engine::GameObject> FullNote;  ///< Shown while the energy is full ("Energy full").
    engine::Ref<engine::GameObject> Offer;     ///< Hidden while the energy is full (the video offer); optional.

    /// Whether the button offers the video now.
    bool Offered() const { return offered; }

    void Start() override;
    void OnDestroy() override;

    static void Register(engine::TypeBuilder<EnergyVideoButton>& t);

private:
    void Show(std::int32_t energy);

    engine::Ref<EnergyManager> source;
    bool offered = true;
};

}  // namespace game

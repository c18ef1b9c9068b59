// Follows the energy manager's changes; the button's own disabled tint shows the state.
#include "game/wallet/EnergyVideoButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/ui/Selectable.h"
#include "game/data/MainScripts.h"
#include "game/wallet/EnergyManager.h"

namespace game {

// The event reports only later assignments, so Show is also called once by hand with the current
// energy; without that the button would keep its initial state until the energy next changed.
void EnergyVideoButton::Start() {
    source = FindManager<EnergyManager>();
    if (!source) return engine::Log::Warning("EnergyVideoButton on " + gameObject().Path() + ": no EnergyManager");
    source->EnergyChanged.Subscribe(this, &EnergyVideoButton::Show);
    Show(source->Energy());
}

// Removes the handler so that a later energy change does not call into a destroyed button; a
// manager that is already gone needs nothing.
void EnergyVideoButton::OnDestroy() {
    if (EnergyManager* energy = source.Get()) energy->EnergyChanged.Unsubscribe(this, &EnergyVideoButton::Show);
}

void EnergyVideoButton::Show(std::int32_t energy) {
    const EnergyManager* manager = source.Get();
    if (!manager) return;
    // With a maximum of 5, an energy of 4 offers the video and 5 does not.
    offered = energy < manager->MaxEnergy;
    if (auto* button = GetComponent<engine::ui::Button>()) button->interactable = offered;
    if (engine::GameObject* note = FullNote.Get()) note->SetActive(!offered);
    if (engine::GameObject* offer = Offer.Get()) offer->SetActive(offered);
}

void EnergyVideoButton::Register(engine::TypeBuilder<EnergyVideoButton>& t) {
    t.Field("FullNote", &EnergyVideoButton::FullNote);
    t.Field("Offer", &EnergyVideoButton::Offer);
}

}  // namespace game

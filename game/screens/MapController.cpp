// The city map follows the campaign position: markers for the active city's groups, the banner for the city
// that is not open yet. Its markers only ask the campaign manager to move; the redraw comes back as events.
#include "game/screens/MapController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/RectTransform.h"
#include "game/data/LevelsManager.h"

namespace game {

void MapController::Start() {
    if (!MainCanvas)
        if (engine::GameObject* tagged = engine::GameObject::FindGameObjectWithTag("MainCanvas"))
            MainCanvas = tagged->GetComponent<engine::ui::Canvas>();
    if (Soon) LayOutSoon();

    engine::GameObject* main = engine::GameObject::FindGameObjectWithTag("MainScripts");
    LevelsMngr = main ? main->GetComponent<LevelsManager>() : nullptr;
    LevelsManager* levels = LevelsMngr.Get();
    if (!levels) return engine::Log::Warning("MapController: no LevelsManager on the object tagged MainScripts");
    group = levels->ActiveMissionGroup();
    UpdateCity(levels->ActiveCity());
    levels->CityChanged.Subscribe(this, &MapController::UpdateCity);
    levels->MissionGroupChanged.Subscribe(this, &MapController::UpdateMissionGroup);
}

void MapController::OnDestroy() {
    if (LevelsManager* levels = LevelsMngr.Get()) {
        levels->CityChanged.Unsubscribe(this, &MapController::UpdateCity);
        levels->MissionGroupChanged.Unsubscribe(this, &MapController::UpdateMissionGroup);
    }
}

void MapController::LayOutSoon() {
    auto* rt = Soon->GetComponent<engine::ui::RectTransform>();
    const engine::ui::Canvas* canvas = MainCanvas.Get();
    if (!rt || !canvas) return engine::Log::Warning("MapController: the Soon banner needs a RectTransform and MainCanvas");
    // The canvas's width in its own units; the banner is anchored at the canvas's left edge.
    const float w = canvas->Size().x;
    rt->sizeDelta = {w, kSoonHeight};
    rt->anchoredPosition.x = w * 0.5f;
}

void MapController::ChangeMissionGroup(int id) {
    if (LevelsManager* levels = LevelsMngr.Get()) levels->ChangeMissionGroup(id);
}

void MapController::UpdateCity(CityPtr newCity) {
    city = std::move(newCity);
    if (Soon) Soon->gameObject().SetActive(city && city->Id == kComingSoonCityId);
    ShowMarkers();
}

void MapController::UpdateMissionGroup(MissionGroupPtr newGroup) {
    group = std::move(newGroup);
    ShowMarkers();
}

void MapController::ShowMarkers() {
    const bool open = city && city->Id != kComingSoonCityId;
    for (std::size_t k = 0; k < Markers.size(); ++k) {
        engine::GameObject* marker = Markers[k].Get();
        if (!marker) continue;
        MissionGroupPtr shown;
        if (open)
            for (const auto& g : city->MissionGroups)
                if (g && g->Id == static_cast<int>(k)) shown = g;
        marker->SetActive(shown != nullptr);
        if (!shown) continue;
        if (engine::GameObject* label = marker->FindChild("Label"))
            if (auto* text = label->GetComponent<engine::ui::Text>()) text->text = shown->Name;
        if (engine::GameObject* selected = marker->FindChild("Selected")) selected->SetActive(shown == group);
    }
}

void MapController::Register(engine::TypeBuilder<MapController>& t) {
    t.Field("Soon", &MapController::Soon);
    t.Field("MainCanvas", &MapController::MainCanvas);
    t.Field("Markers", &MapController::Markers);
    t.Method("ChangeMissionGroup", &MapController::ChangeMissionGroup);
}

}  // namespace game

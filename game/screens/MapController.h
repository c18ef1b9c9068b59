// The city map of the mission screen: its mission-group markers and the "coming soon" banner across it.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/data/Records.h"

namespace game {

class LevelsManager;

class MapController : public engine::Component {
public:
    /// The banner across the map, shown for the city that is not open yet (Id 1).
    engine::Ref<engine::ui::Text> Soon;
    /// The canvas on the object tagged "MainCanvas"; looked up at start when the scene leaves it empty.
    engine::Ref<engine::ui::Canvas> MainCanvas;
    engine::Ref<LevelsManager> LevelsMngr;
    /// Marker k stands for the active city's mission group with Id k: shown when the city has one, captioned
    /// with its name (child "Label"), its child "Selected" shown while that group is active. Its button is bound
    /// to ChangeMissionGroup(k) in the scene.
    std::vector<engine::Ref<engine::GameObject>> Markers;

    static constexpr int kComingSoonCityId = 1;
    static constexpr float kSoonHeight = 100.0f;  ///< Canvas units.

    void ChangeMissionGroup(int id);
    void UpdateCity(CityPtr city);
    void UpdateMissionGroup(MissionGroupPtr group);

    void Start() override;
    void OnDestroy() override;

    static void Register(engine::TypeBuilder<MapController>& t);

private:
    void LayOutSoon();
    void ShowMarkers();

    CityPtr city;
    MissionGroupPtr group;
};

}  // namespace game

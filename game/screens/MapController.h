// The city map of the mission screen: the active city's picture, its mission-group markers and the "coming soon"
// banner across it.
#pragma once
#include <string>
#include <vector>

#include "engine/content/Resources.h"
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
    /// to ChangeMissionGroup(k) in the scene. A city with more groups than the scene has markers gets one made
    /// from MarkerTemplate for each group past them, so a campaign of any size can be played from the map.
    std::vector<engine::Ref<engine::GameObject>> Markers;
    /// The marker made for a group the scene has no marker for; placed under the first marker's parent.
    engine::TemplateRef MarkerTemplate;
    /// The map's picture, showing the active city.
    engine::Ref<engine::ui::Image> Picture;
    /// Each city's picture by city Id (drawn from the city's layout by tools/levelgen/citymaps.py). A city past
    /// the list, or with an empty entry, shows the picture the scene gives.
    std::vector<std::string> CityPictures;
    /// Width over height of the city pictures. The picture's rectangle is kept to this shape, centred in the room
    /// the scene gives it, so the markers on it stand on the same spots of the picture on every screen shape.
    /// [Limit: > 0; 0 or less leaves the rectangle as the scene lays it out]
    float PictureAspect = 4.0f / 3.0f;

    static constexpr int kComingSoonCityId = 1;
    static constexpr float kSoonHeight = 100.0f;  ///< Canvas units.

    void ChangeMissionGroup(int id);
    void UpdateCity(CityPtr city);
    void UpdateMissionGroup(MissionGroupPtr group);

    void Start() override;
    /// Keeps the picture's shape as the screen's changes.
    void Update() override;
    void OnDestroy() override;

    static void Register(engine::TypeBuilder<MapController>& t);

private:
    void LayOutSoon();
    void ShowMarkers();
    void ShowPicture();
    void FitPicture();
    /// Makes markers from the template until there is one for every group id of the active city.
    void MakeMissingMarkers();

    CityPtr city;
    MissionGroupPtr group;
    std::string scenePicture;
    bool pictureKept = false;
    glm::vec2 designedSizeDelta{0.0f};  ///< The picture rectangle's room as the scene lays it out.
    bool roomKept = false;
    std::size_t designedMarkers = 0;  ///< How many markers the scene gives; the rest are made.
};

}  // namespace game

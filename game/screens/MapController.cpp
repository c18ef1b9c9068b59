// The city map follows the campaign position: markers for the active city's groups, the banner for the city
// that is not open yet. Its markers only ask the campaign manager to move; the redraw comes back as events.
#include "game/screens/MapController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/data/LevelsManager.h"
#include "game/data/MainScripts.h"

namespace game {

// Draws the map for the active city and redraws it when the campaign moves. Start reads the
// current group and city from LevelsManager, then subscribes to both change events. UpdateCity
// refreshes the banner, picture and markers, while UpdateMissionGroup refreshes the markers alone.
// A marker's place in Markers is the id of the group it stands for, and a press goes to
// LevelsManager without touching the map. Separately, Update keeps the picture at its aspect ratio
// in each frame.
void MapController::Start() {
    if (!MainCanvas)
        if (engine::GameObject* tagged = engine::GameObject::FindGameObjectWithTag("MainCanvas"))
            MainCanvas = tagged->GetComponent<engine::ui::Canvas>();
    // Must follow the canvas lookup above, as the banner takes its width from MainCanvas.
    if (Soon) LayOutSoon();

    LevelsMngr = FindManager<LevelsManager>();
    LevelsManager* levels = LevelsMngr.Get();
    if (!levels) return engine::Log::Warning("MapController: no LevelsManager on the object tagged MainScripts");
    // Read before UpdateCity, which already draws the markers and needs the group to highlight the
    // right one.
    group = levels->ActiveMissionGroup();
    UpdateCity(levels->ActiveCity());
    levels->CityChanged.Subscribe(this, &MapController::UpdateCity);
    levels->MissionGroupChanged.Subscribe(this, &MapController::UpdateMissionGroup);
}

// LevelsMngr is null if Start found no manager or if it was destroyed first; then there is nothing
// to unsubscribe.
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
    // Half the width moves the banner's middle to the canvas's middle: a width of 1920 gives 960.
    rt->anchoredPosition.x = w * 0.5f;
}

void MapController::ChangeMissionGroup(int id) {
    if (LevelsManager* levels = LevelsMngr.Get()) levels->ChangeMissionGroup(id);
}

// A null city is allowed: the banner and all markers are hidden and the scene's own picture
// returns.
void MapController::UpdateCity(CityPtr newCity) {
    city = std::move(newCity);
    if (Soon) Soon->gameObject().SetActive(city && city->Id == kComingSoonCityId);
    ShowPicture();
    ShowMarkers();
}

// Checked in each frame because the parent's size can change without an event reaching this class.
void MapController::Update() { FitPicture(); }

void MapController::FitPicture() {
    engine::ui::Image* picture = Picture.Get();
    auto* rt = picture ? picture->GetComponent<engine::ui::RectTransform>() : nullptr;
    engine::GameObject* parent = rt ? rt->gameObject().parent() : nullptr;
    auto* parentRect = parent ? parent->GetComponent<engine::ui::RectTransform>() : nullptr;
    // Written as a negated comparison so that NaN is refused along with zero and negative ratios.
    if (!parentRect || !(PictureAspect > 0.0f)) return;
    // Kept once, before the first write to sizeDelta. Later passes would otherwise measure the
    // room from their own result and not from the scene's layout.
    if (!roomKept) designedSizeDelta = rt->sizeDelta, roomKept = true;
    const glm::vec2 stretch = parentRect->LocalRect().size * (rt->anchorMax - rt->anchorMin);
    const glm::vec2 room = glm::max(stretch + designedSizeDelta, glm::vec2(0.0f));
    if (room.x <= 0.0f || room.y <= 0.0f) return;
    // Fits the largest picture of the wanted ratio into the room. With a ratio of 1.5 and a room
    // of 900 by 400, 2.25 is wider, so the height rules and the fit is 600 by 400.
    const glm::vec2 fit = room.x / room.y > PictureAspect ? glm::vec2(room.y * PictureAspect, room.y)
                                                           : glm::vec2(room.x, room.x / PictureAspect);
    // sizeDelta is the size beyond the anchors' stretch, so the stretch comes off: 600 minus 900
    // gives -300.
    const glm::vec2 delta = fit - stretch;
    // The tolerance avoids rewriting the layout over rounding differences.
    if (glm::any(glm::greaterThan(glm::abs(delta - rt->sizeDelta), glm::vec2(0.01f)))) rt->sizeDelta = delta;
}

void MapController::ShowPicture() {
    engine::ui::Image* picture = Picture.Get();
    if (!picture) return;
    // Saves the scene's sprite before the first replacement; it is the fallback for cities with no
    // picture listed.
    if (!pictureKept) scenePicture = picture->sprite, pictureKept = true;
    const bool listed = city && city->Id >= 0 && static_cast<std::size_t>(city->Id) < CityPictures.size() &&
                        !CityPictures[static_cast<std::size_t>(city->Id)].empty();
    picture->sprite = listed ? CityPictures[static_cast<std::size_t>(city->Id)] : scenePicture;
}

void MapController::UpdateMissionGroup(MissionGroupPtr newGroup) {
    group = std::move(newGroup);
    ShowMarkers();
}

// Extends Markers until the city's highest group id has an entry. Made markers stay for later
// cities, and ShowMarkers hides those not needed.
void MapController::MakeMissingMarkers() {
    if (!city || !MarkerTemplate || Markers.empty() || !Markers[0]) return;
    int highest = -1;
    for (const auto& g : city->MissionGroups)
        if (g) highest = std::max(highest, g->Id);
    // Fixed at the first call, so markers made for an earlier city are not counted as the scene's
    // own.
    if (designedMarkers == 0) designedMarkers = Markers.size();
    engine::GameObject* parent = Markers[0]->parent();
    // The cast keeps the comparison signed: with no groups highest is -1, and an unsigned
    // comparison would turn that into a huge number.
    while (static_cast<int>(Markers.size()) <= highest) {
        const int id = static_cast<int>(Markers.size());
        engine::GameObject* marker = engine::Instantiate(*MarkerTemplate, parent);
        if (!marker) return engine::Log::Warning("MapController: the marker template made no object");
        marker->name = "Marker" + std::to_string(id);
        // The id is captured by value, as the press comes long after this pass of the loop.
        if (auto* button = marker->GetComponent<engine::ui::Button>())
            button->onClick.AddListener([this, id](const engine::Value&) { ChangeMissionGroup(id); });
        // Made markers stand in rows of three along the bottom of the map, clear of the scene's own: the left
        // first, as the map's bottom right corner holds the video button, then the middle and the right.
        if (auto* rt = marker->GetComponent<engine::ui::RectTransform>()) {
            // The fifth made marker has made = 4: side is 0 and the row is 1, so it stands at 0.5
            // across and 0.36 up.
            const std::size_t made = Markers.size() - designedMarkers;
            const float side = static_cast<float>(made % 3) - 1.0f;
            rt->anchorMin = rt->anchorMax = glm::vec2(0.5f + 0.3f * side, 0.2f + 0.16f * static_cast<float>(made / 3));
        }
        Markers.emplace_back(marker);
    }
}

// Matches markers to groups by id, not by order in the city's list; if two groups share an id, the
// later one is shown.
void MapController::ShowMarkers() {
    MakeMissingMarkers();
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

// ChangeMissionGroup is published for markers placed in the scene; made ones get their listener in
// MakeMissingMarkers.
void MapController::Register(engine::TypeBuilder<MapController>& t) {
    t.Field("Soon", &MapController::Soon);
    t.Field("MainCanvas", &MapController::MainCanvas);
    t.Field("Markers", &MapController::Markers);
    t.Field("MarkerTemplate", &MapController::MarkerTemplate);
    t.Field("Picture", &MapController::Picture);
    t.Field("CityPictures", &MapController::CityPictures);
    t.Field("PictureAspect", &MapController::PictureAspect);
    t.Method("ChangeMissionGroup", &MapController::ChangeMissionGroup);
}

}  // namespace game

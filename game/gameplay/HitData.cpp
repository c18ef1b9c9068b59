// Where on a person a shot landed, and the order of the people on its line.
#include "game/gameplay/HitData.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "game/gameplay/Citizen.h"

namespace game {

HitData::HitData(Citizen* cit, bool isBack, float distance, bool isHeadshot)
    : IsBack(isBack), IsHeadShot(isHeadshot), Cit(cit), Distance(distance) {}

bool IsBackHit(const engine::Transform& person, const glm::vec3& coarsePoint) {
    return person.InverseTransformPoint(coarsePoint).z < 0.0f;
}

bool IsHeadHit(const engine::Transform& person, const glm::vec3& precisePoint) {
    return person.InverseTransformPoint(precisePoint).y > kHeadShotHeight;
}

void SortByDistance(std::vector<HitData>& records) {
    std::stable_sort(records.begin(), records.end(),
                     [](const HitData& a, const HitData& b) { return a.Distance < b.Distance; });
}

}  // namespace game

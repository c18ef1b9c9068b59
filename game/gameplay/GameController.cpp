// Placeholder bodies: the mission set-up is being built.
#include "game/gameplay/GameController.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {
void GameController::CreateCitizen(glm::vec3) {}
void GameController::Spawn() {}
void GameController::Register(engine::TypeBuilder<GameController>& t) {
    t.Field("Materials", &GameController::Materials);
    t.Method("Spawn", &GameController::Spawn);
}
}  // namespace game

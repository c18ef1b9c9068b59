// The zoom camera drawn only where its lens shows it.
#include "game/gameplay/ScopeLens.h"

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/render/SceneComponents.h"
#include "engine/ui/RectTransform.h"

namespace game {

void ScopeLens::LateUpdate() {
    engine::render::Camera* camera = Camera.Get();
    auto* lens = GetComponent<engine::ui::RectTransform>();
    glm::vec2 screen = engine::Input::ScreenSize();
    if (!camera || !lens || !(screen.x > 0 && screen.y > 0) || !(camera->rect.z > 0 && camera->rect.w > 0)) return;
    // Screen pixels from the bottom-left, as fractions of the camera's own rectangle.
    engine::ui::Rect r = lens->ScreenRect();
    glm::vec2 at = (r.min / screen - glm::vec2(camera->rect.x, camera->rect.y)) / glm::vec2(camera->rect.z, camera->rect.w);
    glm::vec2 size = r.size / screen / glm::vec2(camera->rect.z, camera->rect.w);
    camera->visibleRect = glm::vec4(at, size);
}

void ScopeLens::OnDisable() {
    if (engine::render::Camera* camera = Camera.Get()) camera->visibleRect = glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
}

void ScopeLens::Register(engine::TypeBuilder<ScopeLens>& t) { t.Field("Camera", &ScopeLens::Camera); }

}  // namespace game

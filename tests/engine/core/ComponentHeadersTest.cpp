// Component headers reach the type registry without the JSON library: only the files that read scene-file fields
// pay for it. The headers come first in this file, so the check below sees exactly what they pull in.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/TypeBuilder.h"
#include "engine/nav/LevelNavigation.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "game/ads/AdsManager.h"
#include "game/gameplay/PlayScreenController.h"
#include "game/screens/WeaponsScreenController.h"
#include "game/ui/PanelAnimation.h"
#ifdef INCLUDE_NLOHMANN_JSON_HPP_
#error "a component header pulls in the JSON library: headers use <nlohmann/json_fwd.hpp> and FieldCodecFwd.h"
#endif

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {
namespace {

class Bell : public Component {
public:
    static void Register(TypeBuilder<Bell>& t) { t.Method("Ring", &Bell::Ring).Method("RingTimes", &Bell::RingTimes); }
    void Ring() { ++rings; }
    void RingTimes(int n) { rings += n; }
    int rings = 0;
};

TEST(ComponentHeaders, ATypeRegisteredInAFileWithoutTheJsonLibraryIsCalledByNameAndByMemberPointer) {
    World world;
    Bell* bell = GameObject::Create("Bell")->AddComponent<Bell>();
    ASSERT_TRUE(bell->type().Call(*bell, "Ring"));
    ASSERT_TRUE(bell->type().Call(*bell, "RingTimes", Value(2)));
    bell->Invoke(&Bell::Ring, 0.0f);
    EXPECT_TRUE(bell->IsInvoking("Ring"));  // the member pointer found its registered name
    EXPECT_EQ(bell->rings, 3);
    EXPECT_EQ(TypeRegistry::Find("Bell"), &bell->type());
}

}  // namespace
}  // namespace engine

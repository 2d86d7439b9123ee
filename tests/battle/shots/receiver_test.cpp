// World objects that take a shot: a breakable scene object loses a hit point to every hit (a rifle bullet, the
// lightning's first link, a bullet through its hit part), an impact surface shows its impact (five a frame at
// most), and anything else takes nothing and draws no trail. Through the real
// path: the shot line from the eye, the candidate cast and the hit list.
#include "battle/shots/ShotFixture.h"

#include "battle/ControlDynamicObject.h"
#include "battle/ControlEffectObject.h"
#include "engine/physics/Collider.h"
#include "foundation/KelDefine.h"

namespace shot_test {
namespace {

using KelProject::ControlDynamicObject;
using KelProject::ControlEffectObject;

class ReceiverTest : public ShotTest {
protected:
    // A box on the aim line at z, on the layer, 2 units wide and tall around the body height.
    dg::GameObject* Box(const char* name, float z, int layer = KelProject::KelLayer::DynamicObject) {
        dg::GameObject* box = dg::GameObject::Create(name);
        box->set_layer(layer);
        box->transform()->set_position(Vector3(0, kBodyHeight, z));
        box->AddComponent<dg::BoxCollider>()->set_size(Vector3(2, 2, 0.5f));
        return box;
    }
    ControlDynamicObject* Breakable(dg::GameObject* box, std::int32_t hitPoints) {
        auto* object = box->AddComponent<ControlDynamicObject>();
        object->heath = object->currentHeath = hitPoints;
        object->currentState = ControlDynamicObject::eState::Created;
        return object;
    }
};

TEST_F(ReceiverTest, WorldObjectsTakeTheBulletByTheirReceiver) {
    struct Case {
        const char* name;
        bool breakable, hitPart, surface;
        std::int32_t healthLeft; // of a breakable one after one rifle bullet
        bool trail;
    };
    const Case cases[] = {
        {"breakable scene object", true, false, false, 2, true},
        {"breakable object by its hit part", true, true, false, 2, true},
        {"impact surface", false, false, true, 0, true},
        {"a box with no receiver", false, false, false, 0, false},
    };
    for (const Case& c : cases) {
        dg::GameObject* box = Box(c.name, 6.f);
        ControlDynamicObject* object = c.breakable ? Breakable(box, 3) : nullptr;
        if (c.hitPart) box->AddComponent<KelProject::ZombiePartDetectOnHit>()->part = ZombiePart::Enviroment;
        ControlEffectObject* surface = c.surface ? box->AddComponent<ControlEffectObject>() : nullptr;
        dg::Engine::Step();
        shots->listPointTrail.clear();
        Hold(101);
        Fire();
        ASSERT_FALSE(shots->bulletHits.empty()) << c.name << ": the bullet meets the box";
        if (object) {
            EXPECT_EQ(object->currentHeath, c.healthLeft) << c.name << ": one hit point, whatever the damage";
            EXPECT_EQ(object->impactsShown, 1) << c.name;
        }
        if (surface) EXPECT_EQ(surface->nearImpacts + surface->farImpacts, 1) << c.name;
        EXPECT_EQ(shots->listPointTrail.size(), c.trail ? 1u : 0u) << c.name;
        dg::DestroyImmediate(box);
    }
}

TEST_F(ReceiverTest, TheLastHitPointStartsTheBreakingOnce) {
    ControlDynamicObject* object = Breakable(Box("tank", 6.f), 2);
    dg::Engine::Step();
    Hold(101);
    Fire();
    EXPECT_EQ(object->currentState, ControlDynamicObject::eState::Created);
    Fire();
    EXPECT_EQ(object->currentState, ControlDynamicObject::eState::BeDestroy);
    EXPECT_FLOAT_EQ(object->t, object->timeScale);
    object->currentState = ControlDynamicObject::eState::Destroying;
    object->t = 0.1f;
    Fire();
    EXPECT_EQ(object->currentState, ControlDynamicObject::eState::Destroying) << "a blow while it breaks changes nothing";
    EXPECT_FLOAT_EQ(object->t, 0.1f);
    EXPECT_TRUE(object->Destroyed());
}

TEST_F(ReceiverTest, ALightningBoltStrikesABreakableObjectItMeetsFirst) {
    dg::GameObject* box = Box("nitrogen", 6.f);
    ControlDynamicObject* object = Breakable(box, 3);
    box->AddComponent<KelProject::ZombiePartDetectOnHit>()->part = ZombiePart::Enviroment;
    dg::Engine::Step();
    Hold(106);
    Fire();
    EXPECT_EQ(object->currentHeath, 2);
}

TEST_F(ReceiverTest, ASurfaceShowsFiveImpactsAFrame) {
    // A bullet's impact is near or far by the whole shot's length (100 units of pointer ray): far.
    dg::GameObject* wall = Box("wall", 6.f, KelProject::KelLayer::Ground);
    auto* surface = wall->AddComponent<ControlEffectObject>();
    dg::Engine::Step();
    Hold(101);
    for (int i = 0; i < 7; ++i) Fire();
    EXPECT_EQ(surface->farImpacts, 5);
    EXPECT_EQ(surface->nearImpacts, 0);
    dg::Engine::Step();
    Fire();
    EXPECT_EQ(surface->farImpacts, 6) << "a new frame, a new five";
}

} // namespace
} // namespace shot_test

// World objects that take a shot: a breakable scene object loses a hit point to every hit (a rifle bullet, the
// lightning's first link, a bullet through its hit part), an impact surface shows its impact (five a frame at
// most), and anything else takes nothing and draws no trail. Through the real
// path: the shot line from the eye, the candidate cast and the hit list.
#include "battle/shots/ShotFixture.h"

#include "battle/ControlDynamicObject.h"
#include "battle/ControlEffectObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "foundation/KelDefine.h"

namespace shot_test {
namespace {

using KelProject::ControlDynamicObject;
using KelProject::ControlEffectObject;

// A breakable part on the object, whole, with its hit points.
ControlDynamicObject* AddBreakable(dg::GameObject& g, std::int32_t hitPoints) {
    auto* object = g.AddComponent<ControlDynamicObject>();
    object->heath = object->currentHeath = hitPoints;
    object->currentState = ControlDynamicObject::eState::Created;
    return object;
}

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
    ControlDynamicObject* Breakable(dg::GameObject* box, std::int32_t hitPoints) { return AddBreakable(*box, hitPoints); }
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

TEST_F(ReceiverTest, AReceiverThatCameOrWentBetweenTwoShotsIsTheOneThatTakesTheSecond) {
    // The first shot finds what the object holds; whatever came or went on it before the second shot (of the same
    // frame but for one case) decides what takes that one.
    enum class Takes { Surface, Breakable, Nothing };
    struct Case {
        const char* name;
        bool surfaceBefore;
        void (*change)(dg::GameObject&);
        Takes second;
    };
    const Case cases[] = {
        {"a surface added", false, [](dg::GameObject& g) { g.AddComponent<ControlEffectObject>(); }, Takes::Surface},
        {"its surface destroyed at once", true,
         [](dg::GameObject& g) { dg::DestroyImmediate(g.GetComponent<ControlEffectObject>()); }, Takes::Nothing},
        {"its surface to be destroyed at the frame's end (it still takes this frame's shots)", true,
         [](dg::GameObject& g) { dg::Destroy(g.GetComponent<ControlEffectObject>()); }, Takes::Surface},
        {"its surface destroyed at the frame's end, the next frame's shot", true,
         [](dg::GameObject& g) {
             dg::Destroy(g.GetComponent<ControlEffectObject>());
             dg::Engine::Step();
         },
         Takes::Nothing},
        {"its surface swapped for a breakable part", true,
         [](dg::GameObject& g) {
             dg::DestroyImmediate(g.GetComponent<ControlEffectObject>());
             AddBreakable(g, 3);
         },
         Takes::Breakable},
        {"a breakable part added beside its surface", true,
         [](dg::GameObject& g) { AddBreakable(g, 3); },
         Takes::Breakable},
        {"a part of no use to it swapped for a breakable one", true,
         [](dg::GameObject& g) {
             dg::DestroyImmediate(g.GetComponent<dg::AudioSource>());
             AddBreakable(g, 3);
         },
         Takes::Breakable},
        {"a second surface added", true, [](dg::GameObject& g) { g.AddComponent<ControlEffectObject>(); },
         Takes::Surface},
    };
    for (const Case& c : cases) {
        dg::GameObject* box = Box(c.name, 6.f);
        if (c.surfaceBefore) box->AddComponent<ControlEffectObject>();
        box->AddComponent<dg::AudioSource>(); // a part that takes no bullet
        dg::Engine::Step();
        Hold(101);
        Fire();
        ASSERT_FALSE(shots->bulletHits.empty()) << c.name << ": the bullet meets the box";
        c.change(*box);
        // What each receiver had taken before the second shot: the first live surface's impacts, the breakable's
        // hit points.
        auto impacts = [box] {
            auto* s = box->GetComponent<ControlEffectObject>();
            return s ? s->nearImpacts + s->farImpacts : 0;
        };
        auto lost = [box] {
            auto* b = box->GetComponent<ControlDynamicObject>();
            return b ? b->heath - b->currentHeath : 0;
        };
        const std::int32_t impactsBefore = impacts(), lostBefore = lost();
        shots->listPointTrail.clear();
        Fire();
        EXPECT_EQ(impacts() - impactsBefore, c.second == Takes::Surface ? 1 : 0) << c.name;
        EXPECT_EQ(lost() - lostBefore, c.second == Takes::Breakable ? 1 : 0) << c.name;
        EXPECT_EQ(shots->listPointTrail.size(), c.second == Takes::Nothing ? 0u : 1u) << c.name;
        dg::DestroyImmediate(box);
    }
    // A new object where a struck one was is searched afresh.
    dg::GameObject* box = Box("a plain box", 6.f);
    dg::Engine::Step();
    Fire();
    dg::DestroyImmediate(box);
    box = Box("a wall where the box was", 6.f);
    auto* surface = box->AddComponent<ControlEffectObject>();
    Fire();
    EXPECT_EQ(surface->nearImpacts + surface->farImpacts, 1);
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

// Templates, clones, references and handles.
#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "engine/core/Registry.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Template.h"
#include "support/EngineFixture.h"

namespace {

// Tests how JSON text becomes a live object tree and how such trees are copied, and also covers
// handles, the asset cache and transform arithmetic. Two components registered with the engine act
// as probes: one holds a field of each kind that JSON can fill, the other notes positions from its
// activation hooks. Several tests parse the same zombie text into a template, instantiate it, then
// compare the component's fields with what a search of the new tree returns. Read errors collect
// on the template, so they are looked at after instantiation, when references have been resolved
// too.
enum class Mood { Calm, Angry };

struct Stats {
    int hp = 0;
    int type = 0; // a record may name a field "type": only a component's own "type" names its class
    std::vector<float> weights;
    // The names listed here are the keys a JSON record may use. A key outside the list, such as
    // "mp", is reported with its full path, Linker.stats.mp, while a listed key left out of the
    // record is no error.
    static void Describe(dg::Fields& f) {
        f.Field("hp", &Stats::hp);
        f.Field("type", &Stats::type);
        f.Field("weights", &Stats::weights);
    }
};

// References come in three flavours here: to a Transform, to a GameObject and to another Linker.
// The field's type decides what a path yields, so one path, "Rig/Hand", fills both hand and other
// with different things.
struct Linker : dg::Component {
    dg::Ref<dg::Transform> hand;
    dg::Ref<dg::GameObject> target;
    dg::Ref<Linker> other;
    Mood mood = Mood::Calm;
    // One byte wide so that the range check can be tested: 200 fits, 256 is one past the largest
    // value and is reported.
    std::uint8_t small = 0;
    dg::Vector3 offset;
    dg::Color tint;
    Stats stats;
    std::vector<Stats> extra;
    static void Describe(dg::Fields& f) {
        f.Field("hand", &Linker::hand);
        f.Field("target", &Linker::target);
        f.Field("other", &Linker::other);
        f.Field("mood", &Linker::mood);
        f.Field("small", &Linker::small);
        f.Field("offset", &Linker::offset);
        f.Field("tint", &Linker::tint);
        f.Field("stats", &Linker::stats);
        f.Field("extra", &Linker::extra);
    }
};
DG_REGISTER_COMPONENT(Linker);

// Records where its object stands when each activation hook runs (and where its child stands).
struct PoseProbe : dg::Component {
    std::vector<dg::Vector3> seen;
    std::vector<dg::Vector3> childSeen;
    // Called from both hooks, so one activation leaves two entries. childSeen grows only when
    // there is a child, so a test that indexes it needs a template with at least one.
    void Record() {
        seen.push_back(transform()->position());
        if (transform()->childCount() > 0) childSeen.push_back(transform()->GetChild(0)->position());
    }
    void Awake() override { Record(); }
    void OnEnable() override { Record(); }
};
DG_REGISTER_COMPONENT(PoseProbe);

} // namespace
// These are the spellings JSON may use for the enum: "Angry" reads as Mood::Angry, while "Sleepy"
// is an unknown enum name.
DG_ENUM_NAMES(Mood, {"Calm", Mood::Calm}, {"Angry", Mood::Angry});

namespace {

// The tree is Zombie, Rig, Hand. References appear in three forms: path with component, bare
// string, and path alone. Hand carries its own Linker so that "other" has something to find, and
// is inactive so that the two Find functions can be told apart. The records leave out some keys on
// purpose of coverage, such as "type" in stats.
const char* kZombie = R"({
  "name": "Zombie", "tag": "Enemy", "layer": 10,
  "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]},
  "components": [{"type": "Linker", "hand": {"ref": "Rig/Hand", "component": "Transform"}, "target": "Rig",
                  "mood": "Angry", "small": 200, "offset": [0, 1, 0], "tint": "#FF000080",
                  "stats": {"hp": 50, "weights": [0.5, 1.5]}, "extra": [{"hp": 1}, {"hp": 2, "type": 7}],
                  "other": {"ref": "Rig/Hand"}}],
  "children": [{"name": "Rig", "children": [{"name": "Hand", "active": false,
                "components": [{"type": "Linker"}]}]}]
})";

class TemplateTest : public testing_support::EngineTest {};

TEST_F(TemplateTest, InstantiateReadsEveryFieldKindAndResolvesReferences) {
    auto t = dg::Template::FromJson(nlohmann::json::parse(kZombie), "Prefab/Zombie");
    dg::GameObject* z = dg::Instantiate(t);
    ASSERT_NE(z, nullptr);
    // The streamed front() is evaluated only when the check fails, which means the list has an
    // entry, so an empty list is never read.
    EXPECT_TRUE(t->errors().empty()) << t->errors().front();
    EXPECT_EQ(z->name(), "Zombie(Clone)");
    EXPECT_EQ(z->tag(), "Enemy");
    EXPECT_EQ(z->layer(), 10);
    EXPECT_EQ(z->transform()->position(), dg::Vector3(1, 2, 3));
    auto* l = z->GetComponent<Linker>();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->hand.get(), z->transform()->Find("Rig/Hand"));
    EXPECT_EQ(l->target.get(), z->transform()->Find("Rig")->gameObject());
    // The JSON names no component for this reference; the field's own type picks the Linker on
    // Hand.
    EXPECT_EQ(l->other.get(), z->transform()->Find("Rig/Hand")->GetComponent<Linker>());
    EXPECT_EQ(l->mood, Mood::Angry);
    EXPECT_EQ(l->small, 200);
    // The last two hex digits of the tint are alpha: 80 is 128 of 255.
    EXPECT_NEAR(l->tint.a, 128 / 255.f, 1e-6);
    EXPECT_EQ(l->stats.hp, 50);
    EXPECT_EQ(l->stats.weights, (std::vector<float>{0.5f, 1.5f}));
    ASSERT_EQ(l->extra.size(), 2u);
    EXPECT_EQ(l->extra[1].hp, 2);
    EXPECT_EQ(l->extra[1].type, 7);
    EXPECT_FALSE(z->transform()->Find("Rig/Hand")->gameObject()->activeSelf());
    // Transform::Find sees inactive children; GameObject::Find does not.
    EXPECT_EQ(dg::GameObject::Find("Hand"), nullptr);
}

TEST_F(TemplateTest, ClonesRemapReferencesIntoTheCloneAndKeepOutsideOnes) {
    auto t = dg::Template::FromJson(nlohmann::json::parse(kZombie), "Prefab/Zombie");
    dg::GameObject* a = dg::Instantiate(t);
    auto* outside = dg::GameObject::Create("outside");
    // The target pointed at Rig inside the tree. Moving it outside lets one clone show both
    // outcomes: hand follows into the copy, target does not.
    a->GetComponent<Linker>()->target = dg::Ref<dg::GameObject>(outside);
    dg::GameObject* b = dg::Instantiate(a);
    auto* lb = b->GetComponent<Linker>();
    EXPECT_EQ(lb->hand.get(), b->transform()->Find("Rig/Hand")) << "remapped into the clone";
    EXPECT_NE(lb->hand.get(), a->transform()->Find("Rig/Hand"));
    EXPECT_EQ(lb->target.get(), outside) << "a reference out of the tree stays";
    EXPECT_EQ(lb->stats.weights, (std::vector<float>{0.5f, 1.5f}));
    EXPECT_EQ(lb->mood, Mood::Angry);
}

// Awake and OnEnable of a placed clone already see the place it was given (spawn points, pools, hit effects).
TEST_F(TemplateTest, InstantiateAtAPoseAppliesItBeforeAwakeAndOnEnable) {
    auto t = dg::Template::FromJson(nlohmann::json::parse(R"({"name": "P", "transform": {"position": [1, 0, 0]},
        "components": [{"type": "PoseProbe"}], "children": [{"name": "C", "transform": {"position": [0, 0, 2]}}]})"),
                                    "Prefab/Probe");
    const dg::Vector3 at(10, 20, 30);
    const dg::Quaternion turn = dg::Quaternion::Euler(0, 90, 0);
    auto* parent = dg::GameObject::Create("parent");
    // The raised parent shows that the given pose is a world pose: taken as local, the clone would
    // land at (10, 25, 30) instead of (10, 20, 30).
    parent->transform()->set_position({0, 5, 0});
    struct Case {
        const char* name;
        std::function<dg::GameObject*()> make;
    };
    // Its activation has already put two entries in its own probe. The clone made from it must
    // still end with exactly two, so recorded entries must not carry over.
    dg::GameObject* original = dg::Instantiate(t);
    const Case cases[] = {
        {"template", [&] { return dg::Instantiate(t, at, turn); }},
        {"template under a parent", [&] { return dg::Instantiate(t, at, turn, parent->transform()); }},
        {"live object", [&] { return dg::Instantiate(original, at, turn); }},
    };
    // A quarter turn about y takes the child's offset (0, 0, 2) to (2, 0, 0), so the child is
    // expected at (12, 20, 30).
    const dg::Vector3 child = at + turn * dg::Vector3(0, 0, 2);
    for (const Case& c : cases) {
        dg::GameObject* g = c.make();
        ASSERT_NE(g, nullptr) << c.name;
        auto* probe = g->GetComponent<PoseProbe>();
        ASSERT_EQ(probe->seen.size(), 2u) << c.name << ": Awake and OnEnable";
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_LT(dg::Vector3::Distance(probe->seen[i], at), 1e-4f) << c.name << " hook " << i;
            EXPECT_LT(dg::Vector3::Distance(probe->childSeen[i], child), 1e-4f) << c.name << " hook " << i;
        }
    }
}

TEST_F(TemplateTest, TemplateErrorsNameTheFieldAndUnresolvedReferences) {
    struct Case { const char* json; const char* expected; };
    // Each text holds a single mistake, since the loop demands exactly one error. In the last one
    // "." means the object itself: it has a Linker, so "other" resolves, but a Linker cannot fill
    // the Transform field "hand".
    const Case cases[] = {
        {R"({"name": "A", "components": [{"type": "Linker", "hand": {"ref": "Nope"}}]})",
         "Prefab/T: object \"A\", field \"Linker.hand\": unresolved reference \"Nope\""},
        {R"({"name": "A", "components": [{"type": "Linker", "small": 256}]})",
         "Prefab/T: object \"A\", field \"Linker.small\": integer out of range"},
        {R"({"name": "A", "components": [{"type": "Linker", "mood": "Sleepy"}]})",
         "Prefab/T: object \"A\", field \"Linker.mood\": unknown enum name \"Sleepy\""},
        {R"({"name": "A", "components": [{"type": "Linker", "stats": {"hp": 1, "mp": 2}}]})",
         "Prefab/T: object \"A\", field \"Linker.stats.mp\": unknown field"},
        {R"({"name": "A", "components": [{"type": "Linker", "other": {"ref": "."}, "hand": {"ref": ".", "component": "Linker"}}]})",
         "Prefab/T: object \"A\", field \"Linker.hand\": reference \".\" is of the wrong type"},
    };
    for (const Case& c : cases) {
        auto t = dg::Template::FromJson(nlohmann::json::parse(c.json), "Prefab/T");
        // A bad field does not stop the build: the object is still created and the error is kept
        // on the template.
        ASSERT_NE(dg::Instantiate(t), nullptr);
        ASSERT_EQ(t->errors().size(), 1u) << c.json;
        EXPECT_EQ(t->errors()[0], c.expected);
    }
}

TEST_F(TemplateTest, HandlesReadNullAfterDestroyAndAfterAReset) {
    auto* go = dg::GameObject::Create("x");
    auto* l = go->AddComponent<Linker>();
    dg::Ref<Linker> r(l);
    dg::Ref<dg::Component> asBase = r;
    EXPECT_TRUE(asBase);
    EXPECT_EQ(dg::RefCast<Linker>(asBase).get(), l);
    // Only the component goes; its object must live on so that the handle g has something to lose
    // at the reset. From here l dangles, and only the handles may be asked.
    dg::DestroyImmediate(l);
    EXPECT_FALSE(r);
    EXPECT_FALSE(asBase);
    dg::Ref<dg::GameObject> g(go);
    dg::Engine::Reset();
    EXPECT_FALSE(g);
}

TEST_F(TemplateTest, TemplatesLoadFromTheAssetRootAndAreCached) {
    testing_support::TempDir dir;
    dir.Write("Prefab/Zombie/Walker.json", kZombie);
    dg::Resources::SetAssetRoot(dir.path());
    auto a = dg::Template::Load("Prefab/Zombie/Walker");
    ASSERT_TRUE(a);
    // Compares the pointers, not the contents: the second load must return the very same template.
    EXPECT_EQ(a, dg::Template::Load("Prefab/Zombie/Walker"));
    EXPECT_FALSE(dg::Template::Load("Prefab/Zombie/Runner"));
    EXPECT_FALSE(dg::Template::Load("../outside"));
}

TEST_F(TemplateTest, UnloadingUnusedAssetsKeepsHeldTemplatesAndDropsTheRest) {
    testing_support::TempDir dir;
    dir.Write("Prefab/Held.json", kZombie);
    dir.Write("Prefab/Loose.json", kZombie);
    dg::Resources::SetAssetRoot(dir.path());
    auto held = dg::Template::Load("Prefab/Held");
    // The shared pointer returned by Load dies at the end of this statement, so a weak pointer
    // leaves the cache as the only owner.
    std::weak_ptr<dg::Template> loose = dg::Template::Load("Prefab/Loose");
    ASSERT_TRUE(held);
    ASSERT_FALSE(loose.expired()) << "the cache holds it";
    EXPECT_GE(dg::Resources::UnloadUnusedAssets(), 1u);
    EXPECT_TRUE(loose.expired()) << "nothing but the cache held it";
    EXPECT_EQ(held, dg::Template::Load("Prefab/Held")) << "a held template is still the same object";
    EXPECT_EQ(dg::Resources::UnloadUnusedAssets(), 0u) << "a second pass finds nothing";
}

TEST_F(TemplateTest, TransformMathFollowsTheParent) {
    auto* p = dg::GameObject::Create("p");
    auto* c = dg::GameObject::Create("c");
    p->transform()->set_position({10, 0, 0});
    p->transform()->set_rotation(dg::Quaternion::Euler(0, 90, 0));
    p->transform()->set_localScale({2, 2, 2});
    c->transform()->SetParent(p->transform(), false);
    c->transform()->set_localPosition({0, 0, 1});
    // The local (0, 0, 1) is doubled to (0, 0, 2), turned to (2, 0, 0), then moved by 10 along x.
    EXPECT_EQ(c->transform()->position(), dg::Vector3(12, 0, 0));
    EXPECT_EQ(c->transform()->forward(), dg::Vector3(1, 0, 0));
    EXPECT_EQ(c->transform()->lossyScale(), dg::Vector3(2, 2, 2));
    c->transform()->SetParent(nullptr, true); // keeps the world pose
    EXPECT_EQ(c->transform()->position(), dg::Vector3(12, 0, 0));
    // With the parent gone, its scale of 2 has to move into the child's local scale to keep the
    // world size.
    EXPECT_EQ(c->transform()->localScale(), dg::Vector3(2, 2, 2));
    // A vector this short counts as having no direction and gives zero rather than a unit vector.
    EXPECT_EQ(dg::Vector3(1e-6f, 0, 0).normalized(), dg::Vector3::zero());
    EXPECT_EQ(dg::Vector3::Angle({0, 0, 0}, {1, 0, 0}), 0.f);
    // Rounding can push the cosine of nearly parallel vectors just above 1, where acos gives NaN;
    // the result must stay a number near 0.
    EXPECT_NEAR(dg::Vector3::Angle({1, 0, 0}, {1.0000001f, 0, 0}), 0.f, 1e-3);
    dg::Vector3 e = dg::Quaternion::Euler(30, 45, 60).eulerAngles();
    EXPECT_NEAR(e.x, 30, 1e-3);
    EXPECT_NEAR(e.y, 45, 1e-3);
    EXPECT_NEAR(e.z, 60, 1e-3);
}

} // namespace

// Trigger and collision hooks after each physics step.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "PhysicsFixture.h"

namespace {

using dg::Vector3;

// Runs small scenes of boxes, spheres and bodies through Engine::Step and checks which trigger and
// collision hooks fire, on which object and how often. Listen puts a Recorder on an object; its
// hooks append the event and the other object's name to a log, which the tests read back through
// Count, Story or the raw entries. A listener has no record of steps run before it was added, so
// where a test attaches it matters. Positions and layers change between steps and the effect is
// looked for after the next one. Tests that loop over cases reset the engine for each case.
struct Recorder : dg::Component {
    std::vector<std::string> log;
    dg::Collision lastEnter;
    bool throwOnEnter = false;
    void OnTriggerEnter(dg::Collider* o) override { log.push_back("TriggerEnter " + o->gameObject()->name()); }
    void OnTriggerStay(dg::Collider* o) override { log.push_back("TriggerStay " + o->gameObject()->name()); }
    void OnTriggerExit(dg::Collider* o) override { log.push_back("TriggerExit " + o->gameObject()->name()); }
    void OnCollisionEnter(const dg::Collision& c) override {
        log.push_back("CollisionEnter " + c.gameObject()->name());
        lastEnter = c;
        // Throws after the line is logged and the collision is kept, so a throwing recorder still
        // shows that it was called.
        if (throwOnEnter) throw std::runtime_error("boom");
    }
    void OnCollisionStay(const dg::Collision& c) override { log.push_back("CollisionStay " + c.gameObject()->name()); }
    void OnCollisionExit(const dg::Collision& c) override { log.push_back("CollisionExit " + c.gameObject()->name()); }

    // Matches whole lines exactly, so contacts with other objects, such as the ground under a
    // crate, don't disturb a count.
    int Count(const std::string& line) const { return static_cast<int>(std::count(log.begin(), log.end(), line)); }
    // The log with repeated stays folded, e.g. "TriggerEnter a, TriggerStay a, TriggerExit a".
    std::string Story() const {
        std::string out;
        std::string last;
        for (auto& l : log) {
            // Folds a stay only when it repeats the line just before it. A doubled enter or exit
            // stays visible, so comparing a Story also catches events sent twice.
            if (l == last && l.find("Stay") != std::string::npos) continue;
            out += (out.empty() ? "" : ", ") + l;
            last = l;
        }
        return out;
    }
};

class ContactTest : public physics_test::PhysicsTest {
protected:
    // Adds a new Recorder at each call, so one object can carry several independent listeners.
    static Recorder* Listen(dg::GameObject* g) { return g->AddComponent<Recorder>(); }
};

TEST_F(ContactTest, FallingBallAndGroundBothHearTheCollision) {
    dg::GameObject* ground = Box("ground", {0, -0.5f, 0}, {10, 1, 10});
    dg::GameObject* ball = Sphere("ball", {0, 1.5f, 0}, 0.5f);
    Body(ball);
    Recorder* g = Listen(ground);
    Recorder* b = Listen(ball);
    // Stops at the first step that gives the ball an event, which is why both logs must hold
    // exactly one line afterwards. The cap of 100 steps turns a missed contact into a failed
    // assertion instead of an endless loop.
    for (int i = 0; i < 100 && b->log.empty(); ++i) dg::Engine::Step();
    ASSERT_EQ(b->log.size(), 1u);
    EXPECT_EQ(b->log[0], "CollisionEnter ground");
    ASSERT_EQ(g->log.size(), 1u);
    EXPECT_EQ(g->log[0], "CollisionEnter ball");

    // Each side sees the other, a normal pointing toward itself and the speed of the impact.
    ASSERT_FALSE(b->lastEnter.contacts.empty());
    EXPECT_GT(b->lastEnter.contacts[0].normal.y, 0.99f);
    EXPECT_EQ(b->lastEnter.contacts[0].thisCollider.get(), ball->GetComponent<dg::Collider>());
    EXPECT_EQ(b->lastEnter.contacts[0].otherCollider.get(), ground->GetComponent<dg::Collider>());
    // The ground has no rigidbody, so the ball's collision carries a null one, while the ground's
    // collision names the ball's body.
    EXPECT_EQ(b->lastEnter.rigidbody.get(), nullptr);
    // Relative velocity is the other side's minus the listener's own. The ball drops 1 unit, from
    // a centre at 1.5 to 0.5, and at 9.81 gravity hits at about sqrt(2 * 9.81 * 1) = 4.4 downward:
    // the ball sees about +4.4 and the ground about -4.4. The bound of 3.5 leaves room for the
    // solver and step size.
    EXPECT_GT(b->lastEnter.relativeVelocity.y, 3.5f);
    ASSERT_FALSE(g->lastEnter.contacts.empty());
    EXPECT_LT(g->lastEnter.contacts[0].normal.y, -0.99f);
    EXPECT_EQ(g->lastEnter.rigidbody.get(), ball->GetComponent<dg::Rigidbody>());
    EXPECT_LT(g->lastEnter.relativeVelocity.y, -3.5f);

    dg::Engine::Step(50);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);
    // 50 steps at rest should give about one stay each; 45 allows for a few lost while the ball
    // settles.
    EXPECT_GE(b->Count("CollisionStay ground"), 45);
    EXPECT_EQ(b->Count("CollisionEnter ground"), 1);

    // A jump to height 5 separates the pair within one step, so the exit must be the newest line
    // on both sides.
    ball->transform()->set_position({0, 5, 0});
    dg::Engine::Step();
    EXPECT_EQ(b->log.back(), "CollisionExit ground");
    EXPECT_EQ(g->log.back(), "CollisionExit ball");
}

TEST_F(ContactTest, TriggerMovedByItsTransformReportsEnterStayExitToBothObjects) {
    dg::GameObject* wall = Box("wall", {0, 0, 0}, {1, 1, 1});
    dg::GameObject* zone = Sphere("zone", {-3, 0, 0}, 0.5f);
    zone->GetComponent<dg::Collider>()->set_isTrigger(true);
    Recorder* w = Listen(wall);
    Recorder* z = Listen(zone);
    // Steps of 0.25 are exact in floating point, so the positions don't drift. The sphere's radius
    // and the wall's half width are both 0.5, so x = -0.75 to 0.75 overlaps: seven positions, one
    // enter and about six stays.
    for (float x = -3.f; x <= 3.f; x += 0.25f) {
        zone->transform()->set_position({x, 0, 0});
        dg::Engine::Step();
    }
    EXPECT_EQ(z->Story(), "TriggerEnter wall, TriggerStay wall, TriggerExit wall");
    EXPECT_EQ(w->Story(), "TriggerEnter zone, TriggerStay zone, TriggerExit zone");
    // Overlapping while |x| < 1: the stays come once a step.
    EXPECT_GE(z->Count("TriggerStay wall"), 5);
}

TEST_F(ContactTest, StaticTriggerSeesAKinematicBodyMovedThroughIt) {
    dg::GameObject* zone = Box("zone", {0, 0, 0}, {2, 2, 2});
    zone->GetComponent<dg::Collider>()->set_isTrigger(true);
    dg::GameObject* mover = Box("mover", {-4, 0, 0}, {0.5f, 0.5f, 0.5f});
    Body(mover)->set_isKinematic(true);
    Recorder* z = Listen(zone);
    Recorder* m = Listen(mover);
    // The zone reaches 1 from its centre and the mover 0.25, so they overlap while |x| < 1.25.
    // That covers x = -1 to 1, five positions, enough for an enter and several stays.
    for (float x = -4.f; x <= 4.f; x += 0.5f) {
        mover->transform()->set_position({x, 0, 0});
        dg::Engine::Step();
    }
    EXPECT_EQ(z->Story(), "TriggerEnter mover, TriggerStay mover, TriggerExit mover");
    EXPECT_EQ(m->Story(), "TriggerEnter zone, TriggerStay zone, TriggerExit zone");
}

TEST_F(ContactTest, KinematicMovedByItsTransformPushesNothingButReportsContacts) {
    Box("ground", {0, -0.5f, 0}, {20, 1, 20});
    dg::GameObject* crate = Box("crate", {0, 0.5f, 0}, {1, 1, 1});
    Body(crate, 5.f);
    dg::Engine::Step(30); // settle
    // Taken after settling, so the later checks measure the push and not the crate's own small
    // shift onto the ground.
    Vector3 rest = crate->transform()->position();

    dg::GameObject* pusher = Box("pusher", {-3, 0.5f, 0}, {1, 1, 1});
    Body(pusher)->set_isKinematic(true);
    Recorder* c = Listen(crate);
    Recorder* p = Listen(pusher);
    dg::Engine::Step();
    // Both boxes are 1 wide, so they touch from x = -1 on, and at the last position, -0.5, they
    // overlap by half a box. Even that depth must not move the crate, and the single enter shows
    // that contact isn't lost and found again on the way.
    for (float x = -3.f; x <= -0.5f; x += 0.25f) {
        pusher->transform()->set_position({x, 0.5f, 0});
        dg::Engine::Step();
    }
    EXPECT_NEAR(crate->transform()->position().x, rest.x, 1e-3f);
    EXPECT_EQ(c->Count("CollisionEnter pusher"), 1);
    EXPECT_EQ(p->Count("CollisionEnter crate"), 1);

    // Moved with MovePosition instead, the same body shoves the crate along.
    pusher->transform()->set_position({-3, 0.5f, 0});
    // Steps once with the pusher back at its start, so the jump away from the crate is over before
    // MovePosition begins.
    dg::Engine::Step();
    auto* rb = pusher->GetComponent<dg::Rigidbody>();
    for (float x = -3.f; x <= 0.5f; x += 0.1f) {
        rb->MovePosition({x, 0.5f, 0});
        dg::Engine::Step();
    }
    // Adding 0.1 repeatedly gathers rounding error, so the last target may be about 0.4 or 0.5;
    // the tolerance of 0.11 accepts both.
    EXPECT_NEAR(pusher->transform()->position().x, 0.5f, 0.11f);
    // With the pusher near 0.5 its front face is near 1.0, which puts the crate's centre near 1.5,
    // well past the bound.
    EXPECT_GT(crate->transform()->position().x, rest.x + 0.5f);
}

TEST_F(ContactTest, TheBodyObjectHearsAboutItsChildColliders) {
    Box("ground", {0, -0.5f, 0}, {10, 1, 10});
    dg::GameObject* root = dg::GameObject::Create("root");
    root->transform()->set_position({0, 1, 0});
    Body(root);
    dg::GameObject* foot = Sphere("foot", {0, 1, 0}, 0.3f);
    // The foot has a collider but no body of its own, and the root has the body but no collider,
    // so contacts of the foot belong to the root's body and both objects must hear them.
    foot->transform()->SetParent(root->transform());
    Recorder* r = Listen(root);
    Recorder* f = Listen(foot);
    for (int i = 0; i < 100 && r->log.empty(); ++i) dg::Engine::Step();
    EXPECT_EQ(r->Count("CollisionEnter ground"), 1);
    EXPECT_EQ(f->Count("CollisionEnter ground"), 1);
    EXPECT_EQ(r->lastEnter.contacts.at(0).thisCollider.get(), foot->GetComponent<dg::Collider>());
    // The body carried its child: the foot rests on the ground.
    dg::Engine::Step(50);
    EXPECT_NEAR(foot->transform()->position().y, 0.3f, 0.02f);
}

TEST_F(ContactTest, TheCollisionMatrixLetsIgnoredLayersPassThrough) {
    const int zombie = dg::LayerMask::NameToLayer("Zombie");
    const int ground = dg::LayerMask::NameToLayer("Ground");
    // The first case relies on the loaded settings ignoring this pair, so a change there stops the
    // test here and not in a puzzling way below.
    ASSERT_TRUE(dg::Physics::GetIgnoreLayerCollision(zombie, zombie));
    struct Case {
        const char* name;
        int floorLayer, ballLayer;
        bool ignoreAtRunTime;
        bool passes;
    };
    const Case cases[] = {
        {"zombies do not collide with zombies", zombie, zombie, false, true},
        {"a zombie stands on the ground", ground, zombie, false, false},
        {"a pair ignored at run time", ground, zombie, true, true},
    };
    for (const Case& c : cases) {
        // Drops the previous case's floor and ball, and any pair ignored at run time.
        dg::Engine::Reset();
        Box("floor", {0, -0.5f, 0}, {10, 1, 10}, c.floorLayer);
        dg::GameObject* ball = Sphere("ball", {0, 1, 0}, 0.5f, c.ballLayer);
        Body(ball);
        Recorder* r = Listen(ball);
        if (c.ignoreAtRunTime) dg::Physics::IgnoreLayerCollision(c.floorLayer, c.ballLayer);
        dg::Engine::Step(60);
        // The floor slab spans y = -1 to 0, so a centre below -1 has gone right through, while a
        // ball that lands rests at 0.5. Comparing with c.passes checks both outcomes.
        EXPECT_EQ(ball->transform()->position().y < -1.f, c.passes) << c.name;
        EXPECT_EQ(r->log.empty(), c.passes) << c.name;
    }
}

TEST_F(ContactTest, ChangingALayerTakesEffectAtTheNextStep) {
    Box("floor", {0, -0.5f, 0}, {10, 1, 10});
    dg::GameObject* ball = Sphere("ball", {0, 0.5f, 0}, 0.5f);
    Body(ball);
    dg::Engine::Step(20);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);
    // Ignoring the pair 0 and 12 changes nothing for a ball still on layer 0; moving the ball to
    // layer 12 is what makes it fall.
    dg::Physics::IgnoreLayerCollision(0, 12);
    ball->set_layer(12);
    dg::Engine::Step(30);
    EXPECT_LT(ball->transform()->position().y, 0.f);
}

// The broad phase filters by the layer matrix, so an ignored pair never exists: a change that allows it while the
// two already overlap must still bring it in, and the pairs the matrix allows keep their contacts.
TEST_F(ContactTest, LayerFilteredPairsComeBackWhenTheMatrixOrALayerAllowsThem) {
    const int zombie = dg::LayerMask::NameToLayer("Zombie");
    // Counts the pairs of the whole Bullet world, so the exact 0 and 1 below hold only while a and
    // b are the sole colliders in the scene.
    auto pairs = [] { return dg::phys::PhysicsWorld::Get().dynamics()->getPairCache()->getNumOverlappingPairs(); };
    struct Case {
        const char* name;
        bool body;     // the second zone rides a kinematic body (a compound child) rather than standing alone
        bool byMatrix; // allowed by the matrix at run time, or by a change of the second zone's layer
    };
    const Case cases[] = {
        {"two zombie triggers, the matrix changed", false, true},
        {"two zombie triggers, a layer changed", false, false},
        {"a trigger and a zombie body, the matrix changed", true, true},
        {"a trigger and a zombie body, a layer changed", true, false},
    };
    for (const Case& c : cases) {
        dg::Engine::Reset();
        dg::Physics::IgnoreLayerCollision(zombie, zombie, true); // as authored
        dg::GameObject* a = Box("a", {0, 0, 0}, {2, 2, 2}, zombie);
        a->GetComponent<dg::Collider>()->set_isTrigger(true);
        dg::GameObject* b = Box("b", {0.5f, 0, 0}, {2, 2, 2}, zombie);
        // With a body, b stays solid and a is the one trigger; otherwise both are triggers. Either
        // way the pair reports trigger events, so all cases share the same expectations.
        if (c.body) Body(b)->set_isKinematic(true);
        else b->GetComponent<dg::Collider>()->set_isTrigger(true);
        Recorder* ra = Listen(a);
        Recorder* rb = Listen(b);
        dg::Engine::Step(2);
        EXPECT_TRUE(ra->log.empty()) << c.name;
        EXPECT_EQ(pairs(), 0) << c.name << ": ignored layers make no broad-phase pair";
        if (c.byMatrix) dg::Physics::IgnoreLayerCollision(zombie, zombie, false);
        else b->set_layer(0);
        // Two steps are needed: the first brings the enter and the second the stay.
        dg::Engine::Step(2);
        EXPECT_EQ(ra->Story(), "TriggerEnter b, TriggerStay b") << c.name;
        EXPECT_EQ(rb->Story(), "TriggerEnter a, TriggerStay a") << c.name;
        EXPECT_EQ(pairs(), 1) << c.name;
        // Ignored again: the pair goes and the touching ends.
        if (c.byMatrix) dg::Physics::IgnoreLayerCollision(zombie, zombie, true);
        else b->set_layer(zombie);
        // Old stays would otherwise be counted below. The check covers stays and the pair count,
        // and leaves open whether an exit is sent.
        ra->log.clear();
        dg::Engine::Step(2);
        EXPECT_EQ(ra->Count("TriggerStay b"), 0) << c.name << ": " << ra->Story();
        EXPECT_EQ(pairs(), 0) << c.name;
    }
}

TEST_F(ContactTest, DisablingAColliderEndsItsContactsWithoutAnExit) {
    dg::GameObject* zone = Box("zone", {0, 0, 0}, {4, 4, 4});
    zone->GetComponent<dg::Collider>()->set_isTrigger(true);
    dg::GameObject* guest = Box("guest", {0, 0, 0}, {1, 1, 1});
    Body(guest)->set_isKinematic(true);
    Recorder* g = Listen(guest);
    dg::Engine::Step(2);
    EXPECT_EQ(g->Story(), "TriggerEnter zone, TriggerStay zone");
    zone->GetComponent<dg::Collider>()->set_enabled(false);
    dg::Engine::Step(2);
    // Story folds repeated stays, so the unchanged text shows that disabling brought no exit and
    // no second enter.
    EXPECT_EQ(g->Story(), "TriggerEnter zone, TriggerStay zone");
    zone->GetComponent<dg::Collider>()->set_enabled(true);
    // A single step, so that the fresh enter is still the last line. Enabling the collider starts
    // the contact anew.
    dg::Engine::Step();
    EXPECT_EQ(g->log.back(), "TriggerEnter zone");
    EXPECT_EQ(g->Count("TriggerExit zone"), 0);
}

TEST_F(ContactTest, StaticSolidsNeverTouchEachOther) {
    // The boxes overlap deeply, but neither has a body or is a trigger, so no hook may fire.
    Recorder* a = Listen(Box("a", {0, 0, 0}, {2, 2, 2}));
    Recorder* b = Listen(Box("b", {0.5f, 0, 0}, {2, 2, 2}));
    dg::Engine::Step(3);
    EXPECT_TRUE(a->log.empty());
    EXPECT_TRUE(b->log.empty());
}

TEST_F(ContactTest, AFailingHookIsLoggedAndTheOtherSideStillHears) {
    Box("ground", {0, -0.5f, 0}, {10, 1, 10});
    dg::GameObject* ball = Sphere("ball", {0, 0.6f, 0}, 0.5f);
    Body(ball);
    Recorder* first = Listen(ball);
    Recorder* second = Listen(ball);
    first->throwOnEnter = true;
    dg::Engine::Step(10);
    // This log is the fixture's, not a Recorder's. The message names the object, the component,
    // the hook and the exception text.
    EXPECT_TRUE(log.Contains("ball (Recorder.OnCollisionEnter): boom"));
    EXPECT_EQ(second->Count("CollisionEnter ground"), 1);
}

// Destroys the other object from inside the hook, while the step is still handing out events.
struct Remover : dg::Component {
    void OnTriggerEnter(dg::Collider* other) override { dg::Destroy(other->gameObject()); }
};

TEST_F(ContactTest, AHookMayDestroyTheOtherObject) {
    dg::GameObject* zone = Box("zone", {0, 0, 0}, {4, 4, 4});
    zone->GetComponent<dg::Collider>()->set_isTrigger(true);
    zone->AddComponent<Remover>();
    // Listens on the same object as the Remover, so it must still be able to read the guest's name
    // although Destroy may already have been called on it.
    Recorder* z = Listen(zone);
    for (int i = 0; i < 3; ++i) {
        dg::GameObject* guest = Box("guest", {0, 0, 0}, {1, 1, 1});
        Body(guest)->set_isKinematic(true);
        dg::Engine::Step(3);
    }
    EXPECT_EQ(z->Count("TriggerEnter guest"), 3);
    // A destroyed guest leaves without an exit, just as a disabled collider does.
    EXPECT_EQ(z->Count("TriggerExit guest"), 0);
    EXPECT_EQ(dg::GameObject::Find("guest"), nullptr);
}

} // namespace

// The bus: exact-type delivery over a snapshot of the list, in registration order, and handlers whose owners
// are destroyed are dropped instead of called.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "foundation/bus/BusMessages.h"
#include "foundation/bus/SimpleEventBus.h"
#include "support/EngineFixture.h"

namespace {

using namespace KelProject::EventBus;

// Every listener writes to this one list, so the order of its entries is the order of calls across
// all objects. It outlives a single test, which is why SetUp clears it.
std::vector<std::string> g_calls;

// With all flags off a listener only records its calls. Each flag makes OnGun disturb the bus in
// the middle of a delivery.
struct Listener {
    std::string name;
    SimpleEventBus* bus = nullptr;
    bool unregisterSelf = false;
    bool throws = false;
    bool postsNested = false;

    void OnGun(GunEvent& e) {
        // The entry is written before any flag acts, so a call that unregisters, throws or posts
        // still leaves its trace, for example "a:gun7".
        g_calls.push_back(name + ":gun" + std::to_string(e.gunId));
        if (unregisterSelf) bus->Unregister(this, &Listener::OnGun);
        if (throws) throw std::runtime_error("handler failed");
        if (postsNested) bus->Post(PlayerEvent(PlayerEvent::Reason::Dead));
    }
    void OnPlayer(const PlayerEvent& e) { g_calls.push_back(name + ":player" + std::to_string(int(e.reason))); }
    // Taking the base type lets one method be registered under several message types. The cast
    // then tells which type really arrived.
    void OnAny(Event& e) {
        g_calls.push_back(name + (dynamic_cast<GunEvent*>(&e) ? ":any-gun" : ":any-other"));
    }
};

// A handler owned by a scene component: it dies with it.
struct ListeningComponent : dg::Component {
    // The count lives inside the component, so it can be read only while the component is alive.
    int heard = 0;
    void OnGun(GunEvent&) { ++heard; }
};

class EventBusTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_calls.clear();
        // OnGun reaches the bus through this pointer when it unregisters itself or posts, so it
        // must be set before the first post.
        for (Listener* l : {&a, &b, &c}) l->bus = &bus;
    }
    // Copies and then empties the list, so each expectation sees only the calls made since the
    // previous Take.
    std::vector<std::string> Take() {
        auto out = g_calls;
        g_calls.clear();
        return out;
    }
    SimpleEventBus bus;
    Listener a{"a"}, b{"b"}, c{"c"};
};

TEST_F(EventBusTest, DeliversInRegistrationOrderAndATwiceRegisteredHandlerOnce) {
    bus.Register(&b, &Listener::OnGun);
    bus.Register(&a, &Listener::OnGun);
    // The second registration of b neither adds an entry nor moves b: the count stays 2 and b is
    // still called before a.
    bus.Register(&b, &Listener::OnGun);
    EXPECT_EQ(bus.HandlerCount(typeid(GunEvent)), 2u);
    bus.Post(GunEvent(GunEvent::State::Init, 7));
    EXPECT_EQ(Take(), (std::vector<std::string>{"b:gun7", "a:gun7"}));

    bus.Unregister(&b, &Listener::OnGun);
    bus.Post(GunEvent(GunEvent::State::Init, 8));
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:gun8"})) << "one unregister removes the single entry";
}

TEST_F(EventBusTest, DispatchIsByExactTypeOnly) {
    bus.Register(typeid(Event), Handler::Of(&a, &Listener::OnAny));
    // The same object and method stand under two types here. They are separate registrations, so
    // each post reaches b through its own type.
    bus.Register(typeid(GunEvent), Handler::Of(&b, &Listener::OnAny));
    bus.Register(typeid(PlayerEvent), Handler::Of(&b, &Listener::OnAny));
    bus.Post(GunEvent(GunEvent::State::Shoot, true));
    bus.Post(PlayerEvent(PlayerEvent::Reason::BeHit));
    EXPECT_EQ(Take(), (std::vector<std::string>{"b:any-gun", "b:any-other"}))
        << "the base-type handler gets nothing; one handler on two types hears each message once";
}

TEST_F(EventBusTest, APostOfANewTypeDoesNothingButLeavesAnEmptyEntry) {
    EXPECT_FALSE(bus.HasEntry(typeid(StateChangedEvent)));
    bus.Post(StateChangedEvent(KelProject::SceneID::Map));
    EXPECT_TRUE(bus.HasEntry(typeid(StateChangedEvent)));
    EXPECT_EQ(bus.HandlerCount(typeid(StateChangedEvent)), 0u);
    // Exit removes the entries themselves and not just the handlers in them, so HasEntry turns
    // false again.
    bus.Exit();
    EXPECT_FALSE(bus.HasEntry(typeid(StateChangedEvent)));
}

TEST_F(EventBusTest, ChangesDuringDeliveryTakeEffectFromTheNextPost) {
    a.unregisterSelf = true;
    bus.Register(&a, &Listener::OnGun);
    bus.Register(&b, &Listener::OnGun);
    // During this post a removes itself from the list, but the delivery walks the copy taken at
    // its start, so b is neither skipped nor called twice.
    bus.Post(GunEvent(GunEvent::State::Reloaded, 1));
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:gun1", "b:gun1"})) << "a handler that leaves is still called";
    bus.Post(GunEvent(GunEvent::State::Reloaded, 2));
    EXPECT_EQ(Take(), (std::vector<std::string>{"b:gun2"}));
}

TEST_F(EventBusTest, ANestedPostFinishesBeforeTheOuterGoesOn) {
    a.postsNested = true;
    bus.Register(&a, &Listener::OnGun);
    bus.Register(&b, &Listener::OnGun);
    bus.Register(&c, &Listener::OnPlayer);
    // Inside its own call a posts a PlayerEvent, and c receives it before that inner Post returns.
    // Only then does the outer delivery move on to b. Reason::Dead has the value 4, hence
    // "player4".
    bus.Post(GunEvent(GunEvent::State::Shoot, 3));
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:gun3", "c:player4", "b:gun3"}));
}

TEST_F(EventBusTest, AThrowingHandlerStopsTheDeliveryAndReachesThePoster) {
    b.throws = true;
    bus.Register(&a, &Listener::OnGun);
    bus.Register(&b, &Listener::OnGun);
    bus.Register(&c, &Listener::OnGun);
    // Delivery runs a, b, c. The entry of b is there because it records before it throws, and c is
    // never reached.
    EXPECT_THROW(bus.Post(GunEvent(GunEvent::State::Shoot, 5)), std::runtime_error);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:gun5", "b:gun5"}));
    b.throws = false;
    bus.Post(GunEvent(GunEvent::State::Shoot, 6));
    EXPECT_EQ(Take().size(), 3u) << "the bus is intact after the failure";
}

TEST_F(EventBusTest, AHandlerOfADestroyedComponentIsDroppedNeverCalled) {
    // The two components are registered on either side of a, so dropping the first entry also
    // tests that a, late and b keep their places.
    auto* early = dg::GameObject::Create("early")->AddComponent<ListeningComponent>();
    auto* late = dg::GameObject::Create("late")->AddComponent<ListeningComponent>();
    bus.Register(early, &ListeningComponent::OnGun);
    bus.Register(&a, &Listener::OnGun);
    bus.Register(late, &ListeningComponent::OnGun);
    bus.Register(&b, &Listener::OnGun);

    dg::DestroyImmediate(early->gameObject());
    bus.Post(GunEvent(GunEvent::State::Equipped, 9));
    EXPECT_EQ(late->heard, 1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:gun9", "b:gun9"})) << "live handlers keep their order";
    // The post took the dead entry out of the list: of four registrations a, late and b remain.
    EXPECT_EQ(bus.HandlerCount(typeid(GunEvent)), 3u);

    // A handler earlier in the same post destroys a later one's owner: the later one is skipped.
    struct Killer {
        // A plain pointer that is stale once OnGun has run, so neither it nor late may be used
        // after the post below.
        ListeningComponent* victim;
        void OnGun(GunEvent&) { dg::DestroyImmediate(victim->gameObject()); }
    } killer{late};
    SimpleEventBus other;
    other.Register(&killer, &Killer::OnGun);
    other.Register(late, &ListeningComponent::OnGun);
    other.Post(GunEvent(GunEvent::State::Equipped, 1));
    // The victim's entry was in the snapshot, yet its owner was gone when its turn came. It was
    // dropped from the list, which leaves only the killer.
    EXPECT_EQ(other.HandlerCount(typeid(GunEvent)), 1u);
}

TEST_F(EventBusTest, AHandlerRegisteredForAnotherMessageTypeIsRefused) {
    // OnGun takes a GunEvent, so calling it with a PlayerEvent would be a wrong cast. The mismatch
    // is caught at registration and logged, and the later post finds nothing to call.
    bus.Register(typeid(PlayerEvent), Handler::Of(&a, &Listener::OnGun));
    EXPECT_TRUE(log.Contains("cannot be registered"));
    bus.Post(PlayerEvent(PlayerEvent::Reason::Dead));
    EXPECT_TRUE(Take().empty());
}

TEST(BusMessagesTest, ConstructorsAndPayloads) {
    // The type of the second argument selects the constructor: a bool sets shootPressed and leaves
    // gunId at 0, an int sets gunId and leaves shootPressed false.
    GunEvent shot(GunEvent::State::Shoot, true);
    EXPECT_TRUE(shot.shootPressed);
    EXPECT_EQ(shot.gunId, 0);
    GunEvent bought(GunEvent::State::Bought, 12);
    EXPECT_EQ(bought.gunId, 12);
    EXPECT_FALSE(bought.shootPressed);

    PlayerEvent gift(PlayerEvent::Reason::GiftGot);
    EXPECT_EQ(&gift.value(std::string("record")), &gift) << "value() returns the same message";
    // any_cast needs the exact stored type, which is why a std::string is passed to value() and
    // not a bare literal.
    EXPECT_EQ(std::any_cast<std::string>(gift.val), "record");
    EXPECT_FALSE(gift.attacker);
}

} // namespace

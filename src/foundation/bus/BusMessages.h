#pragma once
// The bus messages the foundation shares: profile data changes, the held gun, the player, and scene loads.
// Posters may post one message object again and again, so a handler must not keep a message after it returns.
#include <any>
#include <cstdint>
#include <utility>

#include "engine/core/Object.h"
#include "foundation/KelEnums.h"
#include "foundation/bus/EventBus.h"

namespace KelProject {
class GunController;
class PlayerController;
class ZombieBase;
} // namespace KelProject

namespace KelProject::EventBus {

// Profile data changed: the cash balance after every change, or a battle result stored on the map.
class DataChangedEvent : public Event {
public:
    enum class ChangedReason : std::int32_t { GameMoney = 0, MapUpdated = 1 };

    explicit DataChangedEvent(ChangedReason r) : reason(r) {}

    ChangedReason reason;
};

// The held gun: shots, reloads, and the shop's buy, upgrade and equip.
class GunEvent : public Event {
public:
    enum class State : std::int32_t {
        Shoot = 0,
        Equipped = 1,
        Bought = 2,
        Upgraded = 3,
        StartReload = 4,
        Reloaded = 5,
        Ready = 6,
        Init = 7,
    };

    GunEvent(State s, bool pressed) : state(s), shootPressed(pressed) {}
    GunEvent(State s, std::int32_t id) : state(s), gunId(id) {}

    State state;
    std::int32_t gunId = 0;
    bool shootPressed = false;
    float time = 0.f;              // seconds of the hand reload clip, on StartReload
    dg::Ref<GunController> gun;    // never filled by the game's posters
};

// The player: start and end, ready, hit, death, gifts and aid kits.
class PlayerEvent : public Event {
public:
    enum class Reason : std::int32_t {
        PlayerNew = 0,
        PlayerReady = 1,
        PlayerDestroy = 2,
        NearlyDead = 3,
        Dead = 4,
        BeHit = 5,
        GiftGot = 6,
        UseAidMedkit = 7,
    };

    explicit PlayerEvent(Reason r) : reason(r) { attacker.reset(); }

    // Stores the payload and returns the same message, so a poster can fill it while posting.
    template <class V>
    PlayerEvent& value(V v) {
        val = std::move(v);
        return *this;
    }

    dg::Ref<PlayerController> player;
    Reason reason;
    dg::Ref<ZombieBase> attacker;
    std::any val; // the gift record on GiftGot
};

// A scene load ended; id is the scene now current.
class StateChangedEvent : public Event {
public:
    explicit StateChangedEvent(SceneID sceneId) : id(sceneId) {}

    SceneID id;
};

} // namespace KelProject::EventBus

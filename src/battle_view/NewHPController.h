#pragma once
// The world-space HP bars of a battle scene: the scene's controller (bar types, the bar pool, the camera, and
// the rules that size and raise a bar and its numbers by distance and field of view), the chunk pool with the
// bar sprites by colour, and one chunk animation (HP lost or gained). The bars themselves are NewHP.
#include <cstdint>
#include <memory>
#include <vector>

#include "battle_view/NewHPNumberController.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/routine/Routine.h"

namespace dg {
class Animation;
class Camera;
class Sprite;
class SpriteRenderer;
class Transform;
}

namespace KelProject {

class MyPoolManager;
class NewHP;
class NewHPBarController;

// A bar colour's picture.
struct NewHPBarSprite {
    enum class MyColor : std::int32_t { Blue = 0, Black = 1, Red = 2, Yellow = 3, Purple = 4, Green = 5 };
    static void Describe(dg::Fields& f);
    std::shared_ptr<dg::Sprite> sprite;
};

// One chunk of a bar breaking off (HP lost) or growing in (HP gained). A chunk is made once and stays with the
// bar that first took it: when its clip ends it hides and waits under that bar for the bar's next loss, so a hit
// re-places, re-colours and replays a chunk and never re-parents, creates or pools one.
class NewHPAnimation : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    // The chunk spans the lost share [to, from] of the bar body B; a loss from the player flies up in yellow,
    // any other falls in the bar's colour, and a skill's loss is purple.
    void SubHP(dg::Transform& bar, const std::shared_ptr<dg::Sprite>& sprite, float from, float to, bool isPlayer,
               NewHPNumberController::MyType kind, NewHPBarController* controller);
    // A green chunk over the gained share from the bar's start.
    void AddHP(dg::Transform& bar, float fraction, NewHPBarController* controller);
    void OnEnd(); // the end of its clips

    // Whether the chunk is showing a loss or gain now (false once its clip ended).
    bool inFlight() const { return inFlight_; }

    dg::Ref<dg::Transform> rect;
    dg::Ref<dg::Animation> anim;
    dg::Ref<dg::SpriteRenderer> spriteRenderer;
    dg::Ref<NewHPBarController> newHPBarController;
    dg::Ref<NewHP> ownerBar; // the bar the chunk stays with; it returns there when its clip ends
    std::uint64_t launch = 0; // the owner bar's count of shown losses and gains when this chunk last started

private:
    void Place(dg::Transform& bar, float left, float width, bool raised);
    void Play(const char* clip, const std::shared_ptr<dg::Sprite>& sprite);
    bool inFlight_ = false;
};

// The chunk pool and the bar sprites by colour.
class NewHPBarController : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    // A chunk from the chunk pool, for a bar that has none waiting (the bar keeps it from then on).
    NewHPAnimation* SpawnNewHPLost();
    // Gives a chunk that lost its bar back to the chunk pool.
    void DespawnNewHPLost(dg::GameObject* obj);
    // The sprite of a colour; null for a colour without an entry.
    std::shared_ptr<dg::Sprite> GetSprite(NewHPBarSprite::MyColor color) const;
    // Pixel width of entry 0's picture (1 without one, so that a layout never collapses to nothing).
    float GetTextureWidth() const;
    void Init();

    dg::Ref<MyPoolManager> poolManager; // template pool 0: the chunk
    std::vector<NewHPBarSprite> listNewHPBarSprite;
};

class NewHPController : public dg::Component {
public:
    // What a bar is for.
    struct NewHPType {
        enum class MyType : std::int32_t {
            ZombieNormal = 0, ZombieBoss = 1, Ally = 2, Enemy = 3, ZombieShield = 4, CharacterShield = 5, Drone = 6,
        };
        static void Describe(dg::Fields& f);

        MyType myType = MyType::ZombieNormal;
        NewHPBarSprite::MyColor barColor = NewHPBarSprite::MyColor::Red;
        dg::Vector3 scale{1.f, 1.f, 1.f};
        bool showNumTotalHP = false;
        float alphaHeight = 0.f;
    };
    using MyType = NewHPType::MyType;

    static void Describe(dg::Fields& f);
    void Awake() override;
    void OnDestroy() override;

    // A bar from the pool, at the origin, set up with the three controllers; null without a bar pool.
    NewHP* Spawn();
    // Every live bar back to the pool, moved far away first (returned bars keep running).
    void DespawnAll();
    void Despawn(dg::GameObject* obj);
    // Entry `type` of the type list; the first entry (or defaults) for a type without one.
    const NewHPType& GetNewHPTypeByType(MyType type) const;

    // The field-of-view factor of the camera.
    float GetScaleByFOV() const;
    float GetScale(float v) const;
    float GetOffset(float v) const;
    float GetNumberScale(float v) const;
    float GetNumberForce(float v) const;
    // The distance rule: a value between its limits at distance r from the camera (the band, the curve, and
    // the linear shrink to nothing closer than minDistance).
    float ByDistance(float r, float minValue, float maxValue) const;
    // The same rule for two pairs of limits at one distance, the curve read once: each value is the bits
    // ByDistance gives for its pair (a bar's size and lift, a number's size and force).
    struct Pair {
        float first, second;
    };
    Pair ByDistance(float r, float minFirst, float maxFirst, float minSecond, float maxSecond) const;

    static inline bool IsCheatShowRemainHP = false;
    static inline dg::Ref<NewHPController> Instance;

    std::vector<NewHPType> listNewHPType;
    dg::Ref<MyPoolManager> pool; // template pool 0: the bar
    dg::Ref<NewHPBarController> newHPBarController;
    dg::Ref<NewHPNumberController> newHPNumberController;
    dg::Vector3 offsetNumberDecreaseDown{0.f, 0.f, 0.f};
    float alphaScaleNumberDecreaseDown = 1.f;
    dg::Ref<dg::Camera> cam;
    float minDistance = 2.f, maxDistance = 20.f;
    dg::AnimationCurve curve = dg::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
    float minScale = 0.004f, maxScale = 0.02f;
    float minOffsetY = 0.3f, maxOffsetY = 0.8f;
    float smoothTime = 0.05f;
    float minNumberScale = 0.6f, maxNumberScale = 3.f;
    float minNumberForce = 1.f, maxNumberForce = 2.f;
    float minNumberHPScaleByVal = 0.5f, maxNumberHPScaleByVal = 1.f;
    float minFOV = 30.f, maxFOV = 90.f;
    float minValueFOV = 0.6f, maxValueFOV = 1.4f;

private:
    float ByCurve(float v, float minValue, float maxValue) const;
    dg::Routine FindCamera();
};

} // namespace KelProject

DG_ENUM_NAMES(KelProject::NewHPBarSprite::MyColor, {"Blue", KelProject::NewHPBarSprite::MyColor::Blue},
              {"Black", KelProject::NewHPBarSprite::MyColor::Black}, {"Red", KelProject::NewHPBarSprite::MyColor::Red},
              {"Yellow", KelProject::NewHPBarSprite::MyColor::Yellow},
              {"Purple", KelProject::NewHPBarSprite::MyColor::Purple},
              {"Green", KelProject::NewHPBarSprite::MyColor::Green});
DG_ENUM_NAMES(KelProject::NewHPController::MyType, {"ZombieNormal", KelProject::NewHPController::MyType::ZombieNormal},
              {"ZombieBoss", KelProject::NewHPController::MyType::ZombieBoss},
              {"Ally", KelProject::NewHPController::MyType::Ally}, {"Enemy", KelProject::NewHPController::MyType::Enemy},
              {"ZombieShield", KelProject::NewHPController::MyType::ZombieShield},
              {"CharacterShield", KelProject::NewHPController::MyType::CharacterShield},
              {"Drone", KelProject::NewHPController::MyType::Drone});

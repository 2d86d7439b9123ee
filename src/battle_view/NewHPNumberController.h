#pragma once
// Damage and heal numbers over the HP bars. Numbers are made once from the controller's pool and kept: one whose
// life is over hides and waits in the controller, so a hit re-places, re-colours and re-texts a waiting number
// (a new one is made only while more are in flight than ever before, up to a budget: past it the number launched
// longest ago starts over with the new hit, as no one reads dozens of numbers at once). A loss launches a damage number from the broken-off chunk: it flies
// on a ballistic path, grows and fades by authored curves (updated in steps of 0.05 s while the motion stays
// smooth) and goes back to its pool when its life is over. The kind of hit picks the colour, the glyph set, the
// launch and an optional skull. A gain shows a heal number animated by its clip, which ends by calling OnEnd.
#include <cstdint>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "foundation/pool/IPoolable.h"

namespace dg {
class Animation;
class Sprite;
class SpriteRenderer;
class Transform;
}

namespace KelProject {

class BitmapFontSequenceSpriteRenderer;
class MyPoolManager;
class NewHPNumberAdd;
class NewHPNumberLost;

class NewHPNumberController : public dg::Component {
public:
    // One kind of number.
    struct NewHPNumberLostStruct {
        enum class MyType : std::int32_t {
            Normal = 0, Crit = 1, HeadShot = 2, SkillNormal = 3, SkillCrit = 4, SkillHeadShot = 5, Heal = 6,
            HeadShotCrit = 7,
        };
        static void Describe(dg::Fields& f);

        MyType type = MyType::Normal;
        float fly = 1.f;          // upward launch speed of an isUp number, before the force factor
        float x = 0.5f;           // half-width of the random sideways launch speed of an isUp number
        dg::Color color = dg::Color::white();
        bool showSkull = false;
        std::vector<std::shared_ptr<dg::Sprite>> sprites; // 0..9 the digits, 12 the dot, 13 the K
    };
    using MyType = NewHPNumberLostStruct::MyType;

    static void Describe(dg::Fields& f);

    // Launches a damage number of the kind; a kind without an entry shows nothing (logged once).
    void ShowSubNumber(std::int32_t damage, bool isUp, MyType kind, dg::Vector3 position, dg::Quaternion rotation,
                       float scale, float force);
    void Spawn(std::int32_t damage, bool isUp, dg::Vector3 position, dg::Quaternion rotation, float scale, float force,
               const NewHPNumberLostStruct& entry);
    // A heal number in the colour and glyphs of the Heal entry.
    void ShowAddHP(std::int32_t value, dg::Vector3 position, dg::Quaternion rotation, float scale);
    // Ends a number's showing: it hides and waits for the next one.
    void Despawn(dg::GameObject* obj);
    void Despawn(NewHPNumberLost* number);
    void Despawn(NewHPNumberAdd* number);
    void Init();
    // The damage and heal numbers showing now, in the order they were first made.
    std::vector<NewHPNumberLost*> DamageNumbersInFlight() const;
    std::vector<NewHPNumberAdd*> HealNumbersInFlight() const;

    // Damage numbers in the air at most; a hit beyond it takes over the one launched longest ago.
    static constexpr std::size_t kMaxDamageNumbers = 64;

    static MyType GetHpLostReason(bool isHeadShot, bool isCritical);
    static MyType GetBeingExplodedReason(bool isGrenade, bool isCritical);
    static bool IsHPLostBySkill() { return false; }

    std::vector<NewHPNumberLostStruct> listNewHPNumberLostStruct; // by kind
    dg::Ref<MyPoolManager> pool; // template pool 0 the damage number, 1 the heal number
    dg::Vector3 accelerationUp{0.f, -9.8f, 0.f};
    dg::Vector3 accelerationDown{0.f, 1.f, 0.f};

private:
    const NewHPNumberLostStruct* Entry(MyType kind);
    // A waiting number of the template, or a new one from the pool (kept from then on); null without either.
    template <class Number>
    Number* Take(std::int32_t templateIndex, std::vector<dg::Ref<Number>>& idle, std::vector<dg::Ref<Number>>& made,
                 dg::Vector3 position, dg::Quaternion rotation);
    // The damage number launched longest ago that is still in flight (null when none is).
    NewHPNumberLost* OldestInFlight();
    bool reportedMissing_ = false;
    std::vector<dg::Ref<NewHPNumberLost>> damageMade_, damageIdle_;
    // Damage numbers in launch order with the launch they stand for (a number launched again is listed again).
    std::deque<std::pair<dg::Ref<NewHPNumberLost>, std::uint64_t>> launched_;
    std::uint64_t launches_ = 0;
    std::vector<dg::Ref<NewHPNumberAdd>> healMade_, healIdle_;
};

// One flying damage number.
class NewHPNumberLost : public dg::Component, public IPoolable {
public:
    static void Describe(dg::Fields& f);
    void Awake() override;
    void Update() override;

    void Init(NewHPNumberController* controller, std::int32_t damage, float scale, dg::Color color,
              dg::Vector3 velocity, dg::Vector3 acceleration, bool showSkull,
              const std::vector<std::shared_ptr<dg::Sprite>>& sprites);
    void OnSpawn() override;
    void OnDespawn(bool isPreloaded) override;
    bool inFlight() const { return inFlight_; }

    dg::Ref<NewHPNumberController> showDamageController;
    float lifetime = 1.f;
    float counter = 0.f;
    dg::AnimationCurve scaleCurve = dg::AnimationCurve::Linear(0.f, 1.f, 1.f, 1.f);
    dg::AnimationCurve alphaCurve = dg::AnimationCurve::Linear(0.f, 1.f, 1.f, 0.f);
    float scale = 1.f;
    float timeUpdate = 0.f;
    dg::Ref<dg::Transform> cachedTransform;
    dg::Vector3 position, velocity, acceleration;
    dg::Ref<BitmapFontSequenceSpriteRenderer> damageSpriteRenderer;
    dg::Ref<dg::SpriteRenderer> skull;
    dg::Color color = dg::Color::white();

    static constexpr float kLookStep = 0.05f; // seconds between size and opacity updates

private:
    friend class NewHPNumberController;
    void ApplyLook(float t);
    bool inFlight_ = false;
    bool kept_ = false;        // listed among the controller's numbers
    std::uint64_t launch_ = 0; // the controller's count of launches when this one was launched last
};

// One heal number, moved by its clip.
class NewHPNumberAdd : public dg::Component, public IPoolable {
public:
    static void Describe(dg::Fields& f);

    void Init(NewHPNumberController* controller, std::int32_t value, float scale, dg::Color color,
              const std::vector<std::shared_ptr<dg::Sprite>>& sprites);
    void OnSpawn() override;
    void OnDespawn(bool isPreloaded) override;
    void OnEnd(); // the end of its clip
    bool inFlight() const { return inFlight_; }

    dg::Ref<dg::Animation> anim;
    dg::Ref<NewHPNumberController> showDamageController;
    dg::Ref<BitmapFontSequenceSpriteRenderer> damageSpriteRenderer;
    dg::Color color = dg::Color::white();

private:
    friend class NewHPNumberController;
    bool inFlight_ = false;
    bool kept_ = false; // listed among the controller's numbers
};

} // namespace KelProject

DG_ENUM_NAMES(KelProject::NewHPNumberController::MyType,
              {"Normal", KelProject::NewHPNumberController::MyType::Normal},
              {"Crit", KelProject::NewHPNumberController::MyType::Crit},
              {"HeadShot", KelProject::NewHPNumberController::MyType::HeadShot},
              {"SkillNormal", KelProject::NewHPNumberController::MyType::SkillNormal},
              {"SkillCrit", KelProject::NewHPNumberController::MyType::SkillCrit},
              {"SkillHeadShot", KelProject::NewHPNumberController::MyType::SkillHeadShot},
              {"Heal", KelProject::NewHPNumberController::MyType::Heal},
              {"HeadShotCrit", KelProject::NewHPNumberController::MyType::HeadShotCrit});

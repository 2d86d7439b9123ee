#pragma once
// One world-space HP bar: bound to an owner (a zombie's HP anchor), it follows it a little behind, faces the
// way the camera looks, keeps a readable size at any distance, and shows each loss as a chunk breaking off with
// a flying damage number. Normal zombies' bars stay hidden until their first loss.
#include <cstdint>
#include <vector>

#include "battle_view/NewHPController.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace dg {
class Animation;
class SpriteRenderer;
class Transform;
}

namespace KelProject {

class BitmapFontSequenceSpriteRenderer;

class NewHP : public dg::Component {
public:
    using MyType = NewHPController::MyType;
    using NumberKind = NewHPNumberController::MyType;

    static void Describe(dg::Fields& f);
    void Update() override;

    void Init(NewHPController* controller, NewHPBarController* barController, NewHPNumberController* numberController);
    void SetData(MyType type, dg::Transform* owner, std::int32_t maxHP, float curHP);
    // A loss: shows the bar, takes the maximum, and breaks off the lost share with its number.
    void SubHP(NumberKind kind, std::int32_t maxHP, float hitDamage, bool isPlayer);
    void AddHP(float value);
    void Revive(MyType type, dg::Transform* owner, float alphaHeight, std::int32_t maxHP, float curHP);
    void Dead();
    void OnEnd(); // the end of "HPInvisible"

    // A chunk whose clip ended waits here for this bar's next loss or gain.
    void ReturnChunk(NewHPAnimation* chunk);

    // The fill's share: current over maximum HP, 0 when the maximum is 0 or less (never NaN).
    float Fraction() const;
    // One step of the critically damped spring towards `target`.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                            float deltaTime);

    NewHPController::NewHPType newHPType;
    dg::Ref<dg::Transform> owner;
    float alphaHeight = 0.f;
    dg::Ref<dg::Animation> anim;
    dg::Ref<dg::Transform> dummy;
    dg::Ref<dg::Transform> all;
    dg::Ref<dg::SpriteRenderer> back, fore;
    dg::Ref<dg::SpriteRenderer> imageBegin, imageEnd;
    std::int32_t maxHP = 0;
    float curHP = 0.f;
    dg::Ref<NewHPController> newHPController;
    dg::Ref<NewHPBarController> newHPBarController;
    dg::Ref<NewHPNumberController> newHPNumberController;
    dg::Ref<BitmapFontSequenceSpriteRenderer> numHP;
    std::int32_t reverse = 1;
    float beta = 1.f;
    float cacheCurHP = 0.f;
    float alpha = 0.f;

    static constexpr dg::Vector3 kParked{-10000.f, -10000.f, -10000.f};
    // Chunks one bar shows at once at most: a loss beyond it starts over the chunk launched longest ago, so a bar
    // under a stream of hits neither makes nor carries (and moves) an ever longer tail of pieces.
    static constexpr std::size_t kMaxChunks = 8;

private:
    void UpdateTransform();
    void UpdateDigits();
    void SetFill();
    void ShowTotal(std::int32_t value);
    float ShownHP() const;
    float CameraDistance() const;
    dg::Vector3 NumberAt(const NewHPAnimation* chunk) const; // the middle of the chunk's picture
    void ShowSubNumber(float value, bool isPlayer, NumberKind kind, NewHPAnimation* chunk);
    void SpawnLostChunk(float from, float to, bool isPlayer, NumberKind kind, float value);
    // A waiting chunk of this bar, or one from the chunk pool made this bar's own, or past the budget the one
    // launched longest ago; null without any.
    NewHPAnimation* TakeChunk();

    std::vector<dg::Ref<NewHPAnimation>> idleChunks_; // this bar's chunks whose clips ended
    std::vector<dg::Ref<NewHPAnimation>> ownChunks_;  // every chunk this bar made its own, at most the budget
    std::uint64_t launches_ = 0;                      // the losses and gains shown, counting the chunks' starts
    // What the last frame's placement left: the camera's forward the bar was turned to, and the bar's change
    // count after its writes (moved by any later edit of the bar or of a transform above it).
    bool faced_ = false;
    dg::Vector3 facedForward_;
    std::uint32_t placedVersion_ = 0;
};

} // namespace KelProject

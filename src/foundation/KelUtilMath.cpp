/*
 * Gathers stateless helpers for easing, smoothing and direction vectors, together with lookups of
 * resource paths and small changes to scene objects. The facing methods work in layers: a
 * direction is computed from two positions, optionally blended with the current forward vector,
 * and then written to the transform. Lookups answer an unknown id with an empty string. State
 * outside the arguments comes in through the shared random generator, the configuration manager
 * and one static scratch array.
 */
#include "foundation/KelUtil.h"

#include <charconv>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/TextMesh.h"
#include "engine/util/SystemRandom.h"
#include "engine/util/Text.h"
#include "foundation/KelDefine.h"
#include "foundation/KelParams.h"
#include "foundation/config/ConfigEff.h"
#include "foundation/config/ConfigIndexLookup.h"
#include "foundation/config/ConfigManager.h"
#include "game/KelSystem.h"

namespace KelProject {

namespace {

constexpr float kHalfPi = std::numbers::pi_v<float> / 2;

// Clamping t keeps a large step from overshooting the wanted direction. The blend is linear and is
// not normalised, so between two different unit vectors it is shorter than one.
dg::Vector3 StepToward(dg::Vector3 current, dg::Vector3 wanted, float t) {
    return current + (wanted - current) * dg::Mathf::Clamp01(t);
}

} // namespace

// Shifts the sine by a quarter turn so that progress 0 gives -1 + 1 = 0 and progress 1 gives 0 + 1
// = 1, starting slowly.
float KelUtil::SineEaseIn(float p) { return std::sin((p - 1) * kHalfPi) + 1; }
float KelUtil::SineEaseOut(float p) { return std::sin(p * kHalfPi); }
// Ends exactly at 1 but starts at 2^-10, about 0.001, not at 0.
float KelUtil::easeInExpo(float p) { return std::pow(2.f, 10 * (p - 1)); }

// t is the elapsed time, b the start value, c the total change and d the duration. At t = d the
// result is b + c * (1 - 2^-10), just short of the end, so a caller that needs the exact end value
// must set it itself.
float KelUtil::easeOutExpo(float t, float b, float c, float d) {
    if (d == 0) return b + c; // a motion without duration is already at its end
    return c * (1 - std::pow(2.f, -10 * t / d)) + b;
}

float KelUtil::easeInCubic(float p) { return p * p * p; }

// alpha 0 keeps the old value and 1 takes the new one. It is not clamped, so values outside that
// range overshoot.
float KelUtil::lowPass(float oldValue, float newValue, float alpha) { return oldValue + (newValue - oldValue) * alpha; }

// output is both the previous state and the result, so the caller has to keep it from one call to
// the next for the smoothing to build up.
void KelUtil::lowPassVector3(dg::Vector3 input, dg::Vector3& output, float alpha) {
    output.x = lowPass(output.x, input.x, alpha);
    output.y = lowPass(output.y, input.y, alpha);
    output.z = lowPass(output.z, input.z, alpha);
}

dg::Vector3 KelUtil::SetVectorLength(dg::Vector3 v, float size) {
    // A vector this short has no usable direction, and normalising it would divide by almost
    // nothing.
    if (v.magnitude() <= 1e-5f) return dg::Vector3::zero();
    return dg::Vector3::Normalize(v) * size;
}

bool KelUtil::LinePlaneIntersection(dg::Vector3& point, dg::Vector3 linePoint, dg::Vector3 lineVec,
                                    dg::Vector3 planeNormal, dg::Vector3 planePoint) {
    // Set first, so that the caller finds a defined value even when the method returns false.
    point = dg::Vector3::zero();
    const float denominator = dg::Vector3::Dot(lineVec, planeNormal);
    // Zero means the line runs parallel to the plane. A line lying inside the plane is also
    // reported as no intersection.
    if (denominator == 0) return false;
    const float t = dg::Vector3::Dot(planePoint - linePoint, planeNormal) / denominator;
    point = linePoint + SetVectorLength(lineVec, t);
    return true;
}

// The vector runs from the target to the object, so a transform that takes it as forward points
// that axis away from the target. Dropping y keeps the object upright when the two stand at
// different heights.
dg::Vector3 KelUtil::FaceDirection(dg::Vector3 objPosition, dg::Vector3 targetPosition) {
    dg::Vector3 d = objPosition - targetPosition;
    d.y = 0;
    return dg::Vector3::Normalize(d);
}

dg::Vector3 KelUtil::LookDirection(dg::Vector3 objPosition, dg::Vector3 targetPosition) {
    return dg::Vector3::Normalize(objPosition - targetPosition);
}

void KelUtil::FaceObjectTo(dg::Transform& obj, const dg::Transform& target) {
    obj.set_forward(FaceDirection(obj.position(), target.position()));
}

void KelUtil::LookAtObject(dg::Transform& obj, const dg::Transform& target) {
    obj.set_forward(LookDirection(obj.position(), target.position()));
}

void KelUtil::LerpFaceObjectTo(dg::Transform& obj, const dg::Transform& target, float t) {
    obj.set_forward(StepToward(obj.forward(), FaceDirection(obj.position(), target.position()), t));
}

void KelUtil::LerpLookAtObject(dg::Transform& obj, const dg::Transform& target, float t) {
    obj.set_forward(StepToward(obj.forward(), LookDirection(obj.position(), target.position()), t));
}

// One draw is compared with stacked bands: up to fast is FAST, the next stretch of width normal is
// NORMAL, and the rest is SLOW. With bands of 0.2 and 0.5, a draw of 0.6 would be NORMAL. A draw
// is taken from the shared generator for every difficulty, so each call advances its sequence by
// one.
float KelUtil::GetMovingTimeZombie(std::int32_t difficulty) {
    const auto r = static_cast<float>(KelSystem::SharedRandom().NextDouble());
    // For other difficulties both bands stay at zero, so any draw above 0 gives SLOW.
    float fast = 0, normal = 0;
    if (difficulty == 1) {
        fast = VelocityParam::RATE_EASY_FAST;
        normal = VelocityParam::RATE_EASY_NORMAL;
    } else if (difficulty == 2 || difficulty == 3) {
        fast = VelocityParam::RATE_NORMAL_FAST;
        normal = VelocityParam::RATE_NORMAL_NORMAL;
    }
    if (r <= fast) return VelocityParam::FAST;
    if (r <= fast + normal) return VelocityParam::NORMAL;
    return VelocityParam::SLOW;
}

// The id picks the folder and is also the index into EquipResources, so the order of that table
// must follow the ids.
std::string KelUtil::GetEquipmentSourcePath(std::int32_t equipId) {
    if (equipId == 1 || equipId == 2)
        return std::string(KelDefine::Hat_Equip_Path) + std::string(EquipResources[static_cast<std::size_t>(equipId)]);
    if (equipId == 3 || equipId == 4)
        return std::string(KelDefine::Shield_Equip_Path) +
               std::string(EquipResources[static_cast<std::size_t>(equipId)]);
    return "";
}

std::string KelUtil::GetPathEffByID(EffectID effectID) {
    const auto& effects = ConfigManager::instance().configEff;
    // The table pointer can be null, and then there is no row to look up.
    if (!effects) return "";
    auto row = FindByIndexOrNull<std::uint16_t>(*effects, "id", static_cast<std::int32_t>(effectID));
    return row ? row->path : "";
}

int KelUtil::GetKelLayer(const dg::GameObject& obj) { return obj.layer(); }

// Sets the object itself and then descends through its children, inactive or not as far as this
// loop is concerned; null children are skipped.
void KelUtil::SetLayerTree(dg::Transform& transform, int layer) {
    transform.gameObject()->set_layer(layer);
    for (int i = 0; i < transform.childCount(); ++i) {
        if (dg::Transform* child = transform.GetChild(i)) SetLayerTree(*child, layer);
    }
}

void KelUtil::SetAlphaForTextMesh(dg::TextMesh& text, float alpha) { text.color.a = alpha; }

dg::Color KelUtil::HexToColor(std::string_view hex) {
    // std::from_chars accepts no prefix for base 16, so "0x" and "#" have to go first.
    const std::string digits = dg::ReplaceAll(dg::ReplaceAll(hex, "0x", ""), "#", "");
    std::uint32_t v = 0;
    const char* end = digits.data() + digits.size();
    auto [ptr, ec] = std::from_chars(digits.data(), end, v, 16);
    // Comparing ptr with end rejects text that is only partly hexadecimal: "12G" would otherwise
    // parse as 0x12. A value beyond 32 bits is reported through ec.
    if (digits.empty() || ec != std::errc() || ptr != end) {
        dg::Debug::LogError("HexToColor: \"" + std::string(hex) + "\" is not a hexadecimal colour; black instead");
        return dg::Color(0, 0, 0, 1);
    }
    return dg::Color(static_cast<float>(v >> 16 & 255), static_cast<float>(v >> 8 & 255), static_cast<float>(v & 255),
                     1);
}

// Every caller gets the same array and it is not cleared in between. A caller must fill what it
// reads and must not hold its contents across code that may use the array too.
std::array<std::int32_t, 10>& KelUtil::GetTempIntArray() {
    static std::array<std::int32_t, 10> tempIntArr{};
    return tempIntArr;
}

} // namespace KelProject

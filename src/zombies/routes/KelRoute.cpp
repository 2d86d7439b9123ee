#include "zombies/routes/KelRoute.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"

namespace KelProject {

void KelRoute::Describe(dg::Fields& f) {
    f.Field("spline",      &KelRoute::spline)
     .Field("numSegments", &KelRoute::numSegments);
}
DG_REGISTER_COMPONENT(KelRoute);

void KelRoute::Awake() {
    if (!spline) spline = dg::Ref<dg::Spline>(GetComponent<dg::Spline>());
}

void KelRoute::CalculateSegments() {
    if (!spline) spline = dg::Ref<dg::Spline>(GetComponent<dg::Spline>());
    positions.clear();
    orientations.clear();
    const dg::Spline* curve = spline.get();
    if (!curve) {
        dg::Debug::LogError("KelRoute \"" + gameObject()->name() + "\": no Spline to sample; the route stays unsampled");
        return;
    }
    // A count below one would divide by zero below; one straight piece is the least a route can be.
    if (numSegments < 1) {
        dg::Debug::LogError("KelRoute \"" + gameObject()->name() + "\": numSegments " + std::to_string(numSegments) +
                            " is below 1; sampled as 1");
        numSegments = 1;
    }
    const dg::Vector3 up = transform()->up();
    const auto count = static_cast<std::size_t>(numSegments) + 1;
    positions.reserve(count);
    orientations.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const float p = static_cast<float>(i) / static_cast<float>(numSegments);
        positions.push_back(curve->GetPoint(p));
        orientations.push_back(curve->GetOrientation(p, up));
    }
}

namespace {
// The sample table's value at a route factor: the last sample from 1 on, the first at or below 0 (or for a
// factor that is not a number), else `blend` of the two samples around the factor by the share between them.
template <class T, class Blend>
T SampleAt(const std::vector<T>& samples, float t, Blend blend) {
    if (t >= 1.f) return samples.back();
    if (!(t > 0.f) || samples.size() < 2) return samples.front();
    const std::size_t segments = samples.size() - 1;
    const float s = static_cast<float>(segments) * t;
    // A factor just under 1 can round up to the last sample's index with a count that is not a power of two.
    const std::size_t k = std::min(static_cast<std::size_t>(s), segments - 1);
    return blend(samples[k], samples[k + 1], std::clamp(s - static_cast<float>(k), 0.f, 1.f));
}
} // namespace

dg::Vector3 KelRoute::GetPositionOnRoute(float t) const {
    if (positions.empty()) return transform()->position();
    return SampleAt(positions, t, [](dg::Vector3 a, dg::Vector3 b, float f) { return a + (b - a) * f; });
}

dg::Quaternion KelRoute::GetOrientationOnRoute(float t) const {
    if (orientations.empty()) return transform()->rotation();
    // The normalised blend, not a spherical one: the samples lie close enough together for it.
    return SampleAt(orientations, t, [](dg::Quaternion a, dg::Quaternion b, float f) { return dg::Quaternion::Lerp(a, b, f); });
}

float KelRoute::GetLength() const {
    const dg::Spline* curve = spline ? spline.get() : GetComponent<dg::Spline>();
    return curve ? curve->GetLength() : 0.f;
}

bool KelRoute::IsUsable() const {
    const float length = GetLength();
    return isValid() && std::isfinite(length) && length > 0.f;
}

std::optional<dg::Vector3> KelRoute::StartPosition() const {
    const dg::Transform* first = transform()->GetChild(0);
    if (!first) return std::nullopt;
    return first->position();
}

} // namespace KelProject

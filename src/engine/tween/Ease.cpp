/*
 * Forwards the public easing call to the inline curves.
 */
#include "engine/tween/Ease.h"

#include "engine/tween/EaseCurves.h"

namespace dg {

float Easing::Evaluate(Ease ease, float t) { return detail::EaseCurve(ease, t); }

} // namespace dg

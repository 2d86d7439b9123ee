#pragma once
// Easing: how a tween's fraction of time (0..1) becomes a fraction of the way (0 at the start, 1 at the end).
// The curves are the classic Penner set written on the normalised fraction, so every curve starts at exactly 0
// and ends at exactly 1 whatever the duration; back and elastic overshoot on the way, bounce stays within 0..1.
// The foundation keeps the game's own easing table (the f(t, b, c, d) form with its quirks) apart from this
// one: the timetable's shapes depend on its exact float results, which a shared code path would change.
#include "engine/core/Fields.h"

namespace dg {

enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InSine, OutSine, InOutSine,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

class Easing {
public:
    // The eased fraction at the time fraction t. t outside 0..1 is clamped; a NaN reads as 0.
    static float Evaluate(Ease ease, float t);
    // The overshoot of the back curves (the classic 1.70158: about 10% past the end).
    static constexpr float kBackOvershoot = 1.70158f;
};

} // namespace dg

DG_ENUM_NAMES(dg::Ease, {"Linear", dg::Ease::Linear}, {"InQuad", dg::Ease::InQuad}, {"OutQuad", dg::Ease::OutQuad},
              {"InOutQuad", dg::Ease::InOutQuad}, {"InCubic", dg::Ease::InCubic}, {"OutCubic", dg::Ease::OutCubic},
              {"InOutCubic", dg::Ease::InOutCubic}, {"InSine", dg::Ease::InSine}, {"OutSine", dg::Ease::OutSine},
              {"InOutSine", dg::Ease::InOutSine}, {"InBack", dg::Ease::InBack}, {"OutBack", dg::Ease::OutBack},
              {"InOutBack", dg::Ease::InOutBack}, {"InElastic", dg::Ease::InElastic},
              {"OutElastic", dg::Ease::OutElastic}, {"InOutElastic", dg::Ease::InOutElastic},
              {"InBounce", dg::Ease::InBounce}, {"OutBounce", dg::Ease::OutBounce},
              {"InOutBounce", dg::Ease::InOutBounce});

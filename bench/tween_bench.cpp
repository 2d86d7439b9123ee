// The cost of the tween phase with 10,000 live tweens (budget: 0.5 ms a frame). Each tween loops for ever so
// the count stays put; the eases are mixed so the switch over curves is exercised as in a busy menu.
// Three kinds: float fields of components, local positions of transforms (each write marks the transform's
// world matrix stale), and a mix of positions, Euler rotations, scales and sprite fades.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace {

constexpr int kTweens = 10000;

struct Dial : dg::Component {
    float value = 0.f;
    static void Describe(dg::Fields&) {}
};
DG_REGISTER_COMPONENT(Dial);

const dg::Ease kEases[] = {dg::Ease::Linear, dg::Ease::OutQuad, dg::Ease::InOutCubic, dg::Ease::OutSine,
                           dg::Ease::OutBack, dg::Ease::OutBounce, dg::Ease::OutElastic};

dg::Tween Loop(dg::Tween t, int i) {
    return t.SetEase(kEases[i % std::size(kEases)]).SetLoops(-1, dg::LoopType::Yoyo);
}

void Build(int kind) {
    dg::Debug::SetEchoToStderr(false);
    dg::Engine::Reset();
    for (int i = 0; i < kTweens; ++i) {
        dg::GameObject* go = dg::GameObject::Create("t");
        const float d = 0.5f + 0.001f * static_cast<float>(i % 500);
        if (kind == 0) {
            auto* dial = go->AddComponent<Dial>();
            Loop(dg::Tweens::To([dial] { return dial->value; }, [dial](float v) { dial->value = v; }, 1.f, d)
                     .SetTarget(dial),
                 i);
        } else if (kind == 1 || i % 4 == 0) {
            Loop(dg::Tweens::MoveLocal(go->transform(), dg::Vector3(1, 2, 3), d), i);
        } else if (i % 4 == 1) {
            Loop(dg::Tweens::RotateLocalEuler(go->transform(), dg::Vector3(0, 360, 0), d), i);
        } else if (i % 4 == 2) {
            Loop(dg::Tweens::Scale(go->transform(), 2.f, d), i);
        } else {
            Loop(dg::Tweens::Fade(go->AddComponent<dg::SpriteRenderer>(), 0.f, d), i);
        }
    }
}

const char* const kLabels[] = {"float fields", "local positions", "positions, rotations, scales, fades"};

void BM_TweenPhase(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    Build(kind);
    dg::TweenManager& tweens = dg::TweenManager::Get();
    for (auto _ : state) tweens.StepFrame(0.02f, 0.02f);
    if (dg::Tweens::ActiveCount() != kTweens) state.SkipWithError("tweens ended");
    state.SetLabel(kLabels[kind]);
    dg::Engine::Reset();
}
BENCHMARK(BM_TweenPhase)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace

#pragma once
// A small rig for clip player tests: an object "Rig" with a player and an event recorder, and a child "Bone"
// whose local x shows which clip time was sampled (the test clips drive x = offset + clip time).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatedProperties.h"
#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/time/Time.h"
#include "support/EngineFixture.h"

namespace anim_test {

// Records each clip event it receives as "frame:what".
struct EventLog : dg::Component {
    std::vector<std::string> calls;
    static void Describe(dg::Fields& f) {
        f.Message("Mark", &EventLog::Mark);
        f.Message("Count", &EventLog::Count);
        f.Message("Amount", &EventLog::Amount);
        f.Message("Hit", &EventLog::Hit);
    }
    void Record(const std::string& what) { calls.push_back(std::to_string(dg::Time::frameCount()) + ":" + what); }
    void Mark(const std::string& s) { Record(s); }
    void Count(int i) { Record("Count(" + std::to_string(i) + ")"); }
    void Amount(float f) { Record("Amount(" + std::to_string(f).substr(0, 4) + ")"); }
    void Hit() { Record("Hit"); }
};

// Takes named floats the way a renderer takes its colour and material values.
struct Props : dg::Component, dg::AnimatedProperties {
    float alpha = -1.f;
    int writes = 0;
    bool HasAnimatedFloat(std::string_view p) const override { return p == "color.a"; }
    void SetAnimatedFloat(std::string_view p, float v) override {
        if (p == "color.a") { alpha = v; ++writes; }
    }
};

// A clip whose track drives `path`'s local x from `offset` at time 0 to `offset + length` at the end.
inline std::shared_ptr<dg::AnimationClip> TimeClip(const std::string& name, float length,
                                                   dg::WrapMode wrap = dg::WrapMode::Default, float offset = 0.f,
                                                   const std::string& path = "Bone") {
    auto c = std::make_shared<dg::AnimationClip>(name);
    c->SetCurve(path, "localPosition.x", dg::AnimationCurve::Linear(0.f, offset, length, offset + length));
    c->set_wrapMode(wrap);
    return c;
}

// Adds an event "Mark" whose string names the time.
inline void Mark(dg::AnimationClip& c, float t, const std::string& label) {
    dg::AnimationEvent e(t, "Mark");
    e.stringParameter = label;
    c.AddEvent(e);
}

class AnimTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A binary fraction, so that clip times add up exactly.
        dg::Engine::SetFrameTime(0.125f);
        rig = dg::GameObject::Create("Rig");
        anim = rig->AddComponent<dg::Animation>();
        events = rig->AddComponent<EventLog>();
        bone = dg::GameObject::Create("Bone")->transform();
        bone->SetParent(rig->transform(), false);
    }
    void TearDown() override {
        dg::Engine::SetFrameTime(0.02f);
        EngineTest::TearDown();
    }
    float x() const { return bone->localPosition().x; }

    dg::GameObject* rig = nullptr;
    dg::Animation* anim = nullptr;
    EventLog* events = nullptr;
    dg::Transform* bone = nullptr;
};

} // namespace anim_test

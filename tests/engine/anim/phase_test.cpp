// Where the animation phase sits in the frame, and players authored in scene files.
#include "AnimTest.h"

#include <nlohmann/json.hpp>

#include "engine/resources/Resources.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Template.h"

namespace {

using anim_test::AnimTest;
using anim_test::Mark;
using anim_test::TimeClip;

// Shared by every hook of the probe, so the entries stand in the order the engine made the calls.
// It outlives a test, which is why the test clears it first.
std::vector<std::string> g_order;

// Logs the frame's hooks around the animation phase and reads the bone in LateUpdate.
struct FrameProbe : dg::Component {
    // LateUpdate reads through this pointer without a check, so it has to be set between
    // AddComponent and the first Step.
    dg::Transform* bone = nullptr;
    static void Describe(dg::Fields& f) { f.Message("Mark", &FrameProbe::Mark); }
    void Start() override { StartCoroutine(Resume()); }
    void Update() override { g_order.push_back("Update"); }
    // std::to_string writes six decimals, and the first five characters of 0.125000 are 0.125. The
    // cut applies to the number alone, not to the text before it.
    void LateUpdate() override { g_order.push_back("LateUpdate x=" + std::to_string(bone->localPosition().x).substr(0, 5)); }
    void Mark(const std::string&) { g_order.push_back("event"); }
    // The wait comes before the push, so nothing is logged in the frame that starts the routine.
    // That is why the first frame below has no "routine" entry.
    dg::Routine Resume() {
        for (;;) {
            co_await dg::NextFrame();
            g_order.push_back("routine");
        }
    }
};

TEST_F(AnimTest, ThePhaseDeliversEventsBetweenRoutinesAndLateUpdate) {
    g_order.clear();
    auto c = TimeClip("A", 1.f, dg::WrapMode::Loop);
    Mark(*c, 0.25f, "tick");
    anim->AddClip(c);
    anim->Play("A");
    rig->AddComponent<FrameProbe>()->bone = bone;
    dg::Engine::Step(2);
    // Frames last 1/8 s, so the bone reads 0.125 and then 0.250. The second frame reaches the
    // event at 0.25 exactly, and LateUpdate already sees the pose of its own frame.
    EXPECT_EQ(g_order, (std::vector<std::string>{"Update", "LateUpdate x=0.125", "Update", "routine", "event",
                                                 "LateUpdate x=0.250"}));
}

class SceneAnimTest : public AnimTest {
protected:
    void SetUp() override {
        AnimTest::SetUp();
        // Clip paths are resolved from this folder with the extension left out: Anim/Idle finds
        // the Anim/Idle.json written below.
        dg::Resources::SetAssetRoot(dir.path());
        dir.Write("Anim/Idle.json", R"({"wrapMode": "Loop", "tracks": [{"path": "Arm", "property": "localPosition.x",
                                        "keys": [[0, 0], [1, 1]]}]})");
        dir.Write("Anim/Wave.json", R"({"length": 0.5})");
    }
    testing_support::TempDir dir;
};

TEST_F(SceneAnimTest, AuthoredPlayersLoadTheirClipsAndPlayTheDefault) {
    // The child has to be named Arm, because the track in Idle.json finds its target by that path.
    auto t = dg::Template::FromJson(nlohmann::json::parse(R"({"name": "Hand",
        "components": [{"type": "Animation", "clip": "Anim/Idle", "clips": ["Anim/Wave"], "wrapMode": "Default",
                        "cullingType": "BasedOnRenderers"}],
        "children": [{"name": "Arm"}]})"), "Prefab/Hand");
    dg::GameObject* go = dg::Instantiate(*t);
    ASSERT_NE(go, nullptr);
    ASSERT_TRUE(t->errors().empty()) << t->errors()[0];
    auto* a = go->GetComponent<dg::Animation>();
    EXPECT_EQ(a->GetClipCount(), 2);
    EXPECT_TRUE(a->IsPlaying("Idle")) << "playAutomatically plays the default clip";
    EXPECT_EQ(a->cullingType(), dg::AnimationCullingType::BasedOnRenderers);
    dg::Engine::Step(2);
    EXPECT_FLOAT_EQ(go->transform()->Find("Arm")->localPosition().x, 0.25f);

    // A clone of the live object gets the same clips.
    auto* copy = dg::Instantiate(go)->GetComponent<dg::Animation>();
    EXPECT_EQ(copy->GetClip("Idle"), a->GetClip("Idle")) << "clips are shared, not copied";
    EXPECT_TRUE(copy->IsPlaying("Idle"));

    // Without playAutomatically nothing plays, and a missing clip is a named error.
    auto quiet = dg::Template::FromJson(nlohmann::json::parse(R"({"name": "Q",
        "components": [{"type": "Animation", "clip": "Anim/Idle", "playAutomatically": false}]})"), "Prefab/Q");
    EXPECT_FALSE(dg::Instantiate(*quiet)->GetComponent<dg::Animation>()->isPlaying());
    auto bad = dg::Template::FromJson(nlohmann::json::parse(R"({"name": "B",
        "components": [{"type": "Animation", "clips": ["Anim/Missing"]}]})"), "Prefab/B");
    dg::Instantiate(*bad);
    ASSERT_FALSE(bad->errors().empty());
    // The error names the list element as well as the field, so an author can tell which of
    // several clips is missing.
    EXPECT_NE(bad->errors()[0].find("Animation.clips[0]"), std::string::npos) << bad->errors()[0];
    EXPECT_NE(bad->errors()[0].find("\"Anim/Missing\" could not be loaded"), std::string::npos) << bad->errors()[0];
}

TEST_F(SceneAnimTest, ReenablingReplaysTheDefaultClip) {
    auto* go = dg::GameObject::Create("Pooled");
    auto* a = go->AddComponent<dg::Animation>();
    a->set_clip(dg::AnimationClip::Load("Anim/Wave"));
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_TRUE(a->IsPlaying("Wave")) << "the state is made on first use";
    // Four frames of 1/8 s are the whole 0.5 s of Wave. It sets no wrap mode and so plays once and
    // stops by itself; the next activation must start it again even so.
    dg::Engine::Step(4);
    EXPECT_FALSE(a->IsPlaying("Wave"));
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_TRUE(a->IsPlaying("Wave"));
}

} // namespace

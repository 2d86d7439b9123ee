// The two sound managers, heard through the engine's mixer: pools and their rotation, the switches, the
// music's easing and scheduling, the event hooks, the clip-set channels and the heartbeat.
#include <gtest/gtest.h>

#include <cmath>

#include "battle_view/SoundManager.h"
#include "battle_view/VRSoundManager.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/resources/Resources.h"
#include "engine/util/Random.h"
#include "foundation/config/ConfigManager.h"
#include "game/GameEvents.h"
#include "support/EngineFixture.h"

namespace {

using KelProject::SoundManager;
using KelProject::VRSoundManager;

// A running total, so the tests read it before and after a call and compare the two: the
// difference is the number of voices started in between.
std::int64_t Started() { return dg::AudioMixer::Get().VoicesStarted(); }

class SoundTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The game's own sounds and effect table.
        dg::Resources::SetAssetRoot(DEADGAZE_SOURCE_DIR "/assets");
        // The asset root above has to be set first, because the effect table is looked up under
        // it.
        KelProject::ConfigManager::instance().Init();
        dg::GameObject* root = dg::GameObject::Create("Sounds");
        vr = root->AddComponent<VRSoundManager>();
        sounds = SoundManager::instance();
    }
    // Both pointers are borrowed. GoogleTest builds a new fixture for each test, so they start as
    // null and are filled by SetUp.
    VRSoundManager* vr = nullptr;
    SoundManager* sounds = nullptr;
};

// No engine step runs between the calls, so the first five sources must all still sound when the
// sixth call comes round to the first one again.
TEST_F(SoundTest, APathRotatesOverFiveSourcesAndTheSixthReusesTheFirst) {
    const std::string path = "Sounds/Sfx/ClickNormal";
    std::vector<dg::AudioSource*> used;
    for (int i = 0; i < 6; ++i) {
        EXPECT_GT(sounds->PlayAudio2D(path), 0.f) << i;
        // The pool grows by one source per call, and at() would throw if the i-th call had not
        // added its entry. On the sixth call i % 5 is 0, which is the first source again.
        used.push_back(sounds->dicNameAuPoolAu[path].at(static_cast<std::size_t>(i % 5)).get());
    }
    ASSERT_EQ(sounds->dicNameAuPoolAu[path].size(), 5u);
    EXPECT_EQ(used[5], used[0]);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(used[static_cast<std::size_t>(i)]->isPlaying()) << i;
    EXPECT_FLOAT_EQ(used[0]->volume, 0.25f);
    EXPECT_EQ(sounds->dicGOContain[path]->transform()->parent(), sounds->transform());
}

TEST_F(SoundTest, TheFlameThrowerWaitsForItsFirstSource) {
    // A clip named as the flame thrower's shot, made for the test.
    const std::string path = "Test/Guns_FlameThrower_Shoot_0001";
    // 48000 samples on one channel at 48000 Hz make exactly one second. The clip is put straight
    // into the clip table under its path, so no asset of that name is needed.
    sounds->dicAudioClip[path] = dg::AudioClip::Create(path, std::vector<float>(48000, 0.1f), 1, 48000);
    for (int i = 0; i < 5; ++i) EXPECT_GT(sounds->PlayAudio2D(path), 0.f) << i;
    EXPECT_EQ(sounds->dicNameAuPoolAu[path].size(), 5u);
    std::int64_t before = Started();
    // For an ordinary path a sixth call takes over the first source. Here it is refused: the
    // return value is 0, no voice starts and the pool stays at five.
    EXPECT_EQ(sounds->PlayAudio2D(path), 0.f); // the first still sounds
    EXPECT_EQ(Started(), before);
    dg::Engine::Step(55); // 1.1 s: all quiet again
    EXPECT_GT(sounds->PlayAudio2D(path), 0.f);
    EXPECT_EQ(sounds->dicNameAuPoolAu[path].size(), 5u);
}

TEST_F(SoundTest, NothingPlaysWithoutAClipOrForASilentHook) {
    std::int64_t before = Started();
    EXPECT_EQ(sounds->PlayAudio2D(""), 0.f); // an effect id without a row
    EXPECT_EQ(sounds->PlayAudio2D("Sounds/Sfx/NoSuchSound"), 0.f);
    // The controlled variant reports a missing clip with a null pointer where PlayAudio2D returns
    // 0, so its callers have to check for null.
    EXPECT_EQ(sounds->PlayAudio2DHaveControl("Sounds/Sfx/NoSuchSound", true), nullptr);
    sounds->BulletFreeHit(KelProject::EffectType::None);
    sounds->SkillShot(KelProject::Skill_Type::Lightning);
    sounds->ZombieAttack(nullptr);
    EXPECT_EQ(Started(), before);
    EXPECT_FALSE(log.Contains("\"\"")); // the empty path is silence, not an error
}

TEST_F(SoundTest, TheHooksPlayTheirTableSounds) {
    // The name only labels a failure. The path is the pool key that must exist once the hook has
    // run.
    struct Case { const char* name; std::function<void()> call; const char* path; };
    const Case cases[] = {
        {"wall", [&] { sounds->BulletFreeHit(KelProject::EffectType::Wall); }, "Sounds/Sfx/s_BulletFreeHitWall"},
        {"iron", [&] { sounds->BulletFreeHit(KelProject::EffectType::Iron); }, "Sounds/Sfx/s_BulletFreeHitIron"},
        {"ice shot", [&] { sounds->SkillShot(KelProject::Skill_Type::Ice); }, "Sounds/Sfx/blizzard_shot"},
        {"fire hit", [&] { sounds->SkillHit(KelProject::Skill_Type::Fire); }, "Sounds/Sfx/fire_explosion"},
        {"empty gun", [&] { sounds->GunBulletEmpty(nullptr); }, "Sounds/Sfx/GunBulletEmpty"},
        {"window", [&] { sounds->WindowBroken(); }, "Sounds/Sfx/WindowBroken"},
        {"cash", [&] { sounds->DropCash(); }, "Sounds/Sfx/DropCash"},
    };
    for (const Case& c : cases) {
        std::int64_t before = Started();
        c.call();
        // Exactly one more voice: a hook that stayed silent fails here, and so does one that
        // played its sound twice.
        EXPECT_EQ(Started(), before + 1) << c.name;
        // count() looks without inserting. The [] used after the loop would create an empty pool
        // for a missing path, and its element 0 would not exist, hence the ASSERT.
        ASSERT_TRUE(sounds->dicNameAuPoolAu.count(c.path)) << c.name;
    }
    // A shot into the scene sounds a tenth of a second later.
    dg::AudioSource* wall = sounds->dicNameAuPoolAu["Sounds/Sfx/s_BulletFreeHitWall"][0].get();
    // The voice already counts as started, but its play position stays at 0 until the delay has
    // run out. Ten steps of 0.02 s give 0.2 s, which is past the 0.1 s delay.
    EXPECT_EQ(wall->timeSamples(), 0);
    dg::Engine::Step(10);
    EXPECT_GT(wall->timeSamples(), 0);
}

TEST_F(SoundTest, AboutOneSpawnInFiveIsHeardAtAHigherPitch) {
    // A fixed seed makes the run repeatable, so the count below cannot vary from one run to the
    // next.
    dg::Random::InitState(7);
    int heard = 0;
    for (int i = 0; i < 1000; ++i) {
        std::int64_t before = Started();
        sounds->ZombieAppear(KelProject::ZombieModel::Dog);
        heard += Started() > before ? 1 : 0;
        dg::Engine::Step(1);
    }
    // A chance of one in five over 1000 calls gives 200 on average with a standard deviation of
    // about 12.6, so a margin of 40 is a little over three deviations.
    EXPECT_NEAR(heard, 200, 40);
    // A source keeps only the pitch of its latest use, so this checks the last pitch given to each
    // pooled source, not that of every sound heard.
    for (const auto& s : sounds->dicNameAuPoolAu["Sounds/Sfx/Appear_Dog"]) {
        EXPECT_GT(s->pitch, 1.1f);
        EXPECT_LE(s->pitch, 1.2f);
    }
}

TEST_F(SoundTest, TheMusicVolumeHalvesItsDistanceEachFrameThenSnaps) {
    dg::AudioSource* bg = vr->getBGChanel();
    ASSERT_TRUE(bg);
    bg->volume = 0.3f;
    sounds->curBGVolume = 1.f;
    // From 0.3 the distance to 1 is 0.7, and half of it gives 0.65, then 0.825 and so on. At
    // 0.9890625 another halving would give 0.9945, but the volume snaps to 1 instead. The last
    // entry checks that it stays there.
    const float expected[] = {0.65f, 0.825f, 0.9125f, 0.95625f, 0.978125f, 0.9890625f, 1.f, 1.f};
    for (float e : expected) {
        dg::Engine::Step(1);
        EXPECT_FLOAT_EQ(bg->volume, e);
    }
}

TEST_F(SoundTest, TheJingleStartsTheMusicWhenItEndsUnlessMusicIsOff) {
    vr->bgClip = {"Sounds/Music/s_InBattle_Hospital"};
    sounds->PlayGame();
    dg::AudioSource* bg = vr->getBGChanel();
    // PlayGame sounds the jingle first, so the music channel must still be silent right after the
    // call.
    EXPECT_FALSE(bg->isPlaying());
    dg::Engine::Step(150); // the jingle is well under 3 s
    EXPECT_TRUE(bg->isPlaying());
    EXPECT_FLOAT_EQ(sounds->curBGVolume, 1.f);

    sounds->StopSoundBack();
    EXPECT_FALSE(bg->isPlaying());
    sounds->PlayGame();
    // Called while the jingle still runs, when the music is only scheduled. If the stop silenced
    // the channel but left the schedule standing, the music would begin within the 150 steps
    // below.
    sounds->StopSoundBack(); // cancels the scheduled start
    dg::Engine::Step(150);
    EXPECT_FALSE(bg->isPlaying());
}

TEST_F(SoundTest, AControlledSourceLeavesItsPool) {
    const std::string path = "Sounds/Sfx/TrollIncrease";
    dg::AudioSource* mine = sounds->PlayAudio2DHaveControl(path, true);
    ASSERT_TRUE(mine);
    EXPECT_TRUE(mine->isPlaying());
    EXPECT_FLOAT_EQ(mine->volume, 0.5f);
    // The source now belongs to the caller. Had it stayed in the pool, the rotation could hand it
    // out again and cut off a sound the caller still controls.
    EXPECT_TRUE(sounds->dicNameAuPoolAu[path].empty());
    dg::AudioSource* next = sounds->GetFreeAudioSource(0.f, path);
    EXPECT_NE(next, mine);
}

TEST_F(SoundTest, TheHeartbeatLoopsAndSwitchesWithHealth) {
    // The order matters: entry 0 is the beat for low health and entry 1 the one for critical
    // health. Below, 0.3 picks the first, 0.05 the second, and 0.6 stops the beat.
    vr->hp = {"Sounds/VR/HeartLow", "Sounds/VR/HeartCritical"};
    dg::AudioSource* beat = vr->hpSource.get();
    std::int64_t before = Started();
    vr->playHp(0.3f, {});
    vr->playHp(0.3f, {});
    EXPECT_EQ(Started(), before + 1); // not restarted
    EXPECT_TRUE(beat->isPlaying());
    EXPECT_TRUE(beat->loop);
    EXPECT_EQ(beat->clipPath, "Sounds/VR/HeartLow");
    vr->playHp(0.05f, {});
    EXPECT_EQ(beat->clipPath, "Sounds/VR/HeartCritical");
    vr->playHp(0.6f, {});
    EXPECT_FALSE(beat->isPlaying());

    vr->playHp(0.3f, {});
    // Choosing a level leaves a running heartbeat alone; only the end of the battle, posted next,
    // silences it.
    vr->OnGameEvent(*std::make_unique<KelProject::EventBus::GameEvent>(KelProject::EventBus::GameEvent::State::LevelSelected));
    EXPECT_TRUE(beat->isPlaying());
    vr->OnGameEvent(*std::make_unique<KelProject::EventBus::GameEvent>(KelProject::EventBus::GameEvent::State::BattleEnd));
    EXPECT_FALSE(beat->isPlaying());
}

TEST_F(SoundTest, ClipSetIndexesOutsideTheSetPlayNothingAndLogOnce) {
    vr->combos = {"Sounds/VR/Combo1", "Sounds/VR/Combo2", "Sounds/VR/Combo3"};
    vr->guns = {"Sounds/VR/GunCockLight", "Sounds/VR/GunRackLight"};
    std::int64_t before = Started();
    vr->playBrass(0, 0, 0, 5); // entry 2
    EXPECT_EQ(Started(), before + 1);
    vr->playBrass(0, 0, 0, 0); // entry -1
    vr->playGun(7, 0, {});     // entry 12 of a set of 2
    vr->playGun(7, 0, {});
    EXPECT_EQ(Started(), before + 1);
    int lines = 0;
    // This matches the wording of the manager's log message, so rewording it there brings the
    // count to 0. Three bad calls are made, but the repeated gun call must not add a line.
    for (const auto& l : log.lines()) lines += l.find("asked of a set of") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 2); // once for the combos, once for the guns
}

TEST_F(SoundTest, AHitSoundStandsWhereItLandsWhateverItsChannelHangsFrom) {
    // The one-shot channel is placed through a kept inverse of its parent's matrix: after any change of the
    // parent, of what the parent hangs from, or of the parent itself, the channel must land where set_position
    // puts a twin under the same parent, to the bit.
    vr->combos = {"Sounds/VR/Combo1", "Sounds/VR/Combo2", "Sounds/VR/Combo3"};
    dg::Transform* channel = vr->getAudioSouce()->transform();
    dg::Transform* first = channel->parent();
    ASSERT_NE(first, nullptr);
    dg::Transform* rig = dg::GameObject::Create("Rig")->transform();
    first->SetParent(rig, true);
    dg::Transform* second = dg::GameObject::Create("Other parent")->transform();
    second->set_position({-3, 1, 8});
    second->set_localScale({2, 2, 2});
    dg::Transform* twin = dg::GameObject::Create("Twin")->transform();
    // The change is a plain function pointer, so the lambdas can capture nothing and receive the
    // transforms as arguments.
    struct Step {
        const char* name;
        void (*change)(dg::Transform& channel, dg::Transform& first, dg::Transform& rig, dg::Transform& second);
        dg::Vector3 at;
    };
    using T = dg::Transform;
    const Step steps[] = {
        {"the first sound", [](T&, T&, T&, T&) {}, {1, 2, 3}},
        {"the parent moved", [](T&, T& f, T&, T&) { f.set_position({4, 0, -2}); }, {1, 2, 3}},
        {"the parent turned and stretched",
         [](T&, T& f, T&, T&) {
             f.set_rotation(dg::Quaternion::Euler(10, 73, -5));
             f.set_localScale({1.5f, 0.5f, 2});
         },
         {-7.25f, 0.5f, 11}},
        {"what the parent hangs from moved", [](T&, T&, T& r, T&) { r.set_position({0, 3, 30}); }, {2, 2, 2}},
        {"nothing moved since", [](T&, T&, T&, T&) {}, {9, -1, 0.125f}},
        {"the channel under another parent", [](T& c, T&, T&, T& o) { c.SetParent(&o, false); }, {2, 2, 2}},
        {"back under the first, which moved meanwhile",
         [](T& c, T& f, T&, T&) {
             // The parent changes while the channel hangs elsewhere. Coming back to the same
             // parent must not bring back the inverse kept from before the move.
             f.set_localPosition({5, 5, 5});
             c.SetParent(&f, false);
         },
         {2, 2, 2}},
    };
    // The steps build on one another: each change stays in force for the later ones, so reordering
    // them changes what is tested.
    for (const Step& step : steps) {
        step.change(*channel, *first, *rig, *second);
        vr->playBrass(step.at.x, step.at.y, step.at.z, 3);
        twin->SetParent(channel->parent(), false);
        twin->set_position(step.at);
        const dg::Vector3 got = channel->localPosition(), want = twin->localPosition();
        // Compared with == because EXPECT_FLOAT_EQ would accept values a few units in the last
        // place apart.
        EXPECT_TRUE(got.x == want.x && got.y == want.y && got.z == want.z)
            << step.name << ": (" << got.x << ", " << got.y << ", " << got.z << ") against (" << want.x << ", "
            << want.y << ", " << want.z << ")";
        // Agreement with the twin alone would also hold if both were wrong in the same way, so the
        // world position is checked against the requested point, with room for rounding.
        EXPECT_NEAR(dg::Vector3::Distance(channel->position(), step.at), 0.f, 1e-4f) << step.name;
    }
}

TEST_F(SoundTest, TheMenuClickAndTheMusicDoNotRestartThemselves) {
    vr->menuSound = {"Sounds/VR/MenuAccept"};
    vr->bgClip = {"Sounds/Music/s_InMap"};
    std::int64_t before = Started();
    vr->playMenuAccept();
    vr->playMenuAccept();
    vr->playBG();
    vr->playBG();
    // Four calls, two voices: one for the click and one for the music. Each second call finds its
    // sound already playing and leaves it alone.
    EXPECT_EQ(Started(), before + 2);
    vr->pauseBG();
    EXPECT_FALSE(vr->getBGChanel()->isPlaying());
    vr->pauseBG(); // a second pause is ignored: nothing plays
    // Resuming must still work after the doubled pause, so the ignored second call may not clear
    // what the first one remembered.
    vr->resumeBG();
    EXPECT_TRUE(vr->getBGChanel()->isPlaying());
}

} // namespace

// World-space HP bars and their numbers, with the authored bar controller and a zombie shot through its own hit:
// the chunk a hit breaks off, the hidden bar of a fresh zombie, the numbers' flight, size and fade on the clock,
// and the size rules by distance and field of view.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <cmath>

#include "engine/core/Registry.h"
#include "battle_view/BitmapFontSequenceSpriteRenderer.h"
#include "battle_view/NewHP.h"
#include "battle_view/NewHPController.h"
#include "battle_view/NewHPNumberController.h"
#include "battle_view/ParentInverse.h"
#include "engine/anim/Animation.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Template.h"
#include "engine/util/Random.h"
#include "foundation/pool/MyPoolManager.h"
#include "zombies/ZombieFixture.h"

namespace {

using namespace zombie_test;
using KelProject::NewHP;
using KelProject::NewHPAnimation;
using KelProject::NewHPController;
using KelProject::NewHPNumberController;
using KelProject::NewHPNumberLost;
using Kind = NewHPNumberController::MyType;

class HPBarTest : public ZombieTest {
protected:
    void SetUp() override {
        ZombieTest::SetUp();
        dg::GameObject* eye = dg::GameObject::Create("Main Camera");
        eye->set_tag("MainCamera");
        camera = eye->AddComponent<dg::Camera>();
        bars = dg::Instantiate(dg::Template::Load("Prefab/UI/NewHPController"))->GetComponent<NewHPController>();
        ASSERT_TRUE(bars);
        dg::Engine::Step(); // the controller finds the camera
        ASSERT_TRUE(bars->cam);
        UseTemplate(ZombieModel::Homeless);
    }
    std::vector<NewHPNumberLost*> Numbers() const { return bars->newHPNumberController->DamageNumbersInFlight(); }
    // The bar's chunks showing a loss or gain now (ended ones wait under the bar, hidden).
    std::vector<NewHPAnimation*> Chunks(NewHP& bar) const {
        std::vector<NewHPAnimation*> out;
        for (auto* c : bar.GetComponentsInChildren<NewHPAnimation>(true))
            if (c->inFlight()) out.push_back(c);
        return out;
    }
    // The digits a number shows, as glyph indexes of its set (the last of equal sprites: the dot and K of the
    // numbers are entries 12 and 13, which look the same as the bars' 10 and 11).
    static std::vector<int> Glyphs(KelProject::BitmapFontSequenceSpriteRenderer& digits) {
        std::vector<int> out;
        for (int p = 0; p < digits.shownPlaces(); ++p) {
            const auto& s = digits.renderers[static_cast<std::size_t>(p)]->sprite;
            int index = -1;
            for (std::size_t i = 0; i < digits.sprites.size(); ++i)
                if (digits.sprites[i] == s) index = static_cast<int>(i);
            out.push_back(index);
        }
        return out;
    }
    dg::Camera* camera = nullptr;
    NewHPController* bars = nullptr;
};

TEST_F(HPBarTest, AHitBreaksOffTheLostShareWithAFlyingNumber) {
    ZombieBase* zombie = Spawn(ZombieModel::Homeless, 100);
    ASSERT_TRUE(zombie && zombie->newHP);
    NewHP& bar = *zombie->newHP;
    EXPECT_EQ(bar.dummy->localScale().x, 0.f) << "a normal zombie's bar hides until its first loss";
    EXPECT_EQ(bar.owner.get(), zombie->headCollider->transform()) << "no authored anchor: the bar hangs over the head";

    zombie->BeHit(25, ZombiePart::BodyUpper, {}, {}, false, false);
    EXPECT_FLOAT_EQ(bar.curHP, 75.f);
    EXPECT_EQ(bar.dummy->localScale().x, 1.f);
    EXPECT_FLOAT_EQ(bar.fore->transform()->localScale().x, 0.75f);
    auto chunks = Chunks(bar);
    ASSERT_EQ(chunks.size(), 1u);
    NewHPAnimation& chunk = *chunks[0];
    // The chunk spans the lost quarter of the body: W x to x the body's x scale, past the body's own place.
    const float w = bars->newHPBarController->GetTextureWidth();
    EXPECT_NEAR(chunk.rect->localPosition().x, w * 0.75f * bar.all->localScale().x + bar.all->localPosition().x, 1e-4f);
    EXPECT_NEAR(chunk.rect->localScale().x, 0.25f * bar.all->localScale().x, 1e-5f);
    EXPECT_EQ(chunk.spriteRenderer->sprite,
              bars->newHPBarController->GetSprite(KelProject::NewHPBarSprite::MyColor::Yellow)) << "the player's hit";
    EXPECT_TRUE(chunk.anim->IsPlaying("BarDecreaseUp"));
    EXPECT_TRUE(bar.anim->IsPlaying("HPLost"));
    auto numbers = Numbers();
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_EQ(Glyphs(*numbers[0]->damageSpriteRenderer), (std::vector<int>{2, 5}));
    EXPECT_FALSE(numbers[0]->skull->enabled());

    // A head shot counts double, shows the head-shot kind with its skull, and the chunks go back when they end.
    zombie->BeHit(20, ZombiePart::Head, {}, {}, false, false);
    EXPECT_FLOAT_EQ(bar.curHP, 35.f);
    numbers = Numbers();
    ASSERT_EQ(numbers.size(), 2u);
    EXPECT_EQ(Glyphs(*numbers[1]->damageSpriteRenderer), (std::vector<int>{4, 0}));
    EXPECT_TRUE(numbers[1]->skull->enabled());
    Run(1.f);
    EXPECT_TRUE(Chunks(bar).empty()) << "every chunk ended with its clip";
    for (auto* c : bar.GetComponentsInChildren<NewHPAnimation>(true))
        EXPECT_FALSE(c->spriteRenderer->enabled()) << "an ended chunk hides";
    EXPECT_TRUE(Numbers().empty()) << "every number ended with its life";
}

// Chunks and numbers are made once: a later hit re-places, re-colours and re-texts the ones whose showing ended,
// and the pools make nothing new while enough wait.
TEST_F(HPBarTest, LaterHitsReuseTheChunksAndNumbersThatEnded) {
    ZombieBase* zombie = Spawn(ZombieModel::Homeless, 1000);
    ASSERT_TRUE(zombie && zombie->newHP);
    NewHP& bar = *zombie->newHP;
    auto made = [&] {
        auto count = [](const KelProject::MyPoolManager& p) { return p.liveObjs.size() + p.pooledObjs.size(); };
        return count(*bars->newHPBarController->poolManager) + count(*bars->newHPNumberController->pool);
    };
    for (int i = 0; i < 4; ++i) zombie->BeHit(10, ZombiePart::BodyUpper, {}, {}, false, false);
    const auto first = Chunks(bar);
    const auto firstNumbers = Numbers();
    ASSERT_EQ(first.size(), 4u);
    ASSERT_EQ(firstNumbers.size(), 4u);
    Run(1.5f);
    ASSERT_TRUE(Chunks(bar).empty());
    ASSERT_TRUE(Numbers().empty());
    const auto before = made();

    for (int i = 0; i < 4; ++i) zombie->BeHit(i == 3 ? 20 : 10, i == 3 ? ZombiePart::Head : ZombiePart::BodyUpper, {}, {}, false, false);
    EXPECT_EQ(made(), before) << "nothing new was made";
    auto again = Chunks(bar);
    auto numbers = Numbers();
    ASSERT_EQ(again.size(), 4u);
    ASSERT_EQ(numbers.size(), 4u);
    for (auto* c : again) {
        EXPECT_NE(std::find(first.begin(), first.end(), c), first.end()) << "a chunk of the first hits";
        EXPECT_TRUE(c->spriteRenderer->enabled());
        EXPECT_TRUE(c->anim->IsPlaying("BarDecreaseUp"));
    }
    for (auto* n : numbers) {
        EXPECT_NE(std::find(firstNumbers.begin(), firstNumbers.end(), n), firstNumbers.end()) << "a number of the first hits";
        EXPECT_TRUE(n->enabled());
    }
    // The reused number shows its own hit: the head shot's 40 with its skull, the others' 10 without.
    int heads = 0;
    for (auto* n : numbers) {
        const bool head = Glyphs(*n->damageSpriteRenderer) == std::vector<int>{4, 0};
        heads += head;
        EXPECT_EQ(n->skull->enabled(), head);
        if (!head) EXPECT_EQ(Glyphs(*n->damageSpriteRenderer), (std::vector<int>{1, 0}));
    }
    EXPECT_EQ(heads, 1);
}

// Under steady fire a bar's chunks and the numbers stop growing once the first ones end: two hits a frame for
// four seconds need no more than two clips' and two lives' worth.
TEST_F(HPBarTest, SteadyFireMakesNoMorePiecesThanAreInFlight) {
    ZombieBase* zombie = Spawn(ZombieModel::Homeless, 1000000);
    ASSERT_TRUE(zombie && zombie->newHP);
    NewHP& bar = *zombie->newHP;
    auto count = [](const KelProject::MyPoolManager& p) { return p.liveObjs.size() + p.pooledObjs.size(); };
    std::size_t chunksAfterTwoSeconds = 0, numbersAfterTwoSeconds = 0;
    const int frames = static_cast<int>(4.f / dg::Engine::FrameTime());
    for (int frame = 0; frame < frames; ++frame) {
        zombie->BeHit(1, ZombiePart::BodyUpper, {}, {}, false, false);
        zombie->BeHit(1, ZombiePart::BodyUpper, {}, {}, false, false);
        dg::Engine::Step();
        if (frame == frames / 2) {
            chunksAfterTwoSeconds = count(*bars->newHPBarController->poolManager);
            numbersAfterTwoSeconds = count(*bars->newHPNumberController->pool);
        }
    }
    EXPECT_EQ(count(*bars->newHPBarController->poolManager), chunksAfterTwoSeconds);
    EXPECT_EQ(count(*bars->newHPNumberController->pool), numbersAfterTwoSeconds);
    EXPECT_LE(bar.GetComponentsInChildren<NewHPAnimation>(true).size(), chunksAfterTwoSeconds);
}

// A stream of hits no one could read one by one: a bar shows at most its budget of chunks and the numbers in the
// air keep to theirs, the newest hit always shown and nothing made past the budgets; once the stream stops, every
// piece ends on its clock, and a later hit of the same damage shows its digits again.
TEST_F(HPBarTest, AStreamOfHitsKeepsToTheBudgetOfPiecesAndShowsTheNewest) {
    ZombieBase* zombie = Spawn(ZombieModel::Homeless, 1000000);
    ASSERT_TRUE(zombie && zombie->newHP);
    NewHP& bar = *zombie->newHP;
    auto count = [](const KelProject::MyPoolManager& p) { return p.liveObjs.size() + p.pooledObjs.size(); };
    const std::size_t chunksBefore = count(*bars->newHPBarController->poolManager);
    const std::size_t numbersBefore = count(*bars->newHPNumberController->pool);
    for (int frame = 0; frame < 3; ++frame) {
        for (int i = 0; i < 100; ++i) zombie->BeHit(10, ZombiePart::BodyUpper, {}, {}, false, false);
        zombie->BeHit(77, ZombiePart::BodyUpper, {}, {}, false, false);
        dg::Engine::Step();
    }
    EXPECT_EQ(Chunks(bar).size(), NewHP::kMaxChunks);
    EXPECT_LE(bar.GetComponentsInChildren<NewHPAnimation>(true).size(), NewHP::kMaxChunks) << "the bar carries no more";
    auto numbers = Numbers();
    EXPECT_EQ(numbers.size(), NewHPNumberController::kMaxDamageNumbers);
    EXPECT_LE(count(*bars->newHPBarController->poolManager), std::max(chunksBefore, NewHP::kMaxChunks));
    EXPECT_LE(count(*bars->newHPNumberController->pool), std::max(numbersBefore, NewHPNumberController::kMaxDamageNumbers + 2));
    // Only the very last hit's 77 is still in the air: the budget gives up the oldest numbers, never the newest.
    const auto sevens = std::count_if(numbers.begin(), numbers.end(), [](NewHPNumberLost* n) {
        return Glyphs(*n->damageSpriteRenderer) == std::vector<int>{7, 7};
    });
    EXPECT_EQ(sevens, 1);

    Run(1.5f);
    EXPECT_TRUE(Chunks(bar).empty());
    EXPECT_TRUE(Numbers().empty());
    zombie->BeHit(10, ZombiePart::BodyUpper, {}, {}, false, false);
    numbers = Numbers();
    ASSERT_EQ(numbers.size(), 1u);
    auto& digits = *numbers[0]->damageSpriteRenderer;
    ASSERT_EQ(Glyphs(digits), (std::vector<int>{1, 0}));
    for (int p = 0; p < digits.shownPlaces(); ++p)
        EXPECT_TRUE(digits.renderers[static_cast<std::size_t>(p)]->enabled()) << "place " << p << " shows again";
}

// A bar at its budget of chunks that loses one (taken to another parent, or destroyed) makes up the loss with a new
// chunk on its next hit and restarts none of its own; only once it is at the budget again does a hit restart the
// chunk it launched longest ago, and never one it no longer has.
TEST_F(HPBarTest, ABarThatLosesAChunkReplacesItAndThenRestartsOnlyItsOldest) {
    struct Case {
        const char* name;
        std::size_t lost; // which chunk goes, by launch order
        bool destroyed;
    };
    const Case cases[] = {{"the oldest taken away", 0, false}, {"a middle one taken away", 3, false},
                          {"the newest taken away", NewHP::kMaxChunks - 1, false}, {"the oldest destroyed", 0, true},
                          {"a middle one destroyed", 5, true}};
    dg::Transform* elsewhere = dg::GameObject::Create("elsewhere")->transform();
    for (const Case& c : cases) {
        ZombieBase* zombie = Spawn(ZombieModel::Homeless, 1000000);
        ASSERT_TRUE(zombie && zombie->newHP) << c.name;
        NewHP& bar = *zombie->newHP;
        for (std::size_t i = 0; i < NewHP::kMaxChunks; ++i) zombie->BeHit(10, ZombiePart::BodyUpper, {}, {}, false, false);
        std::vector<NewHPAnimation*> chunks = Chunks(bar);
        ASSERT_EQ(chunks.size(), NewHP::kMaxChunks) << c.name;
        std::sort(chunks.begin(), chunks.end(), [](auto* a, auto* b) { return a->launch < b->launch; });
        NewHPAnimation* gone = chunks[c.lost];
        chunks.erase(chunks.begin() + static_cast<std::ptrdiff_t>(c.lost));
        if (c.destroyed) {
            dg::DestroyImmediate(gone->gameObject());
        } else {
            gone->transform()->SetParent(elsewhere, false);
        }
        std::vector<std::uint64_t> launches;
        for (NewHPAnimation* k : chunks) launches.push_back(k->launch);
        const std::uint64_t goneLaunch = c.destroyed ? 0 : gone->launch;

        zombie->BeHit(10, ZombiePart::BodyUpper, {}, {}, false, false);
        EXPECT_EQ(Chunks(bar).size(), NewHP::kMaxChunks) << c.name << ": a new chunk in the lost one's place";
        for (std::size_t i = 0; i < chunks.size(); ++i)
            EXPECT_EQ(chunks[i]->launch, launches[i]) << c.name << ": chunk " << i << " is not restarted";
        if (!c.destroyed) {
            EXPECT_EQ(gone->launch, goneLaunch) << c.name << ": the chunk taken away is left alone";
            EXPECT_EQ(gone->transform()->parent(), elsewhere) << c.name;
        }

        zombie->BeHit(10, ZombiePart::BodyUpper, {}, {}, false, false);
        EXPECT_EQ(Chunks(bar).size(), NewHP::kMaxChunks) << c.name << ": at the budget, nothing new";
        EXPECT_GT(chunks[0]->launch, launches[0]) << c.name << ": the oldest still its own starts over";
        for (std::size_t i = 1; i < chunks.size(); ++i)
            EXPECT_EQ(chunks[i]->launch, launches[i]) << c.name << ": chunk " << i << " is not restarted";
        if (!c.destroyed) EXPECT_EQ(gone->launch, goneLaunch) << c.name << ": never the one it no longer has";
    }
}

TEST_F(HPBarTest, TheKillTakesTheRestAndTheBarFadesBackToThePool) {
    ZombieBase* zombie = Spawn(ZombieModel::Homeless, 60);
    NewHP& bar = *zombie->newHP;
    zombie->BeHit(500, ZombiePart::BodyUpper, {}, {}, false, false); // more than it has
    EXPECT_EQ(bar.curHP, 0.f);
    EXPECT_TRUE(bar.anim->IsPlaying("HPInvisible"));
    bar.SubHP(Kind::Normal, 60, 10.f, true); // nothing left to lose
    EXPECT_EQ(Chunks(bar).size(), 1u);
    Run(1.f);
    EXPECT_FALSE(bars->pool->IsLiving(bar.gameObject())) << "the fade's end returned the bar";
}

TEST_F(HPBarTest, TheDeveloperKillEmptiesTheBarAsTheShotOfThePlayer) {
    ZombieBase* zombie = Spawn(ZombieModel::Homeless, 100);
    NewHP& bar = *zombie->newHP;
    dg::Engine::Step();
    zombie->Kill(ZombiePart::Head);
    EXPECT_EQ(bar.fore->transform()->localScale().x, 0.f);
    auto chunks = Chunks(bar);
    ASSERT_EQ(chunks.size(), 1u);
    EXPECT_NEAR(chunks[0]->rect->localScale().x, bar.all->localScale().x, 1e-5f) << "the whole bar breaks off";
    EXPECT_NEAR(chunks[0]->rect->localPosition().x, bar.all->localPosition().x, 1e-4f);
    ASSERT_EQ(Numbers().size(), 1u);
    EXPECT_EQ(Glyphs(*Numbers()[0]->damageSpriteRenderer), (std::vector<int>{1, 0, 0}));
}

TEST_F(HPBarTest, AReviveGrowsTheBarBackWithAGreenChunkAndAHealNumber) {
    ZombieBase* zombie = Spawn(ZombieModel::Homeless, 100);
    NewHP& bar = *zombie->newHP;
    zombie->BeHit(10, ZombiePart::Head, {}, {}, false, false); // a head-shot number first: its kind must not carry over
    bar.Revive(NewHPController::MyType::ZombieNormal, zombie->headCollider->transform(), 0.f, 100, 60.f);
    EXPECT_FLOAT_EQ(bar.curHP, 60.f);
    EXPECT_FLOAT_EQ(bar.fore->transform()->localScale().x, 0.6f);
    const auto green = bars->newHPBarController->GetSprite(KelProject::NewHPBarSprite::MyColor::Green);
    bool grown = false;
    for (auto* c : Chunks(bar)) grown = grown || (c->anim->IsPlaying("BarIncreaseUp") && c->spriteRenderer->sprite == green);
    EXPECT_TRUE(grown);
    const auto heals = bars->newHPNumberController->HealNumbersInFlight();
    ASSERT_EQ(heals.size(), 1u);
    KelProject::NewHPNumberAdd* heal = heals[0];
    EXPECT_EQ(heal->color, bars->newHPNumberController->listNewHPNumberLostStruct[6].color);
    EXPECT_EQ(Glyphs(*heal->damageSpriteRenderer), (std::vector<int>{6, 0}));
    Run(1.2f);
    EXPECT_FALSE(heal->inFlight()) << "its clip ended it";
    EXPECT_FALSE(heal->enabled());
}

TEST_F(HPBarTest, ABossBarsChunkAndNumberFollowWhoseLossItIs) {
    using Colour = KelProject::NewHPBarSprite::MyColor;
    struct Case { const char* name; bool isPlayer; Kind kind; Colour colour; const char* clip; bool flies; };
    const Case cases[] = {
        {"the player's", true, Kind::Normal, Colour::Yellow, "BarDecreaseUp", true},
        {"another's", false, Kind::Normal, Colour::Purple, "BarDecreaseDown", false}, // the boss bar's own colour
        {"a skill's", true, Kind::SkillCrit, Colour::Purple, "BarDecreaseUp", true},
    };
    for (const Case& c : cases) {
        NewHP* bar = bars->Spawn();
        bar->SetData(NewHPController::MyType::ZombieBoss, camera->transform(), 1000, 1000.f);
        EXPECT_EQ(bar->dummy->localScale().x, 1.f) << "a boss bar shows at once";
        const auto before = Numbers().size();
        bar->SubHP(c.kind, 1000, 100.f, c.isPlayer);
        auto chunks = Chunks(*bar);
        ASSERT_EQ(chunks.size(), 1u) << c.name;
        EXPECT_EQ(chunks[0]->spriteRenderer->sprite, bars->newHPBarController->GetSprite(c.colour)) << c.name;
        EXPECT_TRUE(chunks[0]->anim->IsPlaying(c.clip)) << c.name;
        auto numbers = Numbers();
        ASSERT_EQ(numbers.size(), before + 1) << c.name << ": a boss bar's loss always has its number";
        const float h = dg::Engine::FrameTime();
        // Launched up, a number has its upward speed; launched down it starts at rest.
        EXPECT_EQ(std::fabs(numbers.back()->velocity.y) > std::fabs(numbers.back()->acceleration.y) * h * 1.01f, c.flies)
            << c.name;
        bars->DespawnAll();
        for (auto* chunk : chunks) chunk->OnEnd();
    }
}

// A bar's size and lift, and a number's size and force, come from one reading of the curve for both limits: each
// must be the bits the single rule gives, on every side of the band, on a curve that is not a straight line, and
// with a band of no width or starting at the camera.
TEST_F(HPBarTest, TwoLimitsAtOneDistanceGiveTheSingleRulesBits) {
    struct Band { float minDistance, maxDistance; };
    const Band bands[] = {{bars->minDistance, bars->maxDistance}, {0.f, 12.f}, {5.f, 5.f}};
    const float distances[] = {0.f, 0.3f, 1.f, 2.f, 2.0001f, 7.7f, 11.f, 19.99f, 20.f, 20.5f, 400.f, -1.f,
                               std::nanf("")};
    const std::array<float, 4> limits[] = {{bars->minScale, bars->maxScale, bars->minOffsetY, bars->maxOffsetY},
                                           {bars->minNumberScale, bars->maxNumberScale, bars->minNumberForce,
                                            bars->maxNumberForce},
                                           {3.f, -1.f, 0.f, 0.f}};
    for (const auto& curve : {dg::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f),
                              dg::AnimationCurve::EaseInOut(0.f, 0.2f, 1.f, 1.3f)}) {
        bars->curve = curve;
        for (const Band& band : bands) {
            bars->minDistance = band.minDistance;
            bars->maxDistance = band.maxDistance;
            for (float r : distances) {
                for (const auto& l : limits) {
                    const auto [first, second] = bars->ByDistance(r, l[0], l[1], l[2], l[3]);
                    EXPECT_EQ(std::bit_cast<std::uint32_t>(first),
                              std::bit_cast<std::uint32_t>(bars->ByDistance(r, l[0], l[1])))
                        << r << " in " << band.minDistance << ".." << band.maxDistance;
                    EXPECT_EQ(std::bit_cast<std::uint32_t>(second),
                              std::bit_cast<std::uint32_t>(bars->ByDistance(r, l[2], l[3])))
                        << r << " in " << band.minDistance << ".." << band.maxDistance;
                }
            }
        }
    }
}

TEST_F(HPBarTest, AMaximumOfZeroShowsAnEmptyBar) {
    NewHP* bar = bars->Spawn();
    ASSERT_TRUE(bar);
    bar->SetData(NewHPController::MyType::ZombieBoss, camera->transform(), 0, 0.f);
    const float fill = bar->fore->transform()->localScale().x;
    EXPECT_FALSE(std::isnan(fill));
    EXPECT_EQ(fill, 0.f);
    bar->SubHP(Kind::Normal, 0, 5.f, true);
    EXPECT_EQ(bar->fore->transform()->localScale().x, 0.f);
}

TEST_F(HPBarTest, BarsSizeByDistanceAndFieldOfView) {
    struct Case { float r, scale; };
    const Case cases[] = {
        {0.f, 0.f},                                     // at the camera: nothing
        {bars->minDistance / 2.f, bars->minScale / 2.f}, // closer than the band: linear towards 0
        {bars->maxDistance + 5.f, bars->maxScale},
        {(bars->minDistance + bars->maxDistance) / 2.f, (bars->minScale + bars->maxScale) / 2.f}, // linear curve
    };
    for (const Case& c : cases) EXPECT_NEAR(bars->ByDistance(c.r, bars->minScale, bars->maxScale), c.scale, 1e-6f) << c.r;
    camera->fieldOfView = bars->maxFOV;
    EXPECT_FLOAT_EQ(bars->GetScaleByFOV(), bars->maxValueFOV);
    bars->maxFOV = bars->minFOV;
    EXPECT_FLOAT_EQ(bars->GetScaleByFOV(), bars->minValueFOV) << "an empty band gives the low factor";
    // A bar nearer than half a unit is not drawn at all.
    NewHP* bar = bars->Spawn();
    bar->SetData(NewHPController::MyType::ZombieBoss, camera->transform(), 100, 100.f);
    EXPECT_GT(bar->transform()->localScale().x, 0.f) << "two units up";
    bar->transform()->set_position({0, 0, 0.3f});
    bar->Update();
    EXPECT_EQ(bar->transform()->localScale().x, 0.f);
}

TEST_F(HPBarTest, ABarStandsAsIfEveryFramePlacedAndFacedItAgain) {
    // Two bars over one anchor: one placed each frame as the game does, its twin made to take every write each
    // frame (its change count moved first, as by any edit). Whatever changes between frames, they stand alike to
    // the bit, and a bar that has settled over a still anchor under a still camera is not written at all.
    dg::GameObject* anchor = dg::GameObject::Create("anchor");
    anchor->transform()->set_position({0.5f, 1.6f, 6.f});
    NewHP* bar = bars->Spawn();
    NewHP* twin = bars->Spawn();
    for (NewHP* b : {bar, twin}) b->SetData(NewHPController::MyType::ZombieBoss, anchor->transform(), 100, 100.f);
    ASSERT_TRUE(bar->transform()->parent());
    ASSERT_EQ(bar->transform()->parent(), twin->transform()->parent());
    dg::Transform* holder = bar->transform()->parent();
    // Turned by the engine's own rule beside them: the rotation a bar facing the camera now must have.
    dg::Transform* probe = dg::GameObject::Create("probe")->transform();
    probe->SetParent(holder, false);
    auto facing = [&](const dg::Transform& t) {
        probe->set_forward(camera->transform()->forward());
        const dg::Quaternion want = probe->localRotation(), got = t.localRotation();
        return std::bit_cast<std::array<std::uint32_t, 4>>(want) == std::bit_cast<std::array<std::uint32_t, 4>>(got);
    };
    auto bits = [](const dg::Transform& t) {
        const dg::Vector3 p = t.localPosition(), s = t.localScale(), w = t.position();
        const dg::Quaternion q = t.localRotation(), r = t.rotation();
        std::vector<std::uint32_t> out;
        for (float f : {p.x, p.y, p.z, s.x, s.y, s.z, w.x, w.y, w.z, q.x, q.y, q.z, q.w, r.x, r.y, r.z, r.w})
            out.push_back(std::bit_cast<std::uint32_t>(f));
        return out;
    };
    // 300 frames, or with an unturned holder until the bar is no longer written (its change count stays). Under
    // a turned holder the trip from world to local place and back may not come back to the same bits, so such a
    // bar may be written every frame, as before.
    auto settle = [&](const char* name, bool still) {
        std::uint32_t last = bar->transform()->changeVersion() - 1;
        for (int frame = 0; frame < 300 && (!still || bar->transform()->changeVersion() != last); ++frame) {
            last = bar->transform()->changeVersion();
            bar->Update();
            twin->transform()->set_localScale(twin->transform()->localScale());
            twin->Update();
            ASSERT_EQ(bits(*bar->transform()), bits(*twin->transform())) << name << ", frame " << frame;
            ASSERT_TRUE(facing(*bar->transform())) << name << ", frame " << frame;
        }
        if (still) {
            EXPECT_EQ(bar->transform()->changeVersion(), last) << name << ": a settled bar is not written";
        }
    };
    struct Case {
        const char* name;
        std::function<void()> change;
        bool still = true; // the holder unturned
    };
    const Case cases[] = {
        {"nothing: the bar settles over its anchor", [] {}},
        {"the anchor walks", [&] { anchor->transform()->set_position({0.8f, 1.6f, 5.5f}); }},
        {"the camera turns", [&] { camera->transform()->set_rotation(dg::Quaternion::Euler(5.f, 20.f, 0.f)); }},
        {"the camera steps closer", [&] { camera->transform()->set_position({0.2f, 0.1f, 2.5f}); }},
        {"the field of view widens", [&] { camera->fieldOfView = 75.f; }},
        {"the bars are turned by hand", [&] {
             for (NewHP* b : {bar, twin}) b->transform()->set_rotation(dg::Quaternion::Euler(0.f, 90.f, 0.f));
         }},
        {"the anchor is switched off", [&] { anchor->SetActive(false); }},
        {"the anchor is back", [&] { anchor->SetActive(true); }},
        {"what holds the bars turns", [&] { holder->set_rotation(dg::Quaternion::Euler(0.f, 30.f, 10.f)); }, false},
        {"what holds the bars moves", [&] { holder->set_position({1.f, -2.f, 0.5f}); }, false},
        {"the camera turns back", [&] { camera->transform()->set_rotation(dg::Quaternion::identity()); }, false},
    };
    for (const Case& c : cases) {
        c.change();
        settle(c.name, c.still);
    }
}

TEST_F(HPBarTest, ANumberFliesOnItsPathAndSizesAndFadesInSteps) {
    NewHPNumberController& numbers = *bars->newHPNumberController;
    const auto& entry = numbers.listNewHPNumberLostStruct[0];
    dg::Random::InitState(7);
    const float r1 = dg::Random::Range(-entry.x, entry.x), r2 = dg::Random::Range(-entry.x, entry.x);
    const float r3 = dg::Random::Range(-1.f, 1.f);
    dg::Random::InitState(7);
    numbers.ShowSubNumber(1234567, true, Kind::Normal, {0, 2, 5}, dg::Quaternion::identity(), 1.f, 1.5f);
    auto live = Numbers();
    ASSERT_EQ(live.size(), 1u);
    NewHPNumberLost& n = *live[0];
    EXPECT_EQ(Glyphs(*n.damageSpriteRenderer), (std::vector<int>{1, 2, 3, 4, 13}));
    // Launched with its first step already taken (h = one frame).
    const float h = dg::Engine::FrameTime();
    const dg::Vector3 v0(r1 * 1.5f, entry.fly * 1.5f, r2 * 1.5f);
    const dg::Vector3 a = numbers.accelerationUp * (1.5f + r3);
    EXPECT_NEAR(n.velocity.y, v0.y + a.y * h, 1e-4f);
    EXPECT_NEAR(n.acceleration.y, a.y, 1e-5f);
    EXPECT_EQ(n.transform()->localScale().x, 0.f) << "unseen until its first look";

    std::vector<float> sizes;
    for (int frame = 0; frame < 60 && n.enabled(); ++frame) {
        const float before = n.transform()->localScale().x;
        dg::Engine::Step();
        if (n.transform()->localScale().x != before) sizes.push_back(n.counter);
    }
    // The look changes every 0.05 s (three 1/50 s frames), not every frame; the number ends after its second.
    ASSERT_GE(sizes.size(), 10u);
    EXPECT_NEAR(sizes[1] - sizes[0], 0.06f, 1e-4f);
    EXPECT_FALSE(n.enabled()) << "back in the pool after its lifetime";
    EXPECT_LT(n.counter, -1e30f);
    EXPECT_FALSE(n.damageSpriteRenderer->renderers[0]->enabled());
}

TEST_F(HPBarTest, ANumberLaunchedDownStartsAtRest) {
    NewHPNumberController& numbers = *bars->newHPNumberController;
    numbers.ShowSubNumber(5, false, Kind::Crit, {0, 2, 5}, dg::Quaternion::identity(), 1.f, 1.f);
    NewHPNumberLost& n = *Numbers().at(0);
    const dg::Vector3 d = numbers.accelerationDown;
    // After one step the velocity is the acceleration times the frame: along accelerationDown.
    EXPECT_NEAR(n.velocity.x * d.y - n.velocity.y * d.x, 0.f, 1e-6f);
    EXPECT_NEAR(n.velocity.z, 0.f, 1e-6f);
    EXPECT_EQ(n.damageSpriteRenderer->renderers[0]->color, numbers.listNewHPNumberLostStruct[1].color) << "the kind's colour";
}

TEST_F(HPBarTest, APlacedPieceIsReadWhereItsRebuildPutsIt) {
    // The bars read their own place from the parent's matrix instead of rebuilding themselves between a move and
    // a turn: after any change above a piece, and with the piece itself moved or not, the place read so must be
    // the bits the piece's own rebuild gives.
    dg::Transform* top = dg::GameObject::Create("top")->transform();
    dg::Transform* holder = dg::GameObject::Create("holder")->transform();
    holder->SetParent(top, false);
    dg::Transform* piece = dg::GameObject::Create("piece")->transform();
    piece->SetParent(holder, false);
    dg::Transform* loose = dg::GameObject::Create("loose")->transform(); // no parent at all
    auto bits = [](dg::Vector3 v) {
        return std::array{std::bit_cast<std::uint32_t>(v.x), std::bit_cast<std::uint32_t>(v.y),
                          std::bit_cast<std::uint32_t>(v.z)};
    };
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"nothing above moved", [] {}},
        {"the holder moved", [&] { holder->set_localPosition({1.25f, -3.f, 7.5f}); }},
        {"the holder turned", [&] { holder->set_localRotation(dg::Quaternion::Euler(13.f, 71.f, -29.f)); }},
        {"the holder stretched unevenly", [&] { holder->set_localScale({0.3f, 2.5f, -1.7f}); }},
        {"the top turned and moved far off", [&] {
             top->set_localRotation(dg::Quaternion::Euler(-40.f, 5.f, 88.f));
             top->set_localPosition({12345.6f, -789.25f, 40000.f});
         }},
        {"the top stretched", [&] { top->set_localScale({3.f, 3.f, 0.01f}); }},
        {"the piece moved to a tiny place", [&] { piece->set_localPosition({1e-7f, -2e-8f, 3e-6f}); }},
        {"the piece moved to minus zero", [&] { piece->set_localPosition({-0.f, -0.f, -0.f}); }},
        {"the piece moved to an odd place", [&] { piece->set_localPosition({0.1f, 1.f / 3.f, -9.87654f}); }},
        {"the piece under the top alone", [&] { piece->SetParent(top, false); }},
        {"the loose piece moved", [&] { loose->set_localPosition({4.5f, -0.1f, 2.f / 7.f}); }},
    };
    for (const Case& c : cases) {
        c.change();
        for (dg::Transform* t : {piece, loose}) {
            // Read before anything rebuilt the piece, then the rebuild's own answer.
            const dg::Vector3 placed = KelProject::PlacedPosition(*t);
            EXPECT_EQ(bits(placed), bits(t->position())) << c.name << ", " << t->gameObject()->name();
            EXPECT_EQ(bits(KelProject::PlacedPosition(*t)), bits(t->position())) << c.name << ", read again";
        }
    }
}

} // namespace

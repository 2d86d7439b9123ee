#pragma once
// A battle's shooting side without a scene file: the zombie side of the zombie tests (the pool with the authored
// templates, the player at the origin), a gun table of test guns, the player's gun rig holding one of them, the
// main camera as the player's eye looking down +z, and the shot resolution on its own object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/GameplayEvent.h"
#include "battle/GunController.h"
#include "engine/render/Camera.h"
#include "engine/util/Random.h"
#include "foundation/config/ConfigManager.h"
#include "foundation/config/ConfigSkillSpAb.h"
#include "game/KelSystem.h"
#include "zombies/ZombieFixture.h"

namespace shot_test {

using dg::Vector3;
using KelProject::GameplayEvent;
using KelProject::GunType;
using KelProject::ZombieBase;
using KelProject::ZombieModel;
using KelProject::ZombiePart;
using KelProject::Gameplay;
using KelProject::ZombieEvent;

// Test guns, one row each at level 1. Damage 10 (an odd head hit shows as 20); no head-shot chance is in play
// (the guns are not in the gun list). The spread angle of the bullet guns is 0 unless a case needs it; the
// choked shotgun (112) has a cone tight enough for all its pellets to take one body.
inline constexpr const char* kGuns =
    "idItem\tidName\tname\tindex\tlevel\t_price\tdamage\tmaxClip\tbps\tragdollForcePower\tbulletCount\tradiusCast\t"
    "gunType\tpenetrateLimit\tarmorPiercing\ttrailSize\tangle\tskulls\tcoins\n"
    "100\t0\tUnknown\t0\t1\t0\t10\t8\t10\t0\t1\t0.05\t0\t1\tFalse\t1\t0\t0\t0\n"
    "101\t0\tRifle\t0\t1\t0\t10\t8\t10\t0\t1\t0.05\t1\t1\tFalse\t1\t0\t0\t0\n"
    "102\t0\tPiercer\t0\t1\t0\t10\t8\t10\t0\t1\t0.05\t1\t3\tFalse\t1\t0\t0\t0\n"
    "103\t0\tShotgun\t0\t1\t0\t10\t8\t10\t0\t6\t0.12\t2\t1\tFalse\t1\t60\t0\t0\n"
    "104\t0\tSmart\t0\t1\t0\t10\t8\t10\t0\t3\t0.6\t3\t1\tFalse\t0\t0\t0\t0\n"
    "105\t0\tLauncher\t0\t1\t0\t10\t8\t10\t0\t1\t0.3\t5\t1\tFalse\t0\t0\t0\t0\n"
    "106\t0\tTesla\t0\t1\t0\t10\t8\t10\t0\t4\t0.05\t6\t1\tFalse\t0\t0\t0\t0\n"
    "107\t0\tBreaker\t0\t1\t0\t10\t8\t10\t0\t1\t0.6\t7\t1\tFalse\t0\t0\t0\t0\n"
    "108\t0\tFlamer\t0\t1\t0\t10\t8\t10\t0\t1\t0.8\t8\t1\tFalse\t0\t0\t0\t0\n"
    "109\t0\tFuture\t0\t1\t0\t10\t8\t10\t0\t1\t0.05\t12\t1\tFalse\t1\t0\t0\t0\n"
    "110\t0\tMinigun\t0\t1\t0\t10\t8\t10\t0\t1\t0.05\t4\t1\tFalse\t1\t0\t0\t0\n"
    "111\t0\tSpread\t0\t1\t0\t10\t8\t10\t0\t1\t0.05\t1\t1\tFalse\t1\t60\t0\t0\n"
    "112\t0\tChoked\t0\t1\t0\t10\t8\t10\t0\t6\t0.12\t2\t1\tFalse\t1\t0.5\t0\t0";

inline constexpr const char* kSkills =
    "skillId\ttree\tbranch\tleaf\tlevel\ttotalDam\tareaOfEffect\tnumChain\ttimeAlive\tdamPerSecond\tspecialEff\tHP\t"
    "isDefault\tdes\n"
    "1\t1\t1\t1\t1\t40\t4\t0\t0\t0\t0\t0\t1\tfire\n"
    "2\t1\t5\t1\t1\t26\t2\t0\t0\t0\t0\t0\t1\tmini-grenade";

inline constexpr float kBodyHeight = 1.15f; // the templates' body capsule centre
inline constexpr float kHeadHeight = 1.74f; // above the body capsule, through the head

class ShotTest : public zombie_test::ZombieTest {
protected:
    void SetUp() override {
        ZombieTest::SetUp();
        dg::Random::InitState(7);
        auto& config = KelProject::ConfigManager::instance();
        config.configUpgradeItem = std::make_shared<KelProject::ConfigUpgradeWeapon>();
        config.configUpgradeItem->LoadFromString(kGuns);
        // Blasts reach through the player's skills: the fire branch (grenades) 4 units, the mini-grenade's 2.
        config.configSkillSpAb->LoadFromString(kSkills);
        system->dicSkillConfig.clear();
        system->player->InitSkills();
        UseTemplate(ZombieModel::Homeless);
        gun = dg::GameObject::Create("Gun")->AddComponent<KelProject::GunController>();
        gun->transform()->SetParent(system->player->transform(), false);
        gun->transform()->set_localPosition(Vector3(0.25f, 1.35f, 0.4f));
        system->player->gun = gun;
        auto* eye = dg::GameObject::Create("Main Camera");
        eye->set_tag("MainCamera");
        camera = eye->AddComponent<dg::Camera>();
        Aim(kBodyHeight);
        shots = dg::GameObject::Create("Gameplay")->AddComponent<GameplayEvent>();
        dg::Engine::Step(); // starts: the shot resolution, the zombies' part detectors
    }
    void TearDown() override {
        KelProject::ConfigManager::instance().configUpgradeItem.reset();
        ZombieTest::TearDown();
    }

    // The eye at the origin at that height, looking along +z (tilted by pitch degrees, up positive).
    void Aim(float height, float pitch = 0.f) {
        camera->transform()->set_position(Vector3(0, height, 0));
        camera->transform()->set_rotation(dg::Quaternion::Euler(-pitch, 0, 0));
    }
    void Hold(std::int32_t gunId) {
        gun->gunID = gunId;
        gun->level = 1;
        gun->damage = 10; // every test gun's damage, as equipping it would set it
    }
    // A zombie of the template standing at z on the aim line, its hit points high enough to take many hits.
    ZombieBase* Stand(float z, std::int32_t hp = 1000, float x = 0.f) {
        ZombieBase* zombie = Spawn(ZombieModel::Homeless, hp);
        EXPECT_NE(zombie, nullptr);
        // Started where it stands (its set-up takes seven physics steps) and kept there.
        zombie->walkSpeed = 0.f;
        zombie->StartAction(KelProject::AppearanceType::Normal, Vector3(x, 0, z), 180.f); // facing the player
        dg::Engine::Step(9); // its part detectors start and register; it starts on the eighth step
        return zombie;
    }
    // The battle controller, started; its creation makes a player from the game's template, and the tests keep
    // their own.
    Gameplay* Battle() {
        dg::Ref<KelProject::PlayerController> keep = system->player;
        Controller();
        if (system->player && system->player != keep) dg::DestroyImmediate(system->player->gameObject());
        system->player = keep;
        return gameplay;
    }
    // The shot as the gun rig hands it over on its next frame.
    void Fire() { shots->FireDoneEvent(); }
    static std::int32_t Lost(const ZombieBase* z) { return z->totalHP - z->curTotalHP; }

    KelProject::GunController* gun = nullptr;
    dg::Camera* camera = nullptr;
    GameplayEvent* shots = nullptr;
};

} // namespace shot_test

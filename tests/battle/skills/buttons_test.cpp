// The battle screen's key shortcuts and turn buttons, and the player's moves between stand points, through the
// keyboard's frame input and the buttons' own operations.
#include "battle/skills/SkillFixture.h"

#include "battle/PointStandOnScene.h"
#include "engine/input/Input.h"
#include "foundation/config/ConfigPlayerPosition.h"
#include "foundation/config/ConfigSwitchDirection.h"
#include "front_end/VRController.h"
#include "game/KelSystem.h"

namespace skill_test {
namespace {

using dg::KeyCode;
using KelProject::PointStandOnScene;

// One frame with the key pressed, then one with it released.
void Tap(KeyCode key, bool releaseToo = true) {
    // Press and release are queued in separate frames, so the code that reads the keyboard gets a
    // whole frame with the key down.
    dg::Input::QueueKey(key, true);
    dg::Engine::Step();
    // The key is still down on return here, so the caller has to queue the release itself.
    if (!releaseToo) return;
    dg::Input::QueueKey(key, false);
    dg::Engine::Step();
}

TEST_F(SkillTest, EachKeyShortcutReachesThePlayer) {
    auto* vr = dg::GameObject::Create("VRController")->AddComponent<KelProject::VRController>();
    dg::Engine::Step();
    struct Case {
        const char* name;
        KeyCode key;
        bool alwaysFire;
        std::int32_t grenadesSpent, aidKitsSpent;
        bool fireWhileHeld;
    };
    // Both Space rows press the same key and differ only in alwaysFire. The J row keeps alwaysFire
    // on, so it also shows that the switch alone fires nothing.
    const Case cases[] = {
        {"G throws a grenade", KeyCode::G, false, 1, 0, false},
        {"H uses an aid kit", KeyCode::H, false, 0, 1, false},
        {"Space fires while always-fire is on", KeyCode::Space, true, 0, 0, true},
        {"Space does nothing without always-fire", KeyCode::Space, false, 0, 0, false},
        {"another letter does nothing", KeyCode::J, true, 0, 0, false},
    };
    // The rows share one player, so each starts from the same stock. Half health gives the aid kit
    // something to restore, and clearing lastAct means a Grenade found there later was set by this
    // row.
    for (const Case& c : cases) {
        system->set_grenadesCount(3);
        system->set_aidKitCount(2);
        player()->curHP = player()->maxHP / 2;
        player()->FireActive = false;
        player()->lastAct = KelProject::LastAction::None;
        vr->alwayFire = c.alwaysFire;
        // The key stays down, so that FireActive can be read while it is held and again after the
        // release below.
        Tap(c.key, false);
        EXPECT_EQ(player()->FireActive, c.fireWhileHeld) << c.name << ": pressed";
        dg::Input::QueueKey(c.key, false);
        dg::Engine::Step();
        for (int i = 0; i < 60; ++i) dg::Engine::Step(); // the rig's throw plays out
        EXPECT_FALSE(player()->FireActive) << c.name << ": released";
        // The grenade column is compared as a yes or no through lastAct, while the aid kit column
        // is an exact count: 2 less what is left.
        EXPECT_EQ(player()->lastAct == KelProject::LastAction::Grenade, c.grenadesSpent > 0) << c.name;
        EXPECT_EQ(2 - system->aidKitCount(), c.aidKitsSpent) << c.name;
        if (c.aidKitsSpent) {
            EXPECT_EQ(player()->curHP, player()->maxHP) << c.name;
        }
    }
}

class TurnTest : public SkillTest {
protected:
    // Sets the facing at once, while Target reads the rotation the player is heading for, so no
    // test has to wait for a turn to play out.
    void Face(float yaw) { player()->transform()->set_localRotation(dg::Quaternion::Euler(0, yaw, 0)); }
    float Target() const {
        // The angle comes back from a quaternion, so it may be slightly off or negative. Wrapping
        // and rounding let it be compared with whole degrees: -125 reads as 235.
        float y = system->player->destinationRot.eulerAngles().y;
        return std::round(y < 0 ? y + 360.f : y);
    }
};

TEST_F(TurnTest, TheFourDirectionButtonTurnsToTheNextDirectionMoreThan15DegreesLeft) {
    // The directions are 0, 106, 180 and 235. From 251, 235 is 16 degrees away and is taken; from
    // 250 it is exactly 15, which is not enough, so 180 is next. From 10, 0 is too near and the
    // search wraps round to 235.
    const struct {
        float yaw, to;
    } cases[] = {{180, 106}, {106, 0}, {10, 235}, {251, 235}, {250, 180}, {240, 180}, {0, 235}, {359, 235}, {120, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(shots->config360Angle[shots->GetIndexForLeftRotate(c.yaw)], c.to) << "from " << c.yaw;
    Face(180);
    shots->SwitchBtnFor360MapV2();
    EXPECT_EQ(Target(), 106) << "the button turns the player";
    EXPECT_EQ(shots->GetIndexForRightRotate(200.f), 3) << "the next direction to the right of 200 is 235";
    // This lookup changes the shared table as well as returning an index: wrapping past 235 leaves
    // 360 in entry 0.
    EXPECT_EQ(shots->GetIndexForRightRotate(300.f), 0) << "past the last: the first, which now reads 360";
    EXPECT_EQ(shots->config360Angle[0], 360);
    // Called only for its effect on entry 0; the index is dropped.
    shots->GetIndexForLeftRotate(90.f);
    EXPECT_EQ(shots->config360Angle[0], 0) << "a left turn sets it back";
}

TEST_F(TurnTest, TheOtherTurnButtonsAsTables) {
    // The targets are 180 and 0 only: 10 and 300, on either side of direction 0, go to 180, while
    // 90 and 180 go to 0.
    const struct {
        float yaw, to;
    } opposite[] = {{10, 180}, {300, 180}, {90, 0}, {180, 0}};
    for (const auto& c : opposite) {
        Face(c.yaw);
        shots->SwitchBtnFor360Map();
        EXPECT_EQ(Target(), c.to) << "two directions from " << c.yaw;
    }

    KelProject::SwitchDirectionConfig row;
    row.L = 60;
    row.M = 90;
    row.R = 120;
    // At the middle isRotateLeft picks the side: true goes to 60, false to 120. Leaving 60 clears
    // it and leaving 120 sets it, so repeated presses sweep 60, 90, 120, 90, 60. Off the middle
    // the yaw decides: 80 goes to 60 although the flag is false.
    const struct {
        const char* name;
        float yaw;
        bool leftBefore;
        float to;
        bool leftAfter;
    } three[] = {
        {"at the middle, left visited last", 90, true, 60, true},
        {"at the middle, right visited last", 90, false, 120, false},
        {"2.5 past the middle is still the middle", 92.5f, true, 60, true},
        {"between the left half and the middle", 80, false, 60, false},
        {"between the middle and the right half", 100, true, 120, true},
        {"at the left side: back to the middle", 60, true, 90, false},
        {"at the right side: back to the middle", 120, false, 90, true},
    };
    for (const auto& c : three) {
        Face(c.yaw);
        player()->isRotateLeft = c.leftBefore;
        shots->SwitchBtnFor3Dir(row);
        EXPECT_EQ(Target(), c.to) << c.name;
        EXPECT_EQ(player()->isRotateLeft, c.leftAfter) << c.name;
    }

    KelProject::ConfigPlayerPositionRecord pos;
    pos.SwitchL = 30;
    pos.SwitchM = 45;
    pos.SwitchR = 60;
    const struct {
        float yaw, to;
    } two[] = {{50, 30}, {40, 60}, {45, 77}};
    for (const auto& c : two) {
        // 77 is none of the row's angles, so finding it afterwards proves that the button set no
        // target.
        player()->destinationRot = dg::Quaternion::Euler(0, 77, 0);
        Face(c.yaw);
        // Only a yaw exactly equal to SwitchM gives no turn; above it the button goes to SwitchL,
        // below it to SwitchR.
        pos.SwitchM = c.to == 77 ? shots->PlayerYaw() : 45.f; // the yaw as read back, to the last bit
        shots->SwitchBtnFor2Dir(pos);
        EXPECT_EQ(Target(), c.to) << "two-way row from " << c.yaw << " (77: no turn)";
    }
}

TEST_F(SkillTest, TheGiftTimerNeverGoesBelowZero) {
    shots->currentTimeGift = 3.f;
    // The amount is taken off, not added: 3 - 5 would be -2, which is held at 0.
    shots->PlusTimeGift(5.f);
    EXPECT_EQ(shots->currentTimeGift, 0.f);
}

class StandTest : public SkillTest {
protected:
    void SetUp() override {
        SkillTest::SetUp();
        dg::GameObject* go = dg::GameObject::Create("PositionCharaterStand");
        grid = go->AddComponent<PointStandOnScene>();
        // Points are stored line by line, index = line * 3 + column. Columns lie at x = -3, 0, 3
        // and lines at z = 0, -3, -6, so the order of insertion matters to the lookups.
        for (int i = 0; i < 9; ++i) {
            dg::GameObject* p = dg::GameObject::Create("Point" + std::to_string(i));
            p->transform()->set_position(Vector3(3.f * static_cast<float>(i % 3 - 1), 0, -3.f * static_cast<float>(i / 3)));
            grid->arrPointStand.emplace_back(p->transform());
        }
        player()->updatePlayer = true; // the battle runs
        dg::Engine::Step(); // the grid sets the player on its default point (1, 1)
    }
    PointStandOnScene* grid = nullptr;
};

TEST_F(StandTest, StepsMoveTheViewAndThePlayerWithinTheGrid) {
    EXPECT_EQ(player()->lineStand, 1);
    EXPECT_EQ(player()->columStand, 1);
    const float eyeHeight = camera->transform()->position().y;
    player()->StepRight();
    EXPECT_EQ(player()->columStand, 2);
    EXPECT_TRUE(player()->IsMovingStand());
    for (int i = 0; i < 80; ++i) dg::Engine::Step(); // 4.2 units at 3 a second, and a little more
    const Vector3 at = camera->transform()->position();
    EXPECT_NEAR(at.x, 3.f, 1e-4f);
    EXPECT_NEAR(at.z, -3.f, 1e-4f);
    EXPECT_FLOAT_EQ(at.y, eyeHeight) << "the view keeps its height";
    EXPECT_NEAR(player()->transform()->position().x, 3.f, 1e-4f) << "the player stands under the view";
    EXPECT_FALSE(player()->IsMovingStand());

    const struct {
        const char* name;
        void (PlayerController::*step)();
        std::int32_t line, column;
    } edges[] = {
        {"right in the last column", &PlayerController::StepRight, 1, 2},
        {"back to the last row", &PlayerController::StepBack, 2, 2},
        {"back in the last row", &PlayerController::StepBack, 2, 2},
    };
    for (const auto& e : edges) {
        (player()->*e.step)();
        EXPECT_EQ(player()->lineStand, e.line) << e.name;
        EXPECT_EQ(player()->columStand, e.column) << e.name;
    }
    player()->SetDefaultStandPos(0, 0);
    // Read after the player is placed, so that only the two steps below could change it.
    const std::int32_t moves = player()->standMoves;
    player()->StepLeft();
    player()->StepFoward();
    EXPECT_EQ(player()->standMoves, moves) << "column 0 and line 0 are edges";
}

TEST_F(StandTest, AGridLookupPastTheLastLineOrColumnTakesTheLast) {
    const Vector3 p = grid->GetPosStandByIndex(5, 1);
    EXPECT_EQ(p, grid->arrPointStand[7]->position()) << "line 2, column 1";
    EXPECT_EQ(grid->GetPosStandByIndex(-1, 9), grid->arrPointStand[2]->position()) << "a negative line is the first";
}

} // namespace
} // namespace skill_test

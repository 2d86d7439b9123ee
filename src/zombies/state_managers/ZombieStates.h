#pragma once
// The zombie-level states and the values the state managers write to the animation graph's variables. Each
// enumeration is written to its graph variable as its int value.
#include <cstdint>

namespace KelProject {

// The zombie-level state (also the value of "CurrentStatus").
enum class ZombieState : std::int32_t {
    None = 0, Idle = 1, Move = 2, Attack = 3, BeHit = 4, Dead = 5, ChangeState = 6, Appear = 7, ClimbUp = 8,
    ClimbDown = 9, Jump = 10, Throw = 11, Buff = 12, Howl = 13, Run = 14, Increase = 15, PowHit = 16, MoveBack = 17,
    PowFail = 18, HowlBack = 19, WaitingToAttack = 20, Stand = 21, Landing = 22, StepUpFenceAndJump = 23,
    JumpEnd = 24,
};

// Bits of a state manager's lock mask: animation locks on one zombie, not thread locks.
enum class AnimLock : std::int32_t {
    BeHitting = 1, BeingDead = 2, Attacking = 4, ChangingState = 8, Disappear = 16, Appear = 32, Jumping = 64,
    Howl = 96, HowlBack = 112, All = 127,
};

// The manager kind ("CurrentState", "NextState"); its graph id is the value minus 1.
enum class StateManagerID : std::int32_t {
    None = 0, Normal = 1, Crawl = 2, BringShield = 3, Fly = 4, CrawlCeiling = 5, Boss = 6, Dog = 7, Desmodus = 8,
    Boomer = 9, Troll = 10, Toad = 11, Butcher = 12, Scientist = 13,
};

enum class AnimAttackType : std::int32_t {
    None = 0, LeftHandDown = 1, LeftHandUp = 2, RightHandDown = 3, RightHandUp = 4, Head = 5, Knife1 = 6, Knife2 = 7,
    Gun1 = 8, Gun2 = 9, Throw_Poison = 10,
};

// "MoveType" is an int: the walker can also store 11, which has no name.
enum AnimMoveType : std::int32_t {
    MoveNone = 0, MoveWalk1 = 1, MoveWalk2 = 2, MoveWalk3 = 3, MoveWalkFast1 = 4, MoveWalkFast2 = 5, MoveWalkFast3 = 6,
    MoveRun1 = 7, MoveRun2 = 8, MoveRun3 = 9, MoveRunAttack = 10,
};

enum class AnimDeadType : std::int32_t {
    None = 0, DeadHeadType1 = 1, DeadHeadType2 = 2, DeadHeadType3 = 3, DeadBodyUpperType1 = 4,
    DeadBodyUpperType2 = 5, DeadBodyUpperType3 = 6,
};

// What caused a hit or a death, as the graph knows it ("ActionSkill").
enum class AnimSkill : std::int32_t {
    None = 0, Fire = 1, Ice = 2, Lightning = 3, SpecState = 4, FireMiniGrenade = 5, FireSpecal = 6, OnFire1 = 7,
    OnFire2 = 8, OnFire3 = 9, Butcher1 = 10, Butcher2 = 11,
};

// "ActionStrength", written as a float.
enum class AnimStrength : std::int32_t { Normal = 0, NormalExplode = 1, Strong = 2, StrongExplode = 3 };

enum class JumpType : std::int32_t { None = 0, JumpNow = 1, ClimbAndJump = 2 };

} // namespace KelProject

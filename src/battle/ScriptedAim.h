#pragma once
// A scripted player's eyes for headless runs: while an input script has asked for it ("aim" events), the view
// turns onto the head of a zombie in play, the way a player's head would, and stays on it until that zombie is
// dead. The gun's own auto-fire does the shooting, so a scripted battle goes through the same pointer, probe and
// shot resolution as a real one.
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace KelProject {

class ZombieBase;

class ScriptedAim {
public:
    // Called once a frame by the player; queues this frame's head turn when the script asks for aim.
    static void Step(dg::Vector3 eye, dg::Vector3 forward, float deltaTime);
    // The head turn, degrees (x yaw to the right, y pitch down), that brings `forward` toward `target` from
    // `eye` this frame: a share of the error, at most `maxStep` on each axis.
    static dg::Vector2 TurnToward(dg::Vector3 eye, dg::Vector3 forward, dg::Vector3 target, float maxStep);
    // The point a scripted player aims at on a zombie: the middle of its head shape, its root without one.
    static dg::Vector3 AimPoint(const ZombieBase& zombie);
    // Forgets the zombie being followed (a new battle).
    static void Reset();

private:
    static dg::Ref<ZombieBase> target_;
};

} // namespace KelProject

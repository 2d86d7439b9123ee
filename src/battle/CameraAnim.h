#pragma once
// The player's camera animations: boss hits and death, grenade blasts, the player's loss, the troll's and the
// butcher's moves, each a clip of the clip player on this object, named through a fixed key table.
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace KelProject {

class CameraAnim : public dg::Component {
public:
    enum class PosCamAnim : std::int32_t {
        Center = 0, Left, Right, BossCenter, BossLeft, BossRight, BossDead, GrenadesExplosion, PlayerLose, phatTest,
        Venom, TrollHowl, TrollAttack, TrollPowAttack, ButcherRun
    };

    static void Describe(dg::Fields& f);
    void Start() override;

    // Plays the clip of the code (Center, Left, Right and Venom play nothing); nothing while the game's camera
    // animations are off.
    void PlayCamAnim(PosCamAnim posBehit);
    // True while any clip of the table plays.
    bool isPlayingAnim() const;
    void SetAnimationSpeed(float speed);
    void SimulatePlayCamAnim();
    // The key of a code ("" for those that play nothing).
    static const char* KeyOf(PosCamAnim code);
    void FillNames();

    std::map<std::string, std::string> nameAnim; // key -> clip name
    std::int32_t played = 0;                     // clips started
    std::string lastKey;                         // the key of the last clip asked for
};

} // namespace KelProject

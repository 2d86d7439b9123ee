#pragma once
// Whether the effect tables name only things that exist: every "eff" row of ConfigEff and every step of
// ConfigSkillSpAbEff an effect template (a prefab file <path>.json under the asset root, as the effect pool loads
// it), every "sound" row a clip (<path>.wav or .ogg, as the sound managers load it).
namespace KelProject {
class ConfigManager;
}

namespace DeadgazeTools {

// Prints one "data:" line per missing resource and returns how many there are.
int CheckEffectResources(const KelProject::ConfigManager& manager);

} // namespace DeadgazeTools

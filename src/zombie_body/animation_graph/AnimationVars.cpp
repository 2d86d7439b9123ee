#include "zombie_body/animation_graph/AnimationVars.h"

namespace KelProject {

namespace {
template <class M, class K>
typename M::mapped_type Read(const M& map, const K& name) {
    auto it = map.find(name);
    return it == map.end() ? typename M::mapped_type{} : it->second;
}
} // namespace

bool AnimationVars::GetBool(const std::string& name) const { return Read(boolVar, name); }
int AnimationVars::GetInteger(const std::string& name) const { return Read(intVar, name); }
float AnimationVars::GetFloat(const std::string& name) const { return Read(floatVar, name); }
float AnimationVars::GetFloat(const AnimVarName& name) const { return Read(floatVar, name); }

bool AnimationVars::ContainsVariable(const std::string& name) const {
    return boolVar.count(name) || intVar.count(name) || floatVar.count(name);
}

void AnimationVars::Reset() {
    prevStateID = -1;
    curStateID = -1;
    curStateTime = 0.f;
    curDeltaTime = 0.f;
}

} // namespace KelProject

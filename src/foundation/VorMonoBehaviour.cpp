/*
 * Describes _scriptName as the component's one field and registers the component type.
 */
#include "foundation/VorMonoBehaviour.h"

#include "engine/core/Registry.h"

namespace VorFramework {

void VorMonoBehaviour::Describe(dg::Fields& f) {
    f.Field("_scriptName", &VorMonoBehaviour::_scriptName);
}
DG_REGISTER_COMPONENT(VorMonoBehaviour);

} // namespace VorFramework

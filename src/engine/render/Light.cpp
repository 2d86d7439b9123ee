/*
 * Keeps enabled lights in a RenderWorld list that OnEnable and OnDisable maintain; GetLights
 * returns a copy of it, so enabling or disabling lights while walking the result does not disturb
 * the walk.
 */
#include "engine/render/Light.h"

#include "engine/core/Registry.h"
#include "engine/render/RenderWorld.h"

namespace dg {

void Light::Describe(Fields& f) {
    f.Field("lightType", &Light::type); // "type" names the component in scene files
    f.Field("color", &Light::color);
    f.Field("intensity", &Light::intensity);
    f.Field("range", &Light::range);
    f.Field("spotAngle", &Light::spotAngle);
    f.Field("cullingMask", &Light::cullingMask);
    f.Field("shadows", &Light::shadows);
}
DG_REGISTER_COMPONENT(Light);

void Light::OnEnable() { RenderWorld::lights().Add(this); }
void Light::OnDisable() { RenderWorld::lights().Remove(this); }
std::vector<Light*> Light::GetLights() { return RenderWorld::lights().items(); }

} // namespace dg

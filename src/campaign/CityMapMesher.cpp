/*
 * Binds the three settings to their field names and registers the type; no code here reads them.
 */
#include "campaign/CityMapMesher.h"

#include "engine/core/Registry.h"

namespace KelProject {

void CityMapMesher::Describe(dg::Fields& f) {
    f.Field("mesh", &CityMapMesher::mesh);
    f.Field("dataChanged", &CityMapMesher::dataChanged);
    f.Field("templates", &CityMapMesher::templates);
}
DG_REGISTER_COMPONENT(CityMapMesher);

} // namespace KelProject

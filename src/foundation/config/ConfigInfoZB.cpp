/*
 * Binds the zombie look columns and then builds each row's keyFind text, the key these rows are
 * found by.
 */
#include "foundation/config/ConfigInfoZB.h"

#include <string>

namespace KelProject {

void InfoZBConfig::Describe(VorFramework::RecordLayout<InfoZBConfig>& r) {
    r.Field("TypeZombie", &InfoZBConfig::TypeZombie);
    r.Field("HaveHat",    &InfoZBConfig::HaveHat,    0);
    r.Field("HaveShield", &InfoZBConfig::HaveShield, 0);
    r.Field("IdString",   &InfoZBConfig::IdString);
    r.Field("des",        &InfoZBConfig::des);
    r.Ignored("keyFind",  &InfoZBConfig::keyFind);
}

// Type 3 with hat 1 and shield 0 gives "310"; to_string widens each byte to int, so it writes
// digits and not a character.
void ConfigInfoZB::OnDataLoaded() {
    for (const auto& record : records())
        record->keyFind = std::to_string(record->TypeZombie) + std::to_string(record->HaveHat) +
                          std::to_string(record->HaveShield);
}

} // namespace KelProject

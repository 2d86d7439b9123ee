#pragma once
// The bare component base of the studio framework. Nothing derives from it; scenes may still carry it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace VorFramework {

class VorMonoBehaviour : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    std::string _scriptName;
};

} // namespace VorFramework

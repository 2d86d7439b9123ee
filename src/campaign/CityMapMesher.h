#pragma once
// A placeholder of the city table's authoring: its settings are kept in the scene and nothing runs.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace KelProject {

class CityMapMesher : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    std::string mesh;                   // mesh asset path
    bool dataChanged = false;
    std::vector<std::string> templates; // template paths
};

} // namespace KelProject

#pragma once
// An authoring aid for the city table: names every child of `from` after the nearest child of `to`, once each
// time `apply` is set, so that the location models take the names of the location objects.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace KelProject {

class ApplyNameToMap : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    void Update() override;

    dg::Ref<dg::Transform> from; // whose children are renamed
    dg::Ref<dg::Transform> to;   // whose children give the names
    bool apply = false;          // one pass, then cleared
};

} // namespace KelProject

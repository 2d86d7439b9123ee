#pragma once
// The data-sync component of the splash scene: at its start it raises KelSystem's data-sync flag, the gate out
// of the save check, and reads the local save again. It signs in to nothing.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "foundation/SimpleStateMachine.h"

namespace KelProject {

class GPGSv : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static inline dg::Ref<GPGSv> instance;
    SimpleStateMachine sm;
};

} // namespace KelProject

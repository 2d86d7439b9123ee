#pragma once
// The splash scene's scene helper: loads a scene at once or step by step through LoadingManager. The shell only
// asks it to hide the splash, which needs nothing.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "foundation/KelEnums.h"

namespace KelProject {

class SceneManager : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    void LoadScene(SceneID scene);
    void LoadSceneWithLoading(SceneID scene);
    std::int32_t GetCurrentScene() const;
    void HideSplash() {}
};

} // namespace KelProject

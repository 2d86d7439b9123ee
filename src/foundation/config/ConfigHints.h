#pragma once
// The narrator hints.
#include <cstdint>
#include <string>

#include "foundation/config/VorConfigDataTable.h"

namespace KelProject {

// One row of the table.
struct HintConfig {
    std::int32_t id = 0;
    std::string strHint;
    std::string strHintLoc;

    static void Describe(VorFramework::RecordLayout<HintConfig>& r);
};

class ConfigHints : public VorFramework::VorConfigDataTable<HintConfig> {
public:
    ConfigHints() : VorConfigDataTable("ConfigHints") {}

    // The hint of the id (index lookup); null when there is none.
    RecordPtr Get(std::int32_t id) const;

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject

/*
 * Pairs the position columns with their members and indexes the loaded rows by the 8-bit
 * idPosition.
 */
#include "foundation/config/ConfigPosition.h"

namespace KelProject {

void PositionConfig::Describe(VorFramework::RecordLayout<PositionConfig>& r) {
    r.Field("idPosition",    &PositionConfig::idPosition);
    r.Field("Pos",           &PositionConfig::Pos);
    r.Field("type",          &PositionConfig::type);
    r.Field("idScene",       &PositionConfig::idScene);
    r.Field("nameIDAtPos",   &PositionConfig::nameIDAtPos);
    // From here on the columns carry a third argument, empty text for the two names and 0 for the
    // highlight coordinates; the five above have none.
    r.Field("picAtPos",      &PositionConfig::picAtPos,      "");
    r.Field("highlight",     &PositionConfig::highlight,     "");
    r.Field("highlightPosX", &PositionConfig::highlightPosX, 0);
    r.Field("highlightPosY", &PositionConfig::highlightPosY, 0);
}

void ConfigPosition::OnDataLoaded() {
    RebuildIndexField<std::uint8_t>("idPosition");
}

} // namespace KelProject

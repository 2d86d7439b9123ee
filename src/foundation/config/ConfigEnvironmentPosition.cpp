/*
 * Loads the places for environment objects and turns the raw columns of each row into a vector and
 * an enum value. A load first drops the per-scene draw lists, then indexes the rows by ID and
 * derives those two fields.
 */
#include "foundation/config/ConfigEnvironmentPosition.h"

namespace KelProject {

void ConfigEnvironmentPositionRecord::Describe(VorFramework::RecordLayout<ConfigEnvironmentPositionRecord>& r) {
    r.Field("ID",              &ConfigEnvironmentPositionRecord::ID);
    r.Field("IDScene",         &ConfigEnvironmentPositionRecord::IDScene);
    r.Field("pX",              &ConfigEnvironmentPositionRecord::pX);
    r.Field("pY",              &ConfigEnvironmentPositionRecord::pY);
    r.Field("pZ",              &ConfigEnvironmentPositionRecord::pZ);
    r.Field("iTypeEnviroment", &ConfigEnvironmentPositionRecord::iTypeEnviroment);
}

void ConfigEnvironmentPositionRecord::ParseData() {
    position = dg::Vector3(pX, pY, pZ);
    typeEnviroment = iTypeEnviroment == 1 ? eEnvironment::LiquidNitrogen : eEnvironment::FuelTank;
}

void ConfigEnvironmentPosition::OnDataLoaded() {
    temp.clear(); // the draws hold the previous load's rows
    RebuildIndexField<std::uint16_t>("ID");
    // Has to run after the columns are filled; position and typeEnviroment have no column and
    // would otherwise keep their defaults.
    for (const auto& record : records()) record->ParseData();
}

} // namespace KelProject

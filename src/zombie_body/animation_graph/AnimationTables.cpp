/*
 * Ties the columns of the four animation tables to record members and gives each table its keyed
 * lookups. The Describe functions pair a column name with the member it fills and allow comment
 * lines in the table text. Once a table is loaded, OnDataLoaded builds one index per field that is
 * searched, and the GetConfigGunBy functions search those indexes, so they rely on the load having
 * finished.
 */
#include "zombie_body/animation_graph/AnimationTables.h"

namespace KelProject {

void VariableDataRecord::Describe(VorFramework::RecordLayout<VariableDataRecord>& r) {
    r.Field("name", &VariableDataRecord::name);
    r.Field("type", &VariableDataRecord::type);
    r.AllowComments();
}

void AnimationDataRecord::Describe(VorFramework::RecordLayout<AnimationDataRecord>& r) {
    r.Field("id",       &AnimationDataRecord::id);
    r.Field("name",     &AnimationDataRecord::name);
    r.Field("fileName", &AnimationDataRecord::fileName);
    r.Field("wrapMode", &AnimationDataRecord::wrapMode);
    r.Field("layer",    &AnimationDataRecord::layer);
    r.AllowComments();
}

void StateDataRecord::Describe(VorFramework::RecordLayout<StateDataRecord>& r) {
    r.Field("id",     &StateDataRecord::id);
    r.Field("name",   &StateDataRecord::name);
    r.Field("animID", &StateDataRecord::animID);
    r.Field("type",   &StateDataRecord::type);
    r.AllowComments();
}

void TransitionDataRecord::Describe(VorFramework::RecordLayout<TransitionDataRecord>& r) {
    r.Field("id",            &TransitionDataRecord::id);
    r.Field("sourceStateID", &TransitionDataRecord::sourceStateID);
    r.Field("destStateID",   &TransitionDataRecord::destStateID);
    r.Field("condition",     &TransitionDataRecord::condition);
    r.Field("playMode",      &TransitionDataRecord::playMode);
    r.Field("fadeLength",    &TransitionDataRecord::fadeLength);
    r.AllowComments();
}

// The field name and key type given here are repeated in the lookup below and must stay the same
// in both: the name is a plain string, so the compiler cannot notice a mismatch.
void VariableData::OnDataLoaded() { RebuildIndexField<std::string>("name"); }
std::shared_ptr<VariableDataRecord> VariableData::GetConfigGunByName(const std::string& name) const {
    return FindRecordByIndex<std::string>("name", name);
}

void AnimationData::OnDataLoaded() {
    RebuildIndexField<std::int32_t>("id");
    RebuildIndexField<std::string>("name");
}
std::shared_ptr<AnimationDataRecord> AnimationData::GetConfigGunByID(std::int32_t id) const {
    return FindRecordByIndex<std::int32_t>("id", id);
}
std::shared_ptr<AnimationDataRecord> AnimationData::GetConfigGunByName(const std::string& name) const {
    return FindRecordByIndex<std::string>("name", name);
}

// Each lookup needs its own index: GetConfigGunByID searches the one on id, GetConfigGunByName the
// one on name.
void StateData::OnDataLoaded() {
    RebuildIndexField<std::int32_t>("id");
    RebuildIndexField<std::string>("name");
}
std::shared_ptr<StateDataRecord> StateData::GetConfigGunByID(std::int32_t id) const {
    return FindRecordByIndex<std::int32_t>("id", id);
}
std::shared_ptr<StateDataRecord> StateData::GetConfigGunByName(const std::string& name) const {
    return FindRecordByIndex<std::string>("name", name);
}

// A transition record has no name, so its id is the one key.
void TransitionData::OnDataLoaded() { RebuildIndexField<std::int32_t>("id"); }
std::shared_ptr<TransitionDataRecord> TransitionData::GetConfigGunByID(std::int32_t id) const {
    return FindRecordByIndex<std::int32_t>("id", id);
}

} // namespace KelProject

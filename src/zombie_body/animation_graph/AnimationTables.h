#pragma once
// The four kinds of animation table as read from text: the shared variables, and per graph its clips, states
// and transitions. Rows are TAB-separated under one header line; "//" lines are comments.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/config/VorConfigDataTable.h"

namespace KelProject {

struct VariableDataRecord {
    std::string name; // as conditions and code name it (case-sensitive)
    std::string type; // "bool", "int" or "float"; any other type is ignored
    static void Describe(VorFramework::RecordLayout<VariableDataRecord>& r);
};

struct AnimationDataRecord {
    std::int32_t id = 0;
    std::string name;     // the name the clip is played by
    std::string fileName; // under "Zombies/Animation/"
    std::string wrapMode; // "Loop", "Once", anything else: the player's default
    std::int32_t layer = 0;
    static void Describe(VorFramework::RecordLayout<AnimationDataRecord>& r);
};

struct StateDataRecord {
    std::int32_t id = 0;     // 0 to n-1, state 0 is the default state
    std::string name;        // "Group.State"
    std::int32_t animID = 0; // row position in the clip table
    std::string type;        // kind with its arguments after "|"
    static void Describe(VorFramework::RecordLayout<StateDataRecord>& r);
};

struct TransitionDataRecord {
    std::int32_t id = 0;            // the row's position
    std::int32_t sourceStateID = 0; // -1: from any state
    std::int32_t destStateID = 0;
    std::string condition; // empty: always
    std::string playMode;  // "CrossFade", "Blend", "Play"; anything else is CrossFade
    float fadeLength = 0.f;
    static void Describe(VorFramework::RecordLayout<TransitionDataRecord>& r);
};

// A table over one record type with the graph tables' lookups.
template <class R>
class AnimTable : public VorFramework::VorConfigDataTable<R> {
public:
    using Base = VorFramework::VorConfigDataTable<R>;
    using Base::Base;
    // A new list of the table's records in file order.
    std::vector<std::shared_ptr<R>> GetListRecord() const { return this->records(); }
};

class VariableData : public AnimTable<VariableDataRecord> {
public:
    VariableData() : AnimTable("VariableData") {}
    std::shared_ptr<VariableDataRecord> GetConfigGunByName(const std::string& name) const;

protected:
    void OnDataLoaded() override;
};

class AnimationData : public AnimTable<AnimationDataRecord> {
public:
    AnimationData() : AnimTable("AnimationData") {}
    std::shared_ptr<AnimationDataRecord> GetConfigGunByID(std::int32_t id) const;
    std::shared_ptr<AnimationDataRecord> GetConfigGunByName(const std::string& name) const;

protected:
    void OnDataLoaded() override;
};

class StateData : public AnimTable<StateDataRecord> {
public:
    StateData() : AnimTable("StateData") {}
    std::shared_ptr<StateDataRecord> GetConfigGunByID(std::int32_t id) const;
    std::shared_ptr<StateDataRecord> GetConfigGunByName(const std::string& name) const;

protected:
    void OnDataLoaded() override;
};

class TransitionData : public AnimTable<TransitionDataRecord> {
public:
    TransitionData() : AnimTable("TransitionData") {}
    std::shared_ptr<TransitionDataRecord> GetConfigGunByID(std::int32_t id) const;

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject

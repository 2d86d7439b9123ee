/*
 * Reads a graph's variable, clip, state and transition tables and turns them into the checked rows
 * that the zombies' runtimes share. The loaders build on each other through the store: states are
 * checked against the clip list, transitions against the states, and exit times need the clip
 * lengths, so the order is clips, states, transitions. A table that breaks a rule is logged and
 * its load returns false. Clip and state rows are built aside and put in place only after every
 * row has passed, so a rejected table leaves the earlier rows standing.
 */
#include "zombie_body/animation_graph/AnimationLoaders.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "foundation/config/ConfigLoader.h"
#include "zombie_body/AnimationLoader.h"
#include "zombie_body/animation_graph/AnimationTables.h"

namespace KelProject {

namespace {

// The table's rows, or null when it could not be read (ConfigLoader has written its error line).
template <class TTable>
std::shared_ptr<TTable> ReadTable(std::string_view path) {
    std::shared_ptr<TTable> table;
    VorFramework::ConfigLoader::LoadDataConfig(table, {path});
    // A table object alone does not prove success, so its loaded flag is tested too.
    if (!table || !table->isLoaded()) return nullptr;
    return table;
}

// A table that reads but breaks the graph: the same error line as a table that does not read.
void Reject(std::string_view tableName, std::string_view path, const std::string& why) {
    VorFramework::ConfigLoader::LogLoadError(std::string(tableName), std::string(path) + ": " + why);
}

// The name "empty" means the graph has no such table: the clip, state and transition loaders then
// succeed without reading anything or touching what they hold.
bool IsEmptyName(std::string_view path) { return path == AnimConst::kEmptyTable; }

} // namespace

// ---- variables ----------------------------------------------------------------------------------------

bool AnimationVarsLoader::LoadVariable(std::string_view varFN) {
    auto table = ReadTable<VariableData>(varFN);
    if (!table) return false;
    // This comes before UnLoad, so a table without rows keeps the declarations already held.
    if (table->isEmpty()) return true;
    UnLoad();
    for (const auto& row : table->GetListRecord()) {
        // Names are unique within a type: a repeat would silently shadow the first declaration.
        bool added = true;
        // The stored values are true for a bool and zero for an int or float. A row of any other
        // type is passed over without an error, because added stays true.
        if (row->type == "bool") added = boolVar.emplace(row->name, true).second;
        else if (row->type == "int") added = intVar.emplace(row->name, 0).second;
        else if (row->type == "float") added = floatVar.emplace(row->name, 0.f).second;
        if (!added) {
            // The old declarations are gone by now, so a repeated name leaves the loader with none
            // at all rather than with half a table.
            UnLoad();
            Reject("VariableData", varFN, row->type + " variable \"" + row->name + "\" is declared twice");
            return false;
        }
    }
    return true;
}

void AnimationVarsLoader::UnLoad() {
    boolVar.clear();
    intVar.clear();
    floatVar.clear();
}

// ---- clips --------------------------------------------------------------------------------------------

std::shared_ptr<dg::AnimationClip> AnimationMapLoader::LoadAnim(std::string_view animName) {
    // The caller sets the wrap mode and name on the clip, and runtimes add events to it. Working
    // on a clone keeps those changes away from other users of the same loaded clip.
    auto shared = dg::AnimationClip::Load(animName);
    return shared ? shared->Clone() : nullptr;
}

bool AnimationMapLoader::LoadAllAnimationInFile(std::string_view animFN) {
    if (IsEmptyName(animFN)) return true;
    auto table = ReadTable<AnimationData>(animFN);
    if (!table) return false;
    if (table->isEmpty()) return true;
    // Rows are gathered in table order, and that order matters: states refer to a clip by its
    // position in this list, not by the id column.
    auto rows = std::make_unique<std::vector<AnimationMapData>>();
    for (const auto& row : table->GetListRecord()) {
        AnimationMapData data;
        data.id = row->id;
        data.name = row->name;
        data.layer = row->layer;
        data.wrapMode = ParseWrapMode(row->wrapMode);
        // The member clip holds the latest clip loaded, and is null after a failed load.
        clip = LoadAnim("Zombies/Animation/" + row->fileName);
        if (!clip) {
            // A state of a zombie would play nothing and its clip events would never come.
            dg::Debug::LogWarning(row->name + " :: " + row->fileName + " is null");
            Reject("AnimationData", animFN, row->name + " :: " + row->fileName + " is null");
            return false;
        }
        clip->set_wrapMode(data.wrapMode);
        clip->set_name(data.name);
        data.clip = clip;
        rows->push_back(std::move(data));
    }
    animData = std::move(rows);
    return true;
}

// ---- states -------------------------------------------------------------------------------------------

bool AnimationStatesLoader::LoadAllState(std::string_view stateFN) {
    if (IsEmptyName(stateFN)) return true;
    auto table = ReadTable<StateData>(stateFN);
    if (!table) return false;
    if (!table->isEmpty()) {
        const auto rows = table->GetListRecord();
        // States are stored at the index of their id, whatever the order of the rows. With n rows,
        // ids within 0..n-1 and no repeats, there can be no gap: ids 2, 0, 1 are accepted, while
        // 0, 1, 3 fail because 3 is outside 0..2.
        std::vector<AnimationStateData> states(rows.size());
        std::vector<bool> seen(rows.size(), false);
        // Without a loaded clip list there is no upper bound to check against, and only negative
        // clip numbers are refused below.
        const AnimationMapLoader* clips = store_ ? store_->animMap[static_cast<std::size_t>(globalSateIdx)].get() : nullptr;
        for (const auto& row : rows) {
            const auto n = static_cast<std::int32_t>(rows.size());
            if (row->id < 0 || row->id >= n || seen[static_cast<std::size_t>(row->id)]) {
                Reject("StateData", stateFN, "state id " + std::to_string(row->id) + " is out of 0.." +
                                                 std::to_string(n - 1) + " or repeated");
                return false;
            }
            if (row->animID < 0 || (clips && clips->animData && row->animID >= clips->count())) {
                Reject("StateData", stateFN, "state " + row->name + " plays clip " + std::to_string(row->animID) +
                                                 ", which the clip table does not have");
                return false;
            }
            StateTypeCell cell;
            try {
                // A bad type cell throws; catching it here turns it into the same logged rejection
                // as the other row errors.
                cell = ParseStateType(row->type);
            } catch (const std::invalid_argument& e) {
                Reject("StateData", stateFN, "state " + row->name + ": " + e.what());
                return false;
            }
            seen[static_cast<std::size_t>(row->id)] = true;
            AnimationStateData& s = states[static_cast<std::size_t>(row->id)];
            s.id = row->id;
            s.name = row->name;
            s.animID = row->animID;
            s.type = cell.type;
            s.speed = cell.speed;
            s.attackDonePercent = std::move(cell.fractions);
        }
        stateData = std::move(states);
        // The ids are complete from 0, so state 0 exists in any table that has rows.
        defaultState = 0;
    }
    // This also runs for a table without rows, where the lists are built again from the states
    // already held.
    BuildKindLists();
    return true;
}

// These lists are copies of ids taken from stateData, so they must be rebuilt whenever it is
// replaced, or they would name states of the earlier table.
void AnimationStatesLoader::BuildKindLists() {
    stateMoveType = GenListStateType(AnimationStateType::Move);
    stateAttackType = GenListStateType(AnimationStateType::Attack);
    stateThrowType = GenListStateType(AnimationStateType::Throw);
    stateBehitType = GenListStateType(AnimationStateType::BeHit);
    stateDeadType = GenListStateType(AnimationStateType::Dead);
    statePowHitType = GenListStateType(AnimationStateType::PowHit);
}

// The ids come out in ascending order because stateData is ordered by id. Asking for None gives an
// empty list, even when some states have that type.
std::vector<int> AnimationStatesLoader::GenListStateType(AnimationStateType stype) const {
    std::vector<int> ids;
    if (stype == AnimationStateType::None) return ids;
    for (const AnimationStateData& s : stateData)
        if (s.type == stype) ids.push_back(s.id);
    return ids;
}

// Six kinds are answered from the lists built at load; any other kind is searched for on each
// call. The caller gets its own copy either way.
std::vector<int> AnimationStatesLoader::GetListStateType(AnimationStateType stype) const {
    switch (stype) {
    case AnimationStateType::Move: return stateMoveType;
    case AnimationStateType::Attack: return stateAttackType;
    case AnimationStateType::Throw: return stateThrowType;
    case AnimationStateType::BeHit: return stateBehitType;
    case AnimationStateType::Dead: return stateDeadType;
    case AnimationStateType::PowHit: return statePowHitType;
    default: return GenListStateType(stype);
    }
}

// ---- transitions --------------------------------------------------------------------------------------

const std::vector<AnimationMapData>* AnimationTransitionsLoader::animData() const {
    AnimationMapLoader* m = store_ ? store_->MapOf(globalSateIdx) : nullptr;
    return m ? m->animData.get() : nullptr;
}

// This reads the store's slot directly and gives null while no state loader is there, which is why
// LoadAllTransition calls StatesOf first.
const std::vector<AnimationStateData>* AnimationTransitionsLoader::stateData() const {
    AnimationStatesLoader* s = store_ ? store_->animStates[static_cast<std::size_t>(globalSateIdx)].get() : nullptr;
    return s ? &s->stateData : nullptr;
}

// Returns seconds, and 0 for a number outside the list or an entry without a clip.
float AnimationTransitionsLoader::GetClipTime(int animID) const {
    const auto* clips = animData();
    if (!clips || animID < 0 || animID >= static_cast<int>(clips->size())) return 0.f;
    const auto& c = (*clips)[static_cast<std::size_t>(animID)].clip;
    return c ? c->length() : 0.f;
}

// GetStateTime answers 0 both for a missing clip and for one of zero length. This test tells them
// apart, and the condition parser asks it before it trusts an exit time.
bool AnimationTransitionsLoader::HasStateClip(int stateID) const {
    const auto* states = stateData();
    const auto* clips = animData();
    if (!states || !clips || stateID < 0 || stateID >= static_cast<int>(states->size())) return false;
    const int anim = (*states)[static_cast<std::size_t>(stateID)].animID;
    return anim >= 0 && anim < static_cast<int>(clips->size()) && (*clips)[static_cast<std::size_t>(anim)].clip;
}

float AnimationTransitionsLoader::GetStateTime(int stateID) const {
    const auto* states = stateData();
    if (!states || stateID < 0 || stateID >= static_cast<int>(states->size())) return 0.f;
    return GetClipTime((*states)[static_cast<std::size_t>(stateID)].animID);
}

bool AnimationTransitionsLoader::LoadAllTransition(std::string_view transFN) {
    if (IsEmptyName(transFN)) return true;
    auto table = ReadTable<TransitionData>(transFN);
    if (!table) return false;
    if (!table->isEmpty()) {
        if (store_) store_->StatesOf(globalSateIdx); // the destinations are checked against the states
        const auto* states = stateData();
        // With no states loaded n is 0, so the first row is refused for its destination at the
        // latest.
        const int n = states ? static_cast<int>(states->size()) : 0;
        std::vector<AnimationTransitionData> rows;
        for (const auto& row : table->GetListRecord()) {
            // An id must equal the row's position, so transData can be indexed by transition id:
            // after two accepted rows the next id has to be 2. The any-state mark, -1, is valid as
            // a source but not as a destination.
            const int position = static_cast<int>(rows.size());
            std::string why;
            if (row->id != position) why = "transition id " + std::to_string(row->id) + " is not its row position " + std::to_string(position);
            else if (row->sourceStateID != AnimConst::ANIM_ANY_STATE && (row->sourceStateID < 0 || row->sourceStateID >= n))
                why = "transition " + std::to_string(row->id) + " leaves state " + std::to_string(row->sourceStateID) + ", which does not exist";
            else if (row->destStateID < 0 || row->destStateID >= n)
                why = "transition " + std::to_string(row->id) + " enters state " + std::to_string(row->destStateID) + ", which does not exist";
            if (!why.empty()) {
                Reject("TransitionData", transFN, why);
                return false;
            }
            rows.push_back(AnimationTransitionData{row->id, row->sourceStateID, row->destStateID, row->condition,
                                                   ParsePlayMode(row->playMode), row->fadeLength});
        }
        transData = std::move(rows);
    }
    try {
        // The rows must already be in transData, since the parser reads them from there. A bad
        // condition therefore cannot bring back the earlier rows; both the rows and the conditions
        // are emptied instead.
        ParseCondition();
    } catch (const ConditionFormatError& e) {
        transData.clear();
        transCon.clear();
        NewConditionsRound();
        VorFramework::ConfigLoader::LogLoadError("TransitionData", e.what());
        return false;
    }
    InitListAnyStateTransID();
    // A condition on an undeclared variable can never be true: say so now rather than leave a zombie stuck.
    if (store_ && store_->animVars) {
        for (const auto& [id, con] : transCon)
            for (const std::string& v : con.UndeclaredVariables(*store_->animVars))
                dg::Debug::LogError(std::string(transFN) + ": transition " + std::to_string(id) +
                                    " reads the undeclared variable " + v + "; it is never taken");
    }
    return true;
}

// Conditions are keyed by transition id and each keeps a pointer to this loader as its owner. A
// throw from the constructor leaves the map partly filled, and the caller clears it.
void AnimationTransitionsLoader::ParseCondition() {
    transCon.clear();
    NewConditionsRound();
    for (const AnimationTransitionData& t : transData) transCon.insert_or_assign(t.id, AnimationConditions(this, t));
}

void AnimationTransitionsLoader::NewConditionsRound() {
    // The counter is shared by all loaders, so no two parses get the same number, even for
    // different graphs. The first number given out is 1.
    static std::uint64_t rounds = 0; // loaded on the game's thread only
    conditionsRound_ = ++rounds;
}

// Collects the transitions that may start from any state, in table order. It is built from
// transData, so it has to run again after each change of the rows.
void AnimationTransitionsLoader::InitListAnyStateTransID() {
    listAnyStateTransID.clear();
    for (const AnimationTransitionData& t : transData)
        if (t.sourceStateID == AnimConst::ANIM_ANY_STATE) listAnyStateTransID.push_back(t.id);
}

} // namespace KelProject

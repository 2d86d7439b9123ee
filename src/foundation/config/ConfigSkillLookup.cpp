// The lookups of the skill tree, the skill effects and the effect table.
#include "foundation/config/ConfigEff.h"
#include "foundation/config/ConfigSkillSpAb.h"
#include "foundation/config/ConfigSkillSpAbEff.h"

namespace KelProject {

namespace {

// The separators keep nodes apart whose digits would otherwise run together: 1, 12, 3 gives
// "1_12_3" and 11, 2, 3 gives "11_2_3". Filling and querying dicData both depend on this exact
// format.
std::string NodeKey(std::int64_t tree, std::int64_t branch, std::int64_t leaf) {
    return std::to_string(tree) + "_" + std::to_string(branch) + "_" + std::to_string(leaf);
}

} // namespace

std::string ConfigEff::GetPathByName(std::int32_t id) const {
    auto row = FindRecordByIndex<std::uint16_t>("id", static_cast<std::uint16_t>(id));
    return row ? row->path : std::string();
}

std::string ConfigSkillSpAbEff::GetSkillSpAbEff(std::int32_t skillType, std::int32_t step) const {
    // Checked before the cast to eight bits, because 256 would otherwise wrap to 0 and return the
    // effect of type 0.
    if (skillType < 0 || skillType > 255) return std::string();
    auto row = GetSkillSpAbEff(static_cast<std::uint8_t>(skillType));
    if (!row) return std::string();
    const std::string* cell = nullptr;
    switch (step) {
    case 1: cell = &row->Step1; break;
    case 2: cell = &row->Step2; break;
    case 3: cell = &row->Step3; break;
    case 4: cell = &row->Step4; break;
    case 5: cell = &row->Step5; break;
    case 6: cell = &row->Step6; break;
    default: return std::string();
    }
    // An empty cell gives "" instead of the bare folder, so callers can test the result for
    // emptiness. No separator is added: Folder "a/" and cell "b" give "a/b".
    return cell->empty() ? std::string() : row->Folder + *cell;
}

ConfigSkillSpAb::RecordPtr ConfigSkillSpAb::GetFireSpAb(std::int32_t tree, std::int32_t branch, std::int32_t leaf,
                                                        std::int32_t level) {
    return GetFireSpAb(NodeKey(tree, branch, leaf), level);
}

ConfigSkillSpAb::RecordPtr ConfigSkillSpAb::GetFireSpAb(const std::string& key, std::int32_t level) {
    // The first query after a load finds dicData empty and fills it from all rows; later hits skip
    // the scan. A key that no row has repeats the scan on each call, which only assigns the same
    // entries again.
    if (dicData.find(key) == dicData.end())
        for (const RecordPtr& row : records()) dicData[NodeKey(row->tree, row->branch, row->leaf)][row->level] = row;
    auto node = dicData.find(key);
    if (node == dicData.end()) return nullptr;
    // Searched with find because operator[] would insert a null row for an unknown level.
    auto row = node->second.find(level);
    return row == node->second.end() ? nullptr : row->second;
}

ConfigSkillSpAb::RecordList ConfigSkillSpAb::GetSpAbDefaultGraph() const {
    RecordList out;
    for (const RecordPtr& row : records())
        if (row->level == 1) out.push_back(row);
    return out;
}

std::string ConfigSkillSpAb::GetSpAbDefaultData() const {
    std::string text;
    // A default row with tree 1, branch 2, leaf 3 and level 1 adds "1_2_3:1;". The text is empty
    // when no row is marked.
    for (const RecordPtr& row : records())
        if (row->isDefault == 1)
            text += NodeKey(row->tree, row->branch, row->leaf) + ":" + std::to_string(row->level) + ";";
    return text;
}

} // namespace KelProject

/*
 * Tests loaded configuration tables against each other and prints one "data:" line for each broken
 * reference or rule. CheckTableAgreement passes one Report through the per-area checks, which read
 * the ConfigManager without changing it, and returns the Report's count. Tables must therefore be
 * loaded before the call, and one that is not counts as a problem while the checks that need it
 * are skipped. CheckBuildFiles stands apart: it reads two text resources itself and keeps its own
 * Report.
 */
#include "DataChecks.h"

#include <pugixml.hpp>

#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "engine/resources/Resources.h"
#include "foundation/KelEnums.h"
#include "foundation/config/ConfigManager.h"

namespace DeadgazeTools {

using namespace KelProject;

namespace {

// Counts and prints in one step, so the returned number matches the lines printed. The message
// passed to Expect is built before the call even when the condition holds, so it must not read
// through a pointer that may be null.
struct Report {
    int problems = 0;
    void Fail(const std::string& what) {
        ++problems;
        std::printf("data: %s\n", what.c_str());
    }
    void Expect(bool ok, const std::string& what) {
        if (!ok) Fail(what);
    }
};

// Tests the pointer before isLoaded(), as a table may not have been created. A false result has
// already been counted here, so callers just skip their work. Callers chain these calls with ||,
// which stops at the first unusable table and reports only that one. A table used by several
// checks can be reported once by each.
template <class Table>
bool Usable(Report& report, const std::shared_ptr<Table>& table, const char* field) {
    if (table && table->isLoaded()) return true;
    report.Fail(std::string(field) + " did not load; its references are not checked");
    return false;
}

// Widening to long long lets one helper turn ids of different integer widths into decimal text.
std::string N(long long v) { return std::to_string(v); }

// Collects the levels and gun types from the upgrade rows first, because the loop over the guns
// and the gun type check need the complete sets.
void CheckGuns(Report& r, const ConfigManager& m) {
    if (!Usable(r, m.configItem, "configItem") || !Usable(r, m.configUpgradeItem, "configUpgradeItem") ||
        !Usable(r, m.configItemSkin, "configItemSkin") || !Usable(r, m.configWeaponAnim, "configWeaponAnim") ||
        !Usable(r, m.configEff, "configEff"))
        return;
    // Maps a gun id to its distinct upgrade levels. Looking up a gun without upgrade rows creates
    // an empty set, which the level check below then rejects.
    std::map<int, std::set<int>> levels;
    std::set<int> gunTypes;
    for (const auto& u : *m.configUpgradeItem) {
        r.Expect(m.configItem->FindRecordByIndex<std::int32_t>("idItem", u->idItem) != nullptr,
                 "upgrade row " + N(u->index) + " names gun " + N(u->idItem) + ", which the gun list lacks");
        // insert().second is false when the level was already in the set, which exposes a
        // duplicate. The set keeps one copy, so the gap check further down does not report the
        // same duplicate again.
        r.Expect(levels[u->idItem].insert(u->level).second,
                 "gun " + N(u->idItem) + " has two upgrade rows of level " + N(u->level));
        // Only level 0 rows count towards the types on offer; a type that first appears at a
        // higher level is still reported as having no gun.
        if (u->level == 0) gunTypes.insert(u->gunType);
        r.Expect(u->gunType >= 1 && u->gunType <= 8, "upgrade row " + N(u->index) + " has gun type " + N(u->gunType));
    }
    int slot0 = 0, slot1 = 0;
    for (const auto& g : *m.configItem) {
        const auto& lv = levels[g->idItem];
        // The set is sorted and free of duplicates, so a lowest level of 0 and a highest of size -
        // 1 leave no room for a gap. Levels {0, 1, 2} pass with 2 == 3 - 1, while {0, 1, 3} fail
        // because 3 is not 2. The empty test comes first, since begin() and rbegin() must not be
        // read on an empty set.
        r.Expect(!lv.empty() && *lv.begin() == 0 && *lv.rbegin() == static_cast<int>(lv.size()) - 1,
                 "gun " + N(g->idItem) + " does not have upgrade levels 0 to n without gaps");
        r.Expect(m.configWeaponAnim->FindRecordByIndex<std::int32_t>("id", g->idItem) != nullptr,
                 "gun " + N(g->idItem) + " has no GunConfig row");
        // isDefault 2 marks the default gun of the first slot and 3 that of the second; other
        // values are not counted.
        if (g->isDefault == 2) ++slot0;
        if (g->isDefault == 3) ++slot1;
    }
    r.Expect(slot0 == 1 && slot1 == 1, "a new profile needs exactly one default gun for each of the two slots");
    for (int type = 1; type <= 8; ++type) r.Expect(gunTypes.count(type) == 1, "no gun has gun type " + N(type));
    for (const auto& s : *m.configItemSkin)
        r.Expect(m.configItem->FindRecordByIndex<std::string>("picName", s->picName) != nullptr,
                 "skin row names gun picture " + s->picName + ", which no gun has");
    for (const auto& a : *m.configWeaponAnim) {
        r.Expect(m.configItem->FindRecordByIndex<std::int32_t>("idItem", a->id) != nullptr,
                 "GunConfig row " + N(a->id) + " names no gun");
        for (int sound : {a->soundShootStart, a->soundShoot, a->soundShootEnd, a->soundReload}) {
            // A negative value means no sound. It has to be skipped before the cast below, which
            // would turn -1 into 65535 and look up that id.
            if (sound < 0) continue;
            auto eff = m.configEff->FindRecordByIndex<std::uint16_t>("id", static_cast<std::uint16_t>(sound));
            r.Expect(eff && eff->type == "sound", "GunConfig row " + N(a->id) + " plays sound " + N(sound) +
                                                      ", which is not a sound of the effect table");
        }
    }
}

// The combo and skill parts are guarded separately, so a combo table that failed to load does not
// hide problems in the skill tables.
void CheckEffects(Report& r, const ConfigManager& m) {
    if (!Usable(r, m.configEff, "configEff")) return;
    for (EffectID id : kAllEffectIDs) {
        auto eff = m.configEff->FindRecordByIndex<std::uint16_t>("id", static_cast<std::uint16_t>(id));
        r.Expect(eff != nullptr, "effect id " + N(static_cast<int>(id)) + " has no effect row");
        // The guard is needed because the message reads eff->id and eff->type, and Expect's
        // arguments are evaluated whatever the condition. A missing row was already counted by the
        // line above.
        if (eff) r.Expect(eff->type == "eff" || eff->type == "sound", "effect " + N(eff->id) + " is of type " + eff->type);
    }
    if (Usable(r, m.configCombo, "configCombo"))
        for (const auto& c : *m.configCombo)
            r.Expect(m.configEff->FindRecordByIndex<std::uint16_t>("id", c->sound) != nullptr,
                     "combo " + N(c->ID) + " plays sound " + N(c->sound) + ", which the effect table lacks");
    if (Usable(r, m.configSkillSpAbEff, "configSkillSpAbEff") && Usable(r, m.configSkillSpAb, "configSkillSpAb")) {
        // Holds the branches seen in tree 1 only; a branch that exists just in another tree does
        // not satisfy the check below.
        std::set<int> branches;
        for (const auto& s : *m.configSkillSpAb)
            if (s->tree == 1) branches.insert(s->branch);
        // The same numbers 1 to 6 serve as the effect table's Type and as the skill table's
        // branch, so each number needs a row in both.
        for (int type = 1; type <= 6; ++type) {
            r.Expect(m.configSkillSpAbEff->FindRecordByIndex<std::uint8_t>("Type", static_cast<std::uint8_t>(type)) !=
                         nullptr,
                     "skill type " + N(type) + " has no effect row");
            r.Expect(branches.count(type) == 1, "skill branch " + N(type) + " has no row in tree 1");
        }
    }
}

void CheckZombies(Report& r, const ConfigManager& m) {
    if (!Usable(r, m.configZombie, "configZombie") || !Usable(r, m.configEquipment, "configEquipment")) return;
    std::set<int> kinds;
    for (const auto& z : *m.configZombie) {
        kinds.insert(z->zombieType);
        // Pairs each worn item with the equipment type it must have: 1 for a hat, 4 for a shield.
        // A hatId that leads to a row of type 4 therefore fails, although the row exists.
        for (auto [id, type] : {std::pair{z->hatId, 1}, std::pair{z->shieldId, 4}}) {
            // Id 0 means that nothing is worn, so no equipment row is looked up.
            if (id == 0) continue;
            auto e = m.configEquipment->FindRecordByIndex<std::uint16_t>("EquipmentId", id);
            r.Expect(e && e->EquipmentType == type,
                     "zombie " + N(z->zombieId) + " wears equipment " + N(id) + " of the wrong kind or none");
        }
    }
    // Kind 0 is left out, and Count is the end marker rather than a kind. A new enum value placed
    // before Count is required to have a zombie row from then on.
    for (int kind = 1; kind < static_cast<int>(ZombieModel::Count); ++kind)
        r.Expect(kinds.count(kind) == 1, "zombie kind " + N(kind) + " has no zombie row");
    // The normal and the endless missions share one table type, so one lambda checks both.
    // Returning from it leaves only that table unchecked.
    auto missions = [&](const std::shared_ptr<ConfigMission>& table, const char* field) {
        if (!Usable(r, table, field)) return;
        for (const auto& row : *table)
            r.Expect(m.configZombie->FindRecordByIndex<std::int32_t>("zombieId", row->IDZombie) != nullptr,
                     std::string(field) + " row " + N(row->ID) + " sends zombie " + N(row->IDZombie) +
                         ", which the zombie table lacks");
    };
    missions(m.configMission, "configMission");
    missions(m.configEndlessMission, "configEndlessMission");
}

void CheckMissions(Report& r, const ConfigManager& m) {
    if (Usable(r, m.configMission, "configMission")) {
        // A mission can have many wave rows; the set reduces them to one entry per mission, so
        // count() is 0 or 1.
        std::set<int> ids;
        for (const auto& row : *m.configMission) ids.insert(row->Mission);
        // The battle controller draws 1000 to 1008 for a location without its own mission.
        for (int mission = 1000; mission < 1009; ++mission)
            r.Expect(ids.count(mission) == 1, "the drawn mission " + N(mission) + " has no wave rows");
    }
    if (Usable(r, m.configEndlessMission, "configEndlessMission") &&
        Usable(r, m.configEndlessMissionBiasHealth, "configEndlessMissionBiasHealth")) {
        // Gathers the ids from both tables first, so that row order does not matter.
        std::set<int> waves, missions, biased;
        for (const auto& row : *m.configEndlessMission) {
            waves.insert(row->Wave);
            missions.insert(row->Mission);
        }
        for (const auto& row : *m.configEndlessMissionBiasHealth) biased.insert(row->Mission);
        // Waves are pooled over all endless missions: wave 30 passes as soon as one mission has
        // it, even if the others stop earlier.
        for (int wave = 1; wave <= 45; ++wave) r.Expect(waves.count(wave) == 1, "no endless mission has wave " + N(wave));
        // Works in one direction only. Each endless mission needs a bias row, but a bias row for a
        // mission that is not in the endless table is not reported.
        for (int mission : missions)
            r.Expect(biased.count(mission) == 1, "endless mission " + N(mission) + " has no health bias row");
    }
}

void CheckScenes(Report& r, const ConfigManager& m) {
    if (!Usable(r, m.configSceneRotate, "configSceneRotate") ||
        !Usable(r, m.configEnvironmentPosition, "configEnvironmentPosition"))
        return;
    std::set<int> envScenes;
    for (const auto& e : *m.configEnvironmentPosition) envScenes.insert(e->IDScene);
    // Walks the enum by number, so every integer from Hospital to Biolab must be a battle scene
    // with rows in both tables. Adding or reordering scenes in that range changes what is required
    // here.
    for (int scene = static_cast<int>(SceneID::Hospital); scene <= static_cast<int>(SceneID::Biolab); ++scene) {
        r.Expect(m.configSceneRotate->FindRecordByIndex<std::uint16_t>("IDScene", static_cast<std::uint16_t>(scene)) !=
                     nullptr,
                 "battle scene " + N(scene) + " has no look limits");
        r.Expect(envScenes.count(scene) == 1, "battle scene " + N(scene) + " has no environment positions");
    }
}

// Without the string table the whole check ends, including the hint and level parts that do not
// look up texts. After that, each table is guarded on its own.
void CheckTexts(Report& r, const ConfigManager& m) {
    if (!Usable(r, m.configResourceString, "configResourceString")) return;
    auto has = [&](int id) { return m.configResourceString->FindRecordByIndex<std::int32_t>("id", id) != nullptr; };
    if (Usable(r, m.configAchievement, "configAchievement"))
        for (const auto& a : *m.configAchievement) {
            r.Expect(has(a->nameId) && has(a->descId), "achievement " + N(a->achievementId) + " names a missing text");
            // An objectiveType above 100 carries a gun id plus 100, so 107 refers to gun 7. The
            // item table is tested without Usable because CheckGuns has already reported it if it
            // is unusable.
            if (a->objectiveType > 100 && m.configItem && m.configItem->isLoaded())
                r.Expect(m.configItem->FindRecordByIndex<std::int32_t>("idItem", a->objectiveType - 100) != nullptr,
                         "achievement " + N(a->achievementId) + " upgrades a gun that does not exist");
        }
    if (Usable(r, m.configQuest, "configQuest"))
        for (const auto& q : *m.configQuest)
            r.Expect(has(q->descId) && (q->idObjectName == 0 || has(q->idObjectName)),
                     "quest " + N(q->questId) + " names a missing text");
    // Each slot has its own table, but all four share one name in the load message. For the
    // weights, rows of 40, 35 and 25 become 40, 75 and 100, so the last row's rate is the total.
    // The isEmpty() test must stay ahead of back(), which is undefined on an empty list.
    for (int slot = 0; slot < 4; ++slot)
        if (Usable(r, m.configDailyQuest[slot], "configDailyQuest")) {
            for (const auto& q : *m.configDailyQuest[slot])
                r.Expect(has(q->descId), "daily quest " + N(q->index) + " names a missing text");
            // After loading the weights are running sums; a draw of 1 to 100 must always find a row.
            r.Expect(!m.configDailyQuest[slot]->isEmpty() && m.configDailyQuest[slot]->records().back()->rate == 100,
                     "daily quest slot " + N(slot) + " weights do not add up to 100");
        }
    if (Usable(r, m.configHints, "configHints"))
        for (int id = 0; id <= 45; ++id)
            r.Expect(m.configHints->FindRecordByIndex<std::int32_t>("id", id) != nullptr,
                     "narrator dialogue " + N(id) + " has no hint row");
    if (Usable(r, m.configLevelUp, "configLevelUp"))
        r.Expect(m.configLevelUp->configLoop != nullptr, "the level table has no loop row");
}

// Returns without a message when the gun list is unusable, since CheckGuns has counted that
// already.
void CheckOffers(Report& r, const ConfigManager& m) {
    if (!m.configItem || !m.configItem->isLoaded()) return;
    // Checks one offer family from the bottom up: packs point to offers by id, while items point
    // to packs by position. The display name stands in for the field name in load messages, so all
    // three tables of a family report under it.
    auto family = [&](const char* name, const std::shared_ptr<ConfigRecommend>& offers,
                      const std::shared_ptr<ConfigRecommendPack>& packs,
                      const std::shared_ptr<ConfigRecommendPackItem>& items) {
        if (!Usable(r, offers, name) || !Usable(r, packs, name) || !Usable(r, items, name)) return;
        for (const auto& p : *packs)
            r.Expect(offers->FindRecordByIndex<std::int32_t>("id", p->promoType) != nullptr,
                     std::string(name) + " pack " + N(p->index) + " describes offer " + N(p->promoType) +
                         ", which the offer table lacks");
        for (const auto& it : *items) {
            // packID is a row position and not a pack's index value: with 5 packs, positions 0 to
            // 4 are valid and 5 fails.
            r.Expect(it->packID < packs->count(),
                     std::string(name) + " item " + N(it->index) + " belongs to pack position " + N(it->packID));
            // Only items of type "GUN" are looked up, with the icon matched against the gun's
            // picName.
            if (it->type == "GUN")
                r.Expect(m.configItem->FindRecordByIndex<std::string>("picName", it->icon) != nullptr,
                         std::string(name) + " item " + N(it->index) + " is gun " + it->icon + ", which does not exist");
        }
    };
    family("trigger offers", m.configRecommend_Trigger, m.configRecommendPack_Trigger, m.configRecommendPackItem_Trigger);
    family("permanent offers", m.configRecommend_Permanent, m.configRecommendPack_Permanent,
           m.configRecommendPackItem_Permanent);
    family("starter offers", m.configRecommend_Starter, m.configRecommendPack_Starter, m.configRecommendPackItem_Starter);
    family("event offers", m.configRecommend_Event, m.configRecommendPack_Event, m.configRecommendPackItem_Halloween);
    // Guarded again because family() does not tell its caller whether the tables were usable.
    if (Usable(r, m.configRecommend_Starter, "configRecommend_Starter"))
        for (std::size_t i = 0; i < m.configRecommend_Starter->count(); ++i)
            r.Expect(m.configRecommend_Starter->records()[i]->id == static_cast<int>(i),
                     "starter offer ids must equal their row positions (the next-offer rule reads rows by id)");
    // Trigger rules name packs by face ids (101 to 199 and above 200 map back to the pack id).
    auto face = [](int id) { return id > 200 ? id - 200 : (id > 100 && id < 200 ? id - 100 : id); };
    if (Usable(r, m.configRecommend_Trigger, "configRecommend_Trigger")) {
        // Translates the id before the lookup: 105 and 205 both become 5, while 7, 100 and 200
        // stay as they are. The main and the backup pack must both resolve; no value is exempt as
        // "none".
        auto known = [&](int id) { return m.configRecommend_Trigger->FindRecordByIndex<std::int32_t>("id", face(id)); };
        if (Usable(r, m.configTriggerRank, "configTriggerRank"))
            for (const auto& t : *m.configTriggerRank)
                r.Expect(known(t->packID) && known(t->packIDBackup), "rank rule " + N(t->index) + " names a missing offer");
        if (Usable(r, m.configTriggerMission, "configTriggerMission"))
            for (const auto& t : *m.configTriggerMission)
                r.Expect(known(t->packID) && known(t->packIDBackup), "mission rule " + N(t->index) + " names a missing offer");
    }
}

} // namespace

// A missing or unparsable build file ends only its own part, so the version file is tested in
// every case.
int CheckBuildFiles() {
    Report r;
    std::optional<std::string> build = dg::Resources::LoadText("Version/Build");
    if (!build) {
        r.Fail("Version/Build is missing");
    } else {
        pugi::xml_document doc;
        pugi::xml_parse_result parsed = doc.load_string(build->c_str());
        if (!parsed) {
            r.Fail(std::string("Version/Build does not parse: ") + parsed.description());
        } else {
            // pugixml returns empty handles and empty text for absent nodes, so a missing element
            // needs no null test here and ends in a comparison of strings.
            pugi::xml_node root = doc.document_element();
            std::string current = root.child("curstore").text().as_string();
            bool found = false;
            for (pugi::xml_node store : root.children("store"))
                if (current == store.child("ID").text().as_string()) found = true;
            r.Expect(found, "Version/Build names current store '" + current + "' but has no such store");
        }
    }
    // The order matters: the optional is tested before it is read, and emptiness before front(),
    // which is undefined on an empty string. A line break as the first character means that the
    // first line is empty.
    std::optional<std::string> version = dg::Resources::LoadText("Utils/version");
    r.Expect(version && !version->empty() && version->front() != '\n' && version->front() != '\r',
             "Utils/version is missing or its first line is empty");
    std::printf("build files: %s\n", r.problems ? "problems" : "ok");
    return r.problems;
}

// CheckGuns must stay in this list, because CheckTexts and CheckOffers rely on it to report an
// unusable gun list.
int CheckTableAgreement(const ConfigManager& manager) {
    Report r;
    CheckGuns(r, manager);
    CheckEffects(r, manager);
    CheckZombies(r, manager);
    CheckMissions(r, manager);
    CheckScenes(r, manager);
    CheckTexts(r, manager);
    CheckOffers(r, manager);
    std::printf("table agreement: %s\n", r.problems ? "problems" : "ok");
    return r.problems;
}

} // namespace DeadgazeTools

// The timetable's order and its travellers' lifetime: arrivals sort by time with ties in draw order (negative
// and NaN arrivals included), a large city comes out ordered and thinned, and a traveller the battle still
// holds survives the refill that replaces its timetable.
#include <cmath>
#include <limits>
#include <map>
#include <set>

#include "battle/timetable/TimetableFixture.h"

namespace timetable_test {
namespace {

using dg::Vector3;

std::vector<std::int32_t> Indexes(const MapZombieGenerator& generator) {
    std::vector<std::int32_t> out;
    for (const auto& z : generator.zombies) out.push_back(z->index);
    return out;
}

TEST_F(TimetableTest, ArrivalOrder) {
    // Two groups of the location through doors of their own, one every 10 s over a 30 s schedule; no door gap
    // applies across doors, so only the sort decides the order.
    struct Case {
        const char* name;
        float firstStart; // minutes
        std::vector<float> arrivals;
        std::vector<std::int32_t> indexes;
    } cases[] = {
        {"equal arrivals keep the draw order", 0.f, {10, 10, 20, 20, 30, 30, 40, 40}, {1, 5, 2, 6, 3, 7, 4, 8}},
        // The first group starts half a minute early: its arrivals run from -20 s, and the window of one
        // schedule after the first arrival ends at 10 s.
        {"negative arrivals sort first", -0.5f, {-20, -10, 0, 10, 10}, {1, 2, 3, 4, 8}},
    };
    int id = 1;
    for (const Case& c : cases) {
        auto* l = Location("L_" + std::to_string(id), id, id, Vector3(), SceneID::Hospital,
                           {Door(AppearanceType::Normal, 0), Door(AppearanceType::Normal, 1)});
        l->scene.duration = 0.5f;
        ZombieInfo early = Group(ZombieModel::Homeless, 6.f, 1);
        early.start = c.firstStart;
        l->zombies = {early, Group(ZombieModel::Machinist, 6.f, 2)};
        Arm(id);
        EXPECT_EQ(Arrivals(), c.arrivals) << c.name;
        EXPECT_EQ(Indexes(*generator), c.indexes) << c.name;
        ++id;
    }
}

TEST_F(TimetableTest, ArrivalsThatAreNotNumbersNeitherLeadNorStay) {
    auto* l = Location("A_1", 1, 1, Vector3(), SceneID::Hospital, {Door(AppearanceType::Normal, 0)});
    l->zombies = {Group(ZombieModel::Homeless, 6.f, 1)};
    Arm(1);
    const std::vector<float> clean = Arrivals();
    ASSERT_FALSE(clean.empty());
    // Drawn first, so a window measured from the first draw instead of the first arrival would keep nobody.
    KelProject::AttackingLocation broken;
    broken.zombie = Group(ZombieModel::Thief, 30.f, 1);
    broken.self = true;
    broken.distance = std::numeric_limits<float>::quiet_NaN();
    generator->nestAttacks.insert(generator->nestAttacks.begin(), broken);
    generator->GenerateZombieList();
    EXPECT_EQ(Arrivals(), clean);
    for (const auto& z : generator->zombies) EXPECT_EQ(z->type, ZombieModel::Homeless);
}

// A five-minute location with eight doors, slow and normal, its own groups (two limited, so important) and
// 24 neighbours at many distances: a few thousand draws whose arrivals span several powers of two.
class LargeCityTest : public TimetableTest {
protected:
    void Build(SceneID scene) {
        std::initializer_list<DoorInfo> doors = {
            Door(AppearanceType::ClimbUp, 0),  Door(AppearanceType::Normal, 1), Door(AppearanceType::Normal, 2),
            Door(AppearanceType::Falldown, 3), Door(AppearanceType::Normal, 4), Door(AppearanceType::Jump, 5),
            Door(AppearanceType::CreepOut, 6), Door(AppearanceType::Normal, 7)};
        home = Location("Home_1", 1, 1, Vector3(), scene, doors);
        home->scene.duration = 5.f;
        home->scene.attractingRadius = 1000.f;
        home->scene.seed = 5;
        ZombieInfo walker = Group(ZombieModel::Homeless, 30.f, 2);
        walker.densityRandom = 8.f;
        walker.speedRandom = 0.3f;
        home->zombies = {Group(ZombieModel::Thief, 20.f), walker, Group(ZombieModel::Policeman, 400.f, 5, 60),
                         Group(ZombieModel::Desmodus, 40.f, 8), Group(ZombieModel::Venom, 30.f, 6, 25)};
        home->multiplier.densityCurve = dg::AnimationCurve::EaseInOut(0, 1, 1, 2);
        home->multiplier.speedCurve = dg::AnimationCurve::Linear(0, 1, 1, 1.5f);
        for (int i = 0; i < 24; ++i) {
            const float a = static_cast<float>(i) * 0.2618f;
            const float r = 1.f + 3.f * static_cast<float>(i);
            auto* n = Location("N_" + std::to_string(i), 10 + i, 1, Vector3(std::sin(a) * r, 0, std::cos(a) * r));
            ZombieInfo g = Group(i % 2 ? ZombieModel::Homeless : ZombieModel::Nurse, 20.f + 20.f * (i % 3), 0);
            g.densityRandom = 5.f;
            g.speedRandom = 0.5f;
            n->zombies = {g};
        }
        generator->mapRatio = 0.2f;
    }

    // What every timetable promises: by arrival with ties in draw order, within one schedule of the first,
    // each door's gap kept, and the pool sized by model.
    void ExpectOrderedAndThinned(const std::string& label) const {
        const auto& zs = generator->zombies;
        ASSERT_GT(zs.size(), 500u) << label;
        const float schedule = home->scene.duration * 60.f;
        std::set<std::int32_t> indexes;
        std::map<std::int32_t, const KelProject::ZombieTraveler*> lastAtDoor;
        std::map<ZombieModel, std::int32_t> perModel;
        for (std::size_t i = 0; i < zs.size(); ++i) {
            const auto& z = *zs[i];
            EXPECT_TRUE(indexes.insert(z.index).second) << label << ": index " << z.index << " twice";
            EXPECT_LE(z.timeReach, zs.front()->timeReach + schedule) << label << " row " << i;
            if (i > 0) {
                const auto& prev = *zs[i - 1];
                const bool inOrder =
                    prev.timeReach < z.timeReach || (prev.timeReach == z.timeReach && prev.index < z.index);
                EXPECT_TRUE(inOrder) << label << " row " << i << ": " << prev.timeReach << " #" << prev.index
                                     << " before " << z.timeReach << " #" << z.index;
            }
            auto& last = lastAtDoor[z.doorIndex];
            if (last && !z.important) {
                const auto doorType = home->doorInfos[static_cast<std::size_t>(z.doorIndex)].type;
                const bool slow = z.type == ZombieModel::Desmodus || doorType == AppearanceType::ClimbUp ||
                                  doorType == AppearanceType::Falldown || doorType == AppearanceType::CreepOut;
                const float gap = slow ? generator->DoorDelayTimeSlow : generator->DoorDelayTimeNormal;
                EXPECT_GE(z.timeReach, last->timeReach + gap) << label << " row " << i << " door " << z.doorIndex;
            }
            last = &z;
            ++perModel[z.type];
        }
        for (const auto& [model, count] : perModel)
            EXPECT_EQ(generator->pooledCount(model), count) << label << " model " << static_cast<int>(model);
        EXPECT_EQ(generator->PooledZombie.size(), perModel.size()) << label;
    }

    MapZombieLocation* home = nullptr;
};

TEST_F(LargeCityTest, TimetableIsOrderedAndThinned) {
    Build(SceneID::Hospital);
    Arm(1);
    ExpectOrderedAndThinned("first generation");
    bool important = false;
    for (const auto& z : generator->zombies) important |= z->important;
    EXPECT_TRUE(important) << "the limited groups take part";
}

TEST_F(LargeCityTest, EndlessRefillsAreOrderedAndThinned) {
    // At an endless location the doors turn with the clock, so neighbours' arrivals spread over every door.
    Build(SceneID::RailRoad);
    Arm(1);
    for (int refill = 0; refill < 3; ++refill) {
        ExpectOrderedAndThinned("refill " + std::to_string(refill));
        generator->GenerateZombieList();
    }
}

TEST_F(TimetableTest, HeldTravellerOutlivesTheRefillThatReplacesIt) {
    auto* l = Location("Harbor_1", 1, 3, Vector3(), SceneID::RailRoad,
                       {Door(AppearanceType::Normal, 0), Door(AppearanceType::Normal, 1)});
    ZombieInfo g = Group(ZombieModel::Homeless, 10.f, 1);
    g.densityRandom = 4.f;
    l->zombies = {g, Group(ZombieModel::Machinist, 8.f, 2)};
    Arm(1);
    ASSERT_GE(generator->zombies.size(), 3u);
    // As the battle controller keeps a traveller queued at its spawn point and marks it spawned.
    const MapZombieGenerator::TravelerPtr held = generator->zombies[1];
    held->appear = true;
    const KelProject::ZombieTraveler before = *held;
    generator->GenerateZombieList();
    ASSERT_FALSE(generator->zombies.empty());
    EXPECT_EQ(generator->zombies.front()->hp, 15) << "the refill grew";
    for (const auto& z : generator->zombies) {
        EXPECT_NE(z.get(), held.get()) << "a refill reused the held traveller";
        EXPECT_FALSE(z->appear) << "a refill's traveller starts unspawned";
    }
    generator->setLevel(0, false);
    EXPECT_TRUE(generator->zombies.empty());
    // The scheduler let go of both timetables; the held traveller reads as it was.
    EXPECT_EQ(held->index, before.index);
    EXPECT_EQ(held->hp, before.hp);
    EXPECT_EQ(held->type, before.type);
    EXPECT_EQ(held->doorIndex, before.doorIndex);
    EXPECT_EQ(held->timeReach, before.timeReach);
    EXPECT_EQ(held->speed, before.speed);
    EXPECT_TRUE(held->appear);
}

} // namespace
} // namespace timetable_test

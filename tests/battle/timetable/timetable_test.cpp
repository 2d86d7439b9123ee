// The seeded timetable: its draw order, intervals, door rules, thinning, release and endless refills.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

#include "battle/timetable/TimetableFixture.h"
#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"

namespace timetable_test {
namespace {

using dg::Vector3;

// One timetable row as the golden file writes it.
std::string Row(const KelProject::ZombieTraveler& z) {
    // Rows are compared as text, so the number of decimals sets how fine a change shows: a shift
    // in arrival time below the fourth decimal can go unseen. snprintf is given the buffer size,
    // so a row too long for it would be cut, not written past the end.
    char line[160];
    // Changing the order, labels or precision here changes every row, so the golden file has to be
    // rewritten with it.
    std::snprintf(line, sizeof line, "%d %d door=%d spawn=%d t=%.4f hp=%d shield=%d hat=%d dmg=%d speed=%.4f size=%.3f",
                  z.index, static_cast<int>(z.type), z.doorIndex, z.spawnPoint, z.timeReach, z.hp, z.shield, z.hat,
                  z.damage, z.speed, z.size);
    return line;
}

// Drops blank lines and lines starting with '#', so the golden file can carry notes, and ends each
// kept line with one newline, just as the test builds its own text. A last line without a newline
// therefore still matches. A file that cannot be opened gives an empty string, which fails against
// any timetable that has rows.
std::string ReadGolden(const std::string& name) {
    std::ifstream in(std::string(DEADGAZE_SOURCE_DIR) + "/tests/battle/timetable/" + name);
    std::stringstream text;
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#') text << line << '\n';
    return text.str();
}

// Holds the one battle that both golden tests use. Build sets up the locations and must run before
// Arm(7), which picks the hospital by its id and draws the timetable.
class GoldenTest : public TimetableTest {
protected:
    // A hospital with four doors, its own Homeless and Venom, and a shielded Policeman neighbour to the north-east; the
    // curves grow hit points and shrink the interval over the battle, so the draw order shows in every column.
    void Build() {
        // The arguments after the name are the id, the zone and the position. The last door is
        // closed, so the setup also covers a door that is there but not open.
        auto* home = Location("Hospital_3", 7, 2, Vector3(0, 0, 0), SceneID::Hospital,
                              {Door(AppearanceType::Normal, 0), Door(AppearanceType::ClimbUp, 1),
                               Door(AppearanceType::Jump_Window_2, 2), Door(AppearanceType::Normal, 3, false)});
        // The golden file was written for this seed and this half-minute (30 s) schedule; another
        // value for either calls for a new file.
        home->scene.seed = 42;
        home->scene.duration = 0.5f;
        // The third argument of Group is a door number counted from 1, so 2 means the door at
        // index 1, the climb. At 12 a minute the walkers come every 5 s before the random part is
        // added.
        ZombieInfo walker = Group(ZombieModel::Homeless, 12.f, 2);
        walker.densityRandom = 4.f;
        walker.speedRandom = 0.3f;
        walker.ammorHat = 20;
        // Door number 3 is the jump window at index 2, and the fourth argument limits the group to
        // two travellers. Its start of 0.1 is in minutes, so it begins 6 s into the schedule.
        ZombieInfo venom = Group(ZombieModel::Venom, 6.f, 3, 2);
        venom.speedRandom = 0.2f;
        venom.start = 0.1f;
        // The Thief names no door, so it is not one of the hospital's own attacks and should add
        // no row here.
        home->zombies = {Group(ZombieModel::Thief, 10.f), walker, venom};
        // Linear(0, 1, 1, 2) runs from 1 at the start of the battle to 2 at its end, so hit points
        // double along the way. The density curve below goes from 1 to 3, but it works on the
        // neighbour's group, since a location's own groups ignore it.
        home->multiplier.healthCurve = dg::AnimationCurve::Linear(0, 1, 1, 2);
        home->multiplier.densityCurve = dg::AnimationCurve::Linear(0, 1, 1, 3);

        // Same zone as the hospital, which is what links the two and lets the Policeman travel
        // there. In another zone it would send nothing.
        auto* neighbour = Location("Alley_4", 8, 2, Vector3(3, 0, 3), SceneID::City_Corner);
        ZombieInfo police = Group(ZombieModel::Policeman, 15.f);
        police.densityRandom = 5.f;
        police.speedRandom = 0.5f;
        police.ammorShield = 30;
        neighbour->zombies = {police};
    }
};

TEST_F(GoldenTest, FixedSeedGivesTheGoldenTimetable) {
    Build();
    Arm(7);
    std::stringstream got;
    for (const auto& z : generator->zombies) got << Row(*z) << '\n';
    // On a mismatch the message prints the whole new timetable in the golden file's format, so an
    // intended change can be copied over after its rows have been read.
    EXPECT_EQ(got.str(), ReadGolden("golden_seed42.txt")) << "the timetable now reads:\n" << got.str();
}

// Guards against state left over from one battle to the next: a random generator not seeded again,
// or rows kept from before, would make the second list differ from the first.
TEST_F(GoldenTest, SameLocationTwiceGivesTheSameTimetable) {
    Build();
    Arm(7);
    std::vector<std::string> first;
    for (const auto& z : generator->zombies) first.push_back(Row(*z));
    // Stopping must empty the list, which the next line checks; otherwise the second timetable
    // could simply be the first one still lying there.
    generator->setLevel(0, false);
    EXPECT_TRUE(generator->zombies.empty());
    generator->setLevel(7, true);
    std::vector<std::string> second;
    for (const auto& z : generator->zombies) second.push_back(Row(*z));
    // Two empty lists would compare equal, so this makes sure there was something to compare.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
}

// Sets up two locations alike but for name, id and position. With the seed at the largest 32-bit
// int, the id must not push it over into a wrapped value, or neighbouring ids would draw
// differently.
TEST_F(TimetableTest, SeedNearTheIntLimitSaturates) {
    auto* a = Location("A_1", 2000000, 1, Vector3(), SceneID::Hospital, {Door(AppearanceType::Normal, 0)});
    a->scene.seed = std::numeric_limits<std::int32_t>::max();
    a->zombies = {Group(ZombieModel::Homeless, 10.f, 1)};
    auto* b = Location("B_1", 2000001, 1, Vector3(50, 0, 0), SceneID::Hospital, {Door(AppearanceType::Normal, 0)});
    b->scene.seed = std::numeric_limits<std::int32_t>::max();
    b->zombies = a->zombies;
    // The random part is what makes the arrivals depend on the seed. Without it both locations
    // would send at the same fixed interval and the test would pass whatever the seeds were. Both
    // groups need it set because the list was copied on the line before.
    b->zombies[0].densityRandom = a->zombies[0].densityRandom = 3.f;
    Arm(2000000);
    // Taken before the next setLevel, which replaces the generator's list.
    const auto first = Arrivals();
    generator->setLevel(2000001, true);
    // Both seeds pass the int limit, so both saturate to the same seed and the same draws.
    EXPECT_EQ(first, Arrivals());
}

// ---- intervals ----

TEST_F(TimetableTest, SpawnIntervalByRate) {
    // The expected interval is 60 divided by density times factor, with that rate held between 6
    // and 1000 a minute. So 3 x 4 = 12 a minute gives 5 s, 5.9 is raised to 6 and gives 10 s, and
    // 5000 is lowered to 1000 and gives 0.06 s. A NaN rate must land on the slow end too, not pass
    // through into the arrival times.
    struct Case {
        const char* name;
        float density, factor, expected;
    } cases[] = {
        {"below 6 a minute", 5.9f, 1.f, 10.f},
        {"6 a minute", 6.f, 1.f, 10.f},
        {"12 a minute", 12.f, 1.f, 5.f},
        {"the factor scales the rate", 3.f, 4.f, 5.f},
        {"1000 a minute", 1000.f, 1.f, 0.06f},
        {"above 1000 a minute", 5000.f, 1.f, 0.06f},
        {"a rate that is not a number", std::numeric_limits<float>::quiet_NaN(), 1.f, 10.f},
        {"a negative rate", -20.f, 1.f, 10.f},
    };
    KelProject::AttackingLocation attack;
    for (const Case& c : cases) {
        attack.zombie = Group(ZombieModel::Homeless, c.density);
        EXPECT_FLOAT_EQ(generator->getSpawnTime(attack, c.factor), c.expected) << c.name;
    }
}

TEST_F(TimetableTest, LowResolutionScaleHalvesTheDensityOnlyInViewerMode) {
    auto* l = Location("A_1", 1, 3, Vector3(), SceneID::Hospital, {Door(AppearanceType::Normal, 0)});
    l->zombies = {Group(ZombieModel::Homeless, 24.f, 1)};
    // Just the third entry differs from 1, so the 5 s expected below comes out only if a location
    // in zone 3 picks that one.
    generator->lowResDensityScale = {1, 1, 0.5f, 1, 1};
    Arm(1);
    KelProject::AttackingLocation attack;
    attack.zombie = l->zombies[0];
    // 60 / 24 = 2.5 s while the flag is off, although the scale is already set. With the flag on,
    // 24 x 0.5 = 12 a minute gives 5 s.
    EXPECT_FLOAT_EQ(generator->getSpawnTime(attack, 1.f), 2.5f);
    KelProject::KelSystem::useLowResScale = true;
    EXPECT_FLOAT_EQ(generator->getSpawnTime(attack, 1.f), 5.f);
}

// ---- thinning ----

TEST_F(TimetableTest, DoorGapThinsLaterArrivals) {
    // The rows sit on both sides of each gap: at a normal door 0.3 s is too close and 0.6 s is
    // enough, while climb-up and creep-out doors drop 0.9 s and keep 1.1 s. The Desmodus row shows
    // that the model can widen the gap even at a normal door. When two are too close, the later
    // one goes.
    struct Case {
        const char* name;
        AppearanceType door;
        ZombieModel model;
        float secondStart; // seconds after the first group
        bool important;
        std::vector<float> kept;
    } cases[] = {
        {"normal door 0.3 s later", AppearanceType::Normal, ZombieModel::Homeless, 0.3f, false, {10, 20}},
        {"normal door 0.3 s later, important", AppearanceType::Normal, ZombieModel::Homeless, 0.3f, true,
         {10, 10.3f, 20, 20.3f}},
        {"normal door 0.6 s later", AppearanceType::Normal, ZombieModel::Homeless, 0.6f, false, {10, 10.6f, 20, 20.6f}},
        {"climb-up door 0.9 s later", AppearanceType::ClimbUp, ZombieModel::Homeless, 0.9f, false, {10, 20}},
        {"climb-up door 1.1 s later", AppearanceType::ClimbUp, ZombieModel::Homeless, 1.1f, false, {10, 11.1f, 20, 21.1f}},
        {"fall-down door 0.9 s later", AppearanceType::Falldown, ZombieModel::Homeless, 0.9f, false, {10, 20}},
        {"creep-out door 0.9 s later", AppearanceType::CreepOut, ZombieModel::Homeless, 0.9f, false, {10, 20}},
        {"creep-out door 1.1 s later", AppearanceType::CreepOut, ZombieModel::Homeless, 1.1f, false, {10, 11.1f, 20, 21.1f}},
        {"Desmodus at a normal door 0.9 s later", AppearanceType::Normal, ZombieModel::Desmodus, 0.9f, false, {10, 20}},
        {"jump door 0.6 s later", AppearanceType::Jump, ZombieModel::Homeless, 0.6f, false, {10, 10.6f, 20, 20.6f}},
    };
    int id = 100;
    for (const Case& c : cases) {
        // Two groups through door 0, one every 10 s over a 15 s schedule: arrivals at 10 and 20, and the
        // second group's the given gap after each.
        // A zone of its own, so the locations of earlier cases do not attack it.
        auto* l = Location("L_" + std::to_string(id), id, id, Vector3(), SceneID::Hospital, {Door(c.door, 0)});
        // A quarter of a minute is 15 s. The groups ask for 4 a minute, which is below the lowest
        // rate of 6, so both send every 10 s.
        l->scene.duration = 0.25f;
        // A quantity above zero is what makes a group important and exempt from thinning. Five is
        // more than the two arrivals that fit, so the limit itself never cuts anything here.
        ZombieInfo second = Group(c.model, 4.f, 1, c.important ? 5 : 0);
        // Group starts are in minutes: a gap of 0.3 s becomes 0.005.
        second.start = c.secondStart / 60.f;
        l->zombies = {Group(c.model, 4.f, 1), second};
        Arm(id);
        const auto got = Arrivals();
        // Must be an ASSERT, since the loop below indexes the kept list by the size of the other.
        // A failure here ends the test, so the later cases do not run.
        ASSERT_EQ(got.size(), c.kept.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.kept[i], 1e-3f) << c.name << " row " << i;
        // Moves the id and the zone on together, as both are built from it.
        ++id;
    }
}

TEST_F(TimetableTest, ArrivalsBeyondOneScheduleAfterTheFirstAreDropped) {
    // A neighbour 20 travel units away arrives 20 s late; over a 15 s schedule its arrivals pass the
    // first arrival + 15 s and go, while the location's own walkers stay.
    auto* home = Location("Home_1", 1, 1, Vector3(), SceneID::Hospital,
                          {Door(AppearanceType::Normal, 0), Door(AppearanceType::Normal, 1)});
    // The 15 s in the check further down is this duration in seconds; change the two together.
    home->scene.duration = 0.25f;
    home->zombies = {Group(ZombieModel::Thief, 4.f), Group(ZombieModel::Homeless, 4.f, 2)};
    Location("Far_1", 2, 1, Vector3(4, 0, 4), SceneID::Hospital)->zombies = {Group(ZombieModel::Thief, 4.f)};
    Location("Near_1", 3, 1, Vector3(0, 0, 0.2f), SceneID::Hospital)->zombies = {Group(ZombieModel::Thief, 4.f)};
    // Set before Arm, because the timetable is drawn there and travel times are already fixed
    // afterwards.
    generator->mapRatio = 0.2f;
    Arm(1);
    // The list is sorted by arrival, so its front is the earliest traveller and the limit counts
    // from that one, not from zero.
    for (const auto& z : generator->zombies)
        EXPECT_LE(z->timeReach, generator->zombies.front()->timeReach + 15.f) << Row(*z);
    bool farArrived = false;
    // A traveller keeps the position of the location it came from. The other two locations both
    // lie at x = 0, so x = 4 can only mean the far one.
    for (const auto& z : generator->zombies) farArrived |= z->pos.x == 4.f;
    EXPECT_FALSE(farArrived);
}

// Starts are in minutes, so 1 is the very end of the schedule and 1.5 lies 30 s beyond it. The end
// itself still counts and gives one arrival. The two groups use different models so the remaining
// row shows which one was kept.
TEST_F(TimetableTest, StartAtTheScheduleEndSendsOneAndLaterSendsNone) {
    auto* l = Location("A_1", 1, 1, Vector3(), SceneID::Hospital, {Door(AppearanceType::Normal, 0)});
    ZombieInfo atEnd = Group(ZombieModel::Homeless, 4.f, 1);
    atEnd.start = 1.f;
    ZombieInfo late = Group(ZombieModel::Machinist, 4.f, 1);
    late.start = 1.5f;
    l->zombies = {atEnd, late};
    Arm(1);
    ASSERT_EQ(generator->zombies.size(), 1u);
    EXPECT_EQ(generator->zombies[0]->type, ZombieModel::Homeless);
    // A group that sends nobody must not leave its model in the battle's set of models either.
    EXPECT_EQ(generator->zombieModels.count(ZombieModel::Machinist), 0u);
}

// Near 2.4e6 neighbouring floats lie 0.25 apart, so adding 0.06 rounds back to the same value and
// a loop waiting for the time to reach the schedule would never end. The draw has to notice that
// and stop with a log line. If it did not, this test would hang in Arm instead of failing.
TEST_F(TimetableTest, AGroupStartingFarTooEarlyEndsItsDrawInsteadOfLoopingForEver) {
    auto* l = Location("A_1", 1, 1, Vector3(), SceneID::Hospital, {Door(AppearanceType::Normal, 0)});
    ZombieInfo early = Group(ZombieModel::Homeless, 2000.f, 1); // the shortest interval, 0.06 s
    early.start = -40000.f;                                      // 2.4e6 s before: a float no longer moves by 0.06
    l->zombies = {early};
    Arm(1);
    EXPECT_TRUE(log.Contains("stop advancing"));
    EXPECT_TRUE(generator->zombies.empty()) << "every draw is far outside the schedule";
}

// ---- door rules ----

TEST_F(TimetableTest, DoorRules) {
    // The fourth argument of Door is a distance: doors 0 and 1 are both normal, but at 5 and 9,
    // which splits the close and far rows. The rules are asked of the location directly, so no Arm
    // is needed.
    auto* l = Location("A_1", 1, 1, Vector3(), SceneID::Subway_Station,
                       {Door(AppearanceType::Normal, 0, true, 5.f), Door(AppearanceType::Normal, 1, true, 9.f),
                        Door(AppearanceType::ClimbUp, 2), Door(AppearanceType::Normal, 3)});
    // Puts a way point on door 3 alone, so rows for that door differ from door 1 by this rule.
    l->doorInfos[3].hasWayPoint = true;
    struct Case {
        const char* name;
        ZombieModel model;
        int door;
        bool ok;
    } cases[] = {
        {"ceiling crawler outside hospital and prison", ZombieModel::CrawlCeiling, 1, false},
        {"Desmodus anywhere", ZombieModel::Desmodus, 3, true},
        {"Venom at a close normal door", ZombieModel::Venom, 0, false},
        {"Venom at a far normal door", ZombieModel::Venom, 1, true},
        {"Venom climbing", ZombieModel::Venom, 2, true},
        {"Toad at a close normal door", ZombieModel::Toad, 0, false},
        {"Thief climbing", ZombieModel::Thief, 2, false},
        {"Thief at a normal door", ZombieModel::Thief, 0, true},
        {"Thief on a way-point door", ZombieModel::Thief, 3, false},
        {"Policeman on a way-point door", ZombieModel::Policeman, 3, true},
        {"Venom on a way-point door", ZombieModel::Venom, 3, false},
        {"a door that does not exist", ZombieModel::Thief, 4, false},
    };
    // The door here is an index from 0, not the number from 1 that a group carries. Index 4 is one
    // past the last of the four doors and must answer false, not be looked up.
    for (const Case& c : cases) EXPECT_EQ(l->isOkToSpawn(Group(c.model, 10.f), c.door), c.ok) << c.name;
    // The same model was refused in the subway station above; with the scene turned into a prison
    // it passes, even at the climb-up door.
    l->scene.type = SceneID::Prison;
    EXPECT_TRUE(l->isOkToSpawn(Group(ZombieModel::CrawlCeiling, 10.f), 2));

    ZombieInfo shielded = Group(ZombieModel::Homeless, 10.f);
    shielded.ammorShield = 5;
    EXPECT_TRUE(l->isOkForShield(shielded, 0));
    EXPECT_FALSE(l->isOkForShield(shielded, 2)) << "no shield up a wall";
    // Without a shield the answer is false even at door 0, which has just accepted a shielded
    // walker. It tells whether the shield is used, not whether the door is open to the group.
    EXPECT_FALSE(l->isOkForShield(Group(ZombieModel::Thief, 10.f), 0));
}

TEST_F(TimetableTest, DoorFacingAPosition) {
    // The location stands away from the origin, so measuring the direction from the map's origin
    // instead of from the location would pick wrong doors.
    auto* l = Location("A_1", 1, 1, Vector3(10, 0, 10), SceneID::Hospital,
                       {Door(AppearanceType::Normal, 0), Door(AppearanceType::Normal, 1),
                        Door(AppearanceType::Normal, 2), Door(AppearanceType::Normal, 3)});
    // Doors follow each other clockwise in quarter turns from +z, and the location's turn is taken
    // off the direction first. Turned 800, straight ahead is 0 - 800 = -800, or 280 once whole
    // turns are added, which falls to door 3. Turned -450 it is 450, or 90, which is door 1. The
    // small -0.01 offsets keep the right and behind rows just past 90 and 180, away from rounding
    // at the edge.
    struct Case {
        const char* name;
        Vector3 offset;
        float orientation;
        int door;
    } cases[] = {
        {"ahead", {0, 0, 5}, 0, 0},
        {"right", {5, 0, -0.01f}, 0, 1},
        {"behind", {-0.01f, 0, -5}, 0, 2},
        {"left", {-5, 0, 0}, 0, 3},
        {"ahead, turned 90", {0, 0, 5}, 90, 3},
        {"ahead, turned -450", {0, 0, 5}, -450, 1},
        {"ahead, turned 800", {0, 0, 5}, 800, 3},
        // -0.00001 + 360 is 360 in float, so the turn is 0: the first door, not the last.
        {"ahead, turned a hair past it", {0, 0, 5}, 0.00001f, 0},
        {"ahead, turned NaN", {0, 0, 5}, std::numeric_limits<float>::quiet_NaN(), 0},
        {"on the spot", {0, 0, 0}, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(l->getDoorIndexAt(Vector3(10, 0, 10) + c.offset, c.orientation), c.door) << c.name;
    l->doorInfos.clear();
    // With no doors the answer is -1, so a caller has to check it before using it as an index.
    EXPECT_EQ(l->getDoorIndexAt(Vector3(0, 0, 0)), -1);
}

TEST_F(TimetableTest, LinkedLocations) {
    auto* z2 = Location("A_1", 1, 2, Vector3());
    auto* z2b = Location("B_1", 2, 2, Vector3());
    auto* z3 = Location("C_1", 3, 3, Vector3());
    auto* z1 = Location("D_1", 4, 1, Vector3());
    auto* bridge2 = Location("E_1", 5, 2, Vector3(), SceneID::Bridge);
    auto* bridge4 = Location("F_1", 6, 4, Vector3(), SceneID::Bridge);
    auto* harbor = Location("G_1", 7, 1, Vector3(), SceneID::RailRoad);
    auto* lab = Location("H_1", 8, 4, Vector3(), SceneID::Biolab);
    auto* z5 = Location("I_1", 9, 5, Vector3());
    // The target is the location under attack and the other is where travellers would come from.
    // The zone decides in the plain case, but some scenes override it: the harbor sits in zone 1
    // and draws from zone 3, and the lab sits in zone 4 and draws from zone 1. Bridges link to
    // each other across zones, and the bridge of zone 2 links to zone 1 in both directions but not
    // to zone 3.
    struct Case {
        const char* name;
        MapZombieLocation *target, *other;
        bool linked;
    } cases[] = {
        {"itself", z2, z2, false},
        {"same zone", z2, z2b, true},
        {"other zone", z2, z3, false},
        {"harbor draws from zone 3", harbor, z3, true},
        {"harbor not from zone 2", harbor, z2, false},
        {"lab draws from zone 1", lab, z1, true},
        {"lab not from zone 5", lab, z5, false},
        {"lab and the bridge of its zone", lab, bridge4, true},
        {"two bridges", bridge2, bridge4, true},
        {"bridge of zone 2 and zone 1", bridge2, z1, true},
        {"bridge of zone 2 and zone 3", bridge2, z3, false},
        {"zone 1 and the bridge of zone 2", z1, bridge2, true},
        {"zone 3 and the bridge of zone 2", z3, bridge2, false},
    };
    for (const Case& c : cases) EXPECT_EQ(MapZombieGenerator::isLinked(*c.target, *c.other), c.linked) << c.name;
}

// ---- traveller values ----

TEST_F(TimetableTest, WalkerThroughAJumpWindowIsEnlarged) {
    auto* l = Location("A_1", 1, 1, Vector3(), SceneID::Hospital, {Door(AppearanceType::Jump_Window_2, 0)});
    // Set to 3 so that applying the size curve to the location's own group by mistake would show
    // in the size checked below.
    l->multiplier.sizeCurve = dg::AnimationCurve::Constant(0, 1, 3.f);
    ZombieInfo g = Group(ZombieModel::Homeless, 10.f, 1);
    g.size = 80.f;
    l->zombies = {g};
    Arm(1);
    // Without this the loop would pass on an empty list and check nothing.
    ASSERT_FALSE(generator->zombies.empty());
    for (const auto& z : generator->zombies) EXPECT_FLOAT_EQ(z->size, 1.2f);
}

// Expected values are the group's 20 damage and 200 hit points times the factor after its limits.
// A damage factor of 40 is cut to 10 and gives 200, and 0 is raised to 0.1 and gives 2. Health has
// just the lower limit: 0 and -5 both give 200 x 0.1 = 20, while 40 goes through and gives 8000.
TEST_F(TimetableTest, OwnGroupsTakeTheDamageCurveAndAHealthFloorOfATenth) {
    // The location's own group attacks through its door: the density, speed and size curves leave it alone,
    // but the damage curve applies, and a health curve at or below 0.1 (or not a number) counts as 0.1.
    struct Case {
        const char* name;
        float damageFactor;
        float healthFactor;
        std::int32_t damage;
        std::int32_t hp;
    } cases[] = {
        {"neutral", 1.f, 1.f, 20, 200},
        {"damage tripled", 3.f, 1.f, 60, 200},
        {"damage curve clamped to ten", 40.f, 1.f, 200, 200},
        {"damage curve clamped to a tenth", 0.f, 1.f, 2, 200},
        {"health at zero is a tenth", 1.f, 0.f, 20, 20},
        {"negative health is a tenth", 1.f, -5.f, 20, 20},
        {"health has no upper bound", 1.f, 40.f, 20, 8000},
    };
    auto* l = Location("A_1", 1, 1, Vector3(), SceneID::Hospital, {Door(AppearanceType::Normal, 0)});
    ZombieInfo g = Group(ZombieModel::Thief, 10.f, 1);
    g.damage = 20;
    g.health = 200;
    l->zombies = {g};
    Arm(1);
    for (const Case& c : cases) {
        // A constant curve gives the same factor at any point of the battle, so one expected value
        // fits all the rows.
        l->multiplier.damageCurve = dg::AnimationCurve::Constant(0, 1, c.damageFactor);
        l->multiplier.healthCurve = dg::AnimationCurve::Constant(0, 1, c.healthFactor);
        // The curves are read while the timetable is drawn, so it must be drawn again for each
        // case; the rows already there would keep the previous factors.
        generator->setLevel(1, true);
        ASSERT_FALSE(generator->zombies.empty()) << c.name;
        for (const auto& z : generator->zombies) {
            EXPECT_EQ(z->damage, c.damage) << c.name << ": " << Row(*z);
            EXPECT_EQ(z->hp, c.hp) << c.name << ": " << Row(*z);
        }
    }
}

// Travel time is distance over speed, so a speed of 0 would give an infinite arrival and a
// negative one an arrival before departure. Both neighbours stand away from home, so they do have
// a way to travel.
TEST_F(TimetableTest, SpeedAtOrBelowZeroStaysPositiveAndArrivalsFinite) {
    auto* home = Location("A_1", 1, 1, Vector3(), SceneID::Hospital, {Door(AppearanceType::Normal, 0)});
    home->zombies = {Group(ZombieModel::Thief, 10.f)};
    auto* n = Location("B_1", 2, 1, Vector3(0, 0, 2), SceneID::Hospital);
    n->zombies = {Group(ZombieModel::Thief, 10.f)};
    n->zombies[0].speed = -1.f;
    auto* m = Location("C_1", 3, 1, Vector3(0, 0, 1), SceneID::Hospital);
    m->zombies = {Group(ZombieModel::Thief, 10.f)};
    m->zombies[0].speed = 0.f;
    Arm(1);
    ASSERT_FALSE(generator->zombies.empty());
    for (const auto& z : generator->zombies) {
        EXPECT_GT(z->speed, 0.f);
        EXPECT_TRUE(std::isfinite(z->timeReach)) << Row(*z);
    }
    // Release walks the list in order, so it must stay sorted even with these speeds. A NaN time
    // would also break the ordering that sorting relies on, hence the check for finite times
    // first.
    EXPECT_TRUE(std::is_sorted(generator->zombies.begin(), generator->zombies.end(),
                               [](const auto& a, const auto& b) { return a->timeReach < b->timeReach; }));
}

TEST_F(TimetableTest, CashTargetBaseWeighsByKindAndDoor) {
    auto* l = Location("A_1", 1, 1, Vector3(), SceneID::Hospital,
                       {Door(AppearanceType::Normal, 0), Door(AppearanceType::ClimbUp, 1)});
    // The quantity of 1 keeps each group to a single traveller and, by making it important, keeps
    // it from being thinned, so the sum below has exactly three parts.
    l->scene.duration = 0.25f;
    ZombieInfo climber = Group(ZombieModel::Homeless, 4.f, 2, 1);
    ZombieInfo toad = Group(ZombieModel::Toad, 4.f, 1, 1);
    ZombieInfo dog = Group(ZombieModel::Dog, 4.f, 1, 1);
    dog.start = 0.05f;
    l->zombies = {climber, toad, dog};
    Arm(1);
    ASSERT_EQ(generator->zombies.size(), 3u);
    // 20 x 10 for the climber, 7 x 10 for the toad, 100 x 10 for the dog.
    EXPECT_EQ(generator->getMaxMoney(0.f), 200 + 70 + 1000);
    // One Dog in the timetable means one in the pool, and a model that does not appear gets none.
    EXPECT_EQ(generator->pooledCount(ZombieModel::Dog), 1);
    EXPECT_EQ(generator->pooledCount(ZombieModel::Nurse), 0);
}

// The timetable reads its own copy of the zombie table for the cash-target weights, through the guarded loader: a
// table that does not load is one error line, is not read again, and weighs by density alone.
TEST_F(TimetableTest, AZombieTableThatDoesNotLoadWeighsByDensityAlone) {
    testing_support::TempDir empty;
    // The folder is empty, so the table cannot be found. It has to be set before the first weight
    // is asked for, as that is when the load is tried.
    dg::Resources::SetAssetRoot(empty.path());
    float weight = -1.f;
    EXPECT_NO_THROW(weight = generator->caclWeight(2.f, 100, 3.f));
    // The 100 does not enter the result: without the table the weight is densityWeight x 2 x 3.
    EXPECT_FLOAT_EQ(weight, generator->densityWeight * 2.f * 3.f);
    EXPECT_TRUE(log.Contains("Load Config ConfigZombie Error = ")) << (log.lines().empty() ? "" : log.lines()[0]);
    // Cleared so that any line found after the second call must come from that call.
    log.Clear();
    EXPECT_FLOAT_EQ(generator->caclWeight(2.f, 100, 3.f), weight);
    EXPECT_TRUE(log.lines().empty()) << "a failed table is not read again";
}

// ---- release ----

TEST_F(TimetableTest, OneTravellerPerFrameInOrder) {
    auto* l = Location("A_1", 1, 1, Vector3(), SceneID::Hospital, {Door(AppearanceType::Normal, 0)});
    // At 1000 a minute the four are 0.06 s apart, so with frames of 1 s they are all due almost at
    // once. Still just one may leave per frame, and the rest wait for the next frames.
    l->zombies = {Group(ZombieModel::Homeless, 1000.f, 1, 4)};
    TravelListener listener;
    bus->Register(&listener, &TravelListener::OnTravel);
    Arm(1);
    ASSERT_EQ(generator->zombies.size(), 4u) << "important travellers are never thinned";
    dg::Engine::SetFrameTime(1.f);
    // Two frames more than there are travellers, so an extra release or a second AllSpawned would
    // be caught.
    for (int f = 1; f <= 6; ++f) {
        listener.frame = f;
        dg::Engine::Step();
    }
    EXPECT_EQ(listener.indexes, (std::vector<std::int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(listener.frames, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(generator->isReachEnd());
    EXPECT_EQ(std::count(listener.reasons.begin(), listener.reasons.end(), ZombieTravelEvent::Reason::AllSpawned), 1);
}

TEST_F(TimetableTest, ClockWaitsForThePlayer) {
    auto* l = Location("A_1", 1, 1, Vector3(), SceneID::Hospital, {Door(AppearanceType::Normal, 0)});
    l->zombies = {Group(ZombieModel::Homeless, 10.f, 1)};
    Arm(1);
    // While this is false, frames pass but the battle clock stands still: after 5 s of frames
    // nobody has left.
    generator->RealRUN = false;
    dg::Engine::SetFrameTime(1.f);
    dg::Engine::Step(5);
    EXPECT_EQ(generator->zombieIndex, 0);
    generator->RealRUN = true;
    dg::Engine::Step();
    EXPECT_EQ(generator->zombieIndex, 1) << "the first arrival goes on the first running frame";
}

// The clock starts at the first arrival, 10, not at 0. With 0.5 s a frame it stands at 10 + 16 x
// 0.5 = 18 on frame 16, two seconds before the last arrival at 20. Running 30 frames takes it well
// past 20, so a repeated announcement would show.
TEST_F(TimetableTest, AllSpawnedTwoSecondsBeforeTheLastArrival) {
    auto* l = Location("A_1", 1, 1, Vector3(), SceneID::Hospital, {Door(AppearanceType::Normal, 0)});
    l->scene.duration = 0.25f;
    l->zombies = {Group(ZombieModel::Homeless, 4.f, 1)}; // arrivals at 10 and 20
    TravelListener listener;
    bus->Register(&listener, &TravelListener::OnTravel);
    Arm(1);
    ASSERT_EQ(Arrivals(), (std::vector<float>{10, 20}));
    dg::Engine::SetFrameTime(0.5f);
    int announcedAt = -1;
    for (int f = 1; f <= 30; ++f) {
        // Remembers how many events there were before the step, so the loop looks just at those of
        // this frame and can tie the announcement to it.
        const std::size_t before = listener.reasons.size();
        dg::Engine::Step();
        for (std::size_t i = before; i < listener.reasons.size(); ++i)
            if (listener.reasons[i] == ZombieTravelEvent::Reason::AllSpawned) {
                EXPECT_EQ(announcedAt, -1) << "announced twice";
                announcedAt = f;
            }
    }
    EXPECT_EQ(announcedAt, 16) << "the clock starts at 10 and reaches 18 on frame 16";
}

// ---- endless ----

TEST_F(TimetableTest, EndlessRefillsGrowHitPointsAndSpeedToTheCap) {
    auto* l = Location("Harbor_1", 1, 3, Vector3(), SceneID::RailRoad, {Door(AppearanceType::Normal, 0)});
    ZombieInfo g = Group(ZombieModel::Homeless, 10.f, 1);
    g.densityRandom = 4.f;
    l->zombies = {g};
    TravelListener listener;
    bus->Register(&listener, &TravelListener::OnTravel);
    Arm(1);
    // Each refill multiplies by 1.5, always from the group's own value and not from the rounded
    // result before: the fourth gives 10 x 5.0625 = 50, where 33 x 1.5 would have given 49.
    // Fractions are cut, so 22.5 becomes 22. Speed grows the same way but stops at 4, which the
    // fourth refill would pass with 5.06.
    struct Case {
        int refill;
        std::int32_t hp;
        float speed;
    } cases[] = {{0, 10, 1.f}, {1, 15, 1.5f}, {2, 22, 2.25f}, {3, 33, 3.375f}, {4, 50, 4.f}, {5, 75, 4.f}};
    const std::vector<float> firstArrivals = Arrivals();
    for (const Case& c : cases) {
        if (c.refill > 0) {
            // Release the rest, then the next frame refills at once.
            while (generator->zombieIndex < static_cast<std::int32_t>(generator->zombies.size())) {
                // Puts the clock far past every arrival so nobody has to be waited for. One
                // traveller still leaves per frame, so it takes a step for each.
                generator->timer = 1e6f;
                dg::Engine::Step();
            }
            dg::Engine::Step();
        }
        ASSERT_FALSE(generator->zombies.empty()) << "refill " << c.refill;
        EXPECT_EQ(generator->zombies.front()->hp, c.hp) << "refill " << c.refill;
        EXPECT_FLOAT_EQ(generator->zombies.front()->speed, c.speed) << "refill " << c.refill;
        EXPECT_FALSE(generator->isReachEnd());
        // Every refill starts again from the location's seed: the location's own arrivals repeat exactly.
        EXPECT_EQ(Arrivals(), firstArrivals) << "refill " << c.refill;
    }
    // An endless battle has no last traveller, so this event must not come even when a list runs
    // empty between refills.
    EXPECT_EQ(std::count(listener.reasons.begin(), listener.reasons.end(), ZombieTravelEvent::Reason::AllSpawned), 0);
}

TEST_F(TimetableTest, EndlessHitPointsSaturate) {
    auto* l = Location("Lab_1", 1, 3, Vector3(), SceneID::Biolab, {Door(AppearanceType::Normal, 0)});
    ZombieInfo g = Group(ZombieModel::Homeless, 10.f, 1);
    g.health = 2000000000;
    l->zombies = {g};
    Arm(1);
    // Calls the refill directly, without releasing anyone. The first growth already asks for 3e9,
    // beyond the int limit of 2147483647, so the value must stop there instead of turning
    // negative. The money check below would catch a sum that wrapped.
    for (int i = 0; i < 3; ++i) generator->GenerateZombieList();
    ASSERT_FALSE(generator->zombies.empty());
    EXPECT_EQ(generator->zombies.front()->hp, std::numeric_limits<std::int32_t>::max());
    EXPECT_GT(generator->getMaxMoney(0.f), 0);
}

TEST_F(TimetableTest, EndlessLimitedGroupNeverExceedsItsQuantity) {
    auto* l = Location("Lab_1", 1, 3, Vector3(), SceneID::Biolab, {Door(AppearanceType::Normal, 0)});
    // The quantity of 3 holds for the whole battle, not for each refill. At 30 a minute the group
    // would use it up in the first list, so the Machinist group, which has no limit, keeps the
    // later refills from being empty.
    l->zombies = {Group(ZombieModel::Homeless, 30.f, 1, 3), Group(ZombieModel::Machinist, 6.f, 1)};
    Arm(1);
    int limited = 0;
    // The first pass counts the list that Arm made and each pass ends by making the next one, so
    // the count covers the first list and the refills after it.
    for (int refill = 0; refill < 4; ++refill) {
        for (const auto& z : generator->zombies) {
            if (z->type != ZombieModel::Homeless) continue;
            ++limited;
            EXPECT_TRUE(z->important);
        }
        generator->GenerateZombieList();
    }
    EXPECT_EQ(limited, 3);
}

TEST_F(TimetableTest, EndlessNeighboursComeThroughTheDoorFacingThemAsTheLocationTurns) {
    // Four doors, the third closed and the second a climb that only walkers take; the location turns
    // 22.5 degrees a second. Neighbours all 5 map units away, so none has travel time left and each arrival
    // is the moment of its draw, from which the door it faced then follows.
    auto* l = Location("Harbor_1", 1, 3, Vector3(), SceneID::RailRoad,
                       {Door(AppearanceType::Normal, 0), Door(AppearanceType::ClimbUp, 1),
                        Door(AppearanceType::Normal, 2, false), Door(AppearanceType::Normal, 3)});
    // Each of these lies exactly 5 from the origin, as 3-4-5 triangles or straight along an axis,
    // but in different directions, so they face different doors at the same moment.
    const Vector3 around[] = {{3, 0, 4}, {4, 0, -3}, {-3, 0, -4}, {-5, 0, 0}, {0, 0, 5}};
    int id = 2;
    for (const Vector3& p : around) {
        auto* n = Location("N_" + std::to_string(id), id, 3, p, SceneID::Hospital);
        // Even ids are walkers, which may climb, and odd ids are nurses, which may not. That makes
        // the rule for door 1 testable.
        ZombieInfo g = Group(id % 2 ? ZombieModel::Nurse : ZombieModel::Homeless, 30.f);
        g.densityRandom = 10.f;
        n->zombies = {g};
        ++id;
    }
    Arm(1);
    // A quarter of a door's 90 degrees each second, so the location turns fully in 16 s and faces
    // each door several times during a schedule.
    const float turn = 90.f / 4.f;
    const float orientation = l->scene.orientation;
    std::set<std::int32_t> doorsUsed;
    for (int refill = 0; refill < 3; ++refill) {
        // By now rotateTime already includes the list just made, so its length in seconds is taken
        // off to get the turning time at which that list began. Without this, refills would be
        // checked against the wrong angle.
        const float rotateBefore = generator->rotateTime - l->scene.duration * 60.f;
        ASSERT_FALSE(generator->zombies.empty()) << "refill " << refill;
        for (const auto& z : generator->zombies) {
            // Ten seconds into a list that began at turning time 0, the location has turned 22.5 x
            // 10 = 225 degrees from its starting orientation.
            const float facing = std::fmod(orientation + turn * (z->timeReach + rotateBefore), 360.f);
            EXPECT_EQ(z->doorIndex, l->getDoorIndexAt(z->pos, facing)) << "refill " << refill << ": " << Row(*z);
            EXPECT_NE(z->doorIndex, 2) << "through the closed door: " << Row(*z);
            if (z->type == ZombieModel::Nurse) {
                EXPECT_NE(z->doorIndex, 1) << "a nurse climbing: " << Row(*z);
            }
            doorsUsed.insert(z->doorIndex);
        }
        generator->GenerateZombieList();
    }
    // Shows that the checks above had real cases: all three open doors were used, including the
    // climb, and the closed one never was.
    EXPECT_EQ(doorsUsed, (std::set<std::int32_t>{0, 1, 3}));
}

TEST_F(TimetableTest, NothingToReleaseIsGuardedAndNotRegeneratedEveryFrame) {
    // The closed door and the missing neighbours leave an endless battle with nothing to draw, so
    // a refill made whenever the list is used up would run again on each frame.
    auto* l = Location("Harbor_1", 1, 3, Vector3(), SceneID::RailRoad, {Door(AppearanceType::Normal, 0, false)});
    l->zombies = {Group(ZombieModel::Thief, 10.f)}; // no neighbour and no own attack
    Arm(1);
    EXPECT_TRUE(generator->zombies.empty());
    dg::Engine::SetFrameTime(0.5f);
    dg::Engine::Step(10);
    int lines = 0;
    // Adds 1 for each log line that mentions the missing yield, so ten frames with one attempt per
    // frame would show as a larger count.
    for (const auto& line : log.lines()) lines += line.find("yield") != std::string::npos;
    EXPECT_EQ(lines, 1) << "one log line, not one a frame";
    EXPECT_FALSE(generator->isReachEnd());
}

TEST_F(TimetableTest, UnknownLocationLeavesTheSchedulerArmedAndEmpty) {
    Location("A_1", 1, 1, Vector3(), SceneID::Hospital, {Door(AppearanceType::Normal, 0)});
    // No location has the id 99. The scheduler still runs, but it has no location to defend, and
    // stepping it must neither fail nor report the end of a battle that never had any travellers.
    Arm(99);
    EXPECT_TRUE(generator->isRunning);
    EXPECT_FALSE(generator->getDefendLocation());
    dg::Engine::Step(3);
    EXPECT_FALSE(generator->isReachEnd());
}

TEST_F(TimetableTest, BadAuthoredAttacksAreSkippedWithAnErrorAtRegistration) {
    auto* l = Location("A_1", 1, 1, Vector3(), SceneID::Hospital, {Door(AppearanceType::Normal, 0)});
    l->zombies = {Group(ZombieModel::None, 10.f), Group(ZombieModel::Homeless, 10.f, 5),
                  Group(ZombieModel::Homeless, 10.f, 1)};
    // The errors are checked before Arm, since authored attacks are examined when locations are
    // registered. The message gives the door as an index, so door number 5 is reported as 4.
    Register();
    EXPECT_TRUE(log.Contains("no known model"));
    EXPECT_TRUE(log.Contains("through door 4 of 1"));
    Arm(1);
    // Just the third group is left, and its door number 1 has become index 0. Skipping the bad
    // ones must not take the good one with them.
    ASSERT_EQ(generator->nestAttacks.size(), 1u);
    EXPECT_EQ(generator->nestAttacks[0].doorIndex, 0);
}

} // namespace
} // namespace timetable_test

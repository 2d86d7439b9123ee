// The graph tables as the store reads them: type cells, wrap and play modes, the condition grammar and the
// store's slots, against small tables written for the case and against the authored graphs.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/anim/AnimationClip.h"
#include "engine/resources/Resources.h"
#include "support/EngineFixture.h"
#include "zombie_body/AnimationLoader.h"
#include "zombie_body/animation_graph/AnimationVars.h"

namespace {

using namespace KelProject;

// A cell is cut at "|": the first piece picks the type, and what follows is read by that type. For
// a Move it is the speed, for an Attack, Throw or PowHit the list of clip fractions. Types without
// numbers keep speed 1 and no list.
TEST(AnimationTables, TypeCells) {
    struct Case {
        const char* cell;
        AnimationStateType type;
        float speed;
        std::vector<float> fractions;
        // Tells an absent list from an empty one: "Attack" yields a list with nothing in it,
        // "Dead" yields no list at all.
        bool hasFractions;
    };
    // The order of matching shows in the mixed names. "Move" wins wherever it stands, so
    // "MoveAttack|1.5" and "AttackMove|2" are both Moves with a speed and no fractions.
    // "AppearJump" falls to Jump, while the longer "AppearJumpLeft" keeps its own type. The empty
    // piece in "PowHit||0.3" is skipped and not read as a number. Case and spaces count: "behit"
    // and "BeHit " become None without an error.
    const Case cases[] = {
        {"Move|1.2", AnimationStateType::Move, 1.2f, {}, false},
        {"Attack|0.4|0.8", AnimationStateType::Attack, 1.f, {0.4f, 0.8f}, true},
        {"Attack", AnimationStateType::Attack, 1.f, {}, true},
        {"MoveAttack|1.5", AnimationStateType::Move, 1.5f, {}, false},
        {"AttackMove|2", AnimationStateType::Move, 2.f, {}, false},
        {"Throw|0.5", AnimationStateType::Throw, 1.f, {0.5f}, true},
        {"PowHit||0.3", AnimationStateType::PowHit, 1.f, {0.3f}, true},
        {"AppearJump", AnimationStateType::Jump, 1.f, {}, false},
        {"AppearJumpLeft", AnimationStateType::AppearJumpLeft, 1.f, {}, false},
        {"AppearAngry", AnimationStateType::Angry, 1.f, {}, false},
        {"AppearJumpLancan", AnimationStateType::AppearJumpLancan, 1.f, {}, false},
        {"Dead", AnimationStateType::Dead, 1.f, {}, false},
        {"behit", AnimationStateType::None, 1.f, {}, false},
        {"BeHit ", AnimationStateType::None, 1.f, {}, false},
        {"", AnimationStateType::None, 1.f, {}, false},
    };
    for (const Case& c : cases) {
        const StateTypeCell cell = ParseStateType(c.cell);
        EXPECT_EQ(cell.type, c.type) << c.cell;
        EXPECT_FLOAT_EQ(cell.speed, c.speed) << c.cell;
        // This has to stop the test on a mismatch, because the loop below indexes the parsed list
        // by the expected one.
        ASSERT_EQ(cell.fractions.has_value(), c.hasFractions) << c.cell;
        if (cell.fractions) {
            ASSERT_EQ(cell.fractions->size(), c.fractions.size()) << c.cell;
            for (std::size_t i = 0; i < c.fractions.size(); ++i) EXPECT_FLOAT_EQ((*cell.fractions)[i], c.fractions[i]) << c.cell;
        }
    }
    // Cells that cannot make a state: a Move without its speed (or with zero, which would divide the clip speed
    // by zero), a fraction that does not read.
    for (const char* bad : {"Move", "Move|", "Move|fast", "Move|0", "Attack|0.4|x"})
        EXPECT_THROW(ParseStateType(bad), std::invalid_argument) << bad;
}

// Both parsers match the exact spelling and answer anything else with a fallback instead of
// throwing: Default for a wrap mode, CrossFade for a play mode. A misspelt cell therefore loads
// without complaint, unlike a bad type cell.
TEST(AnimationTables, WrapAndPlayModes) {
    EXPECT_EQ(ParseWrapMode("Loop"), dg::WrapMode::Loop);
    EXPECT_EQ(ParseWrapMode("Once"), dg::WrapMode::Once);
    EXPECT_EQ(ParseWrapMode("once"), dg::WrapMode::Default);
    EXPECT_EQ(ParseWrapMode("ClampForever"), dg::WrapMode::Default);
    EXPECT_EQ(ParsePlayMode("Blend"), AnimPlayMode::Blend);
    EXPECT_EQ(ParsePlayMode("Play"), AnimPlayMode::Play);
    EXPECT_EQ(ParsePlayMode("CrossFade"), AnimPlayMode::CrossFade);
    EXPECT_EQ(ParsePlayMode("Fade"), AnimPlayMode::CrossFade);
    EXPECT_EQ(ParsePlayMode(""), AnimPlayMode::CrossFade);
    EXPECT_EQ(ParsePlayMode("play"), AnimPlayMode::CrossFade);
}

TEST(AnimationTables, GraphFilesAndResidency) {
    // The configured names carry no extension; the tables themselves are written as ".txt" files.
    const auto& cof = AnimConst::animCof();
    EXPECT_EQ(cof[0].animMapFilename, "Config/Animation/Walk_Animations");
    EXPECT_EQ(cof[12].animTransFilename, "Config/Animation/Scientist_Transitions");
    EXPECT_EQ(cof[3].animStateFilename, "empty");
    // Graph 3 counts as needed although its table name is "empty", so it still gets its loader
    // objects. Only 5, 9 and 11 wait for their first use.
    for (int g = 0; g < AnimConst::ANIM_NAME_OF_GLOBAL_STATE; ++g)
        EXPECT_EQ(cof[static_cast<std::size_t>(g)].isNeedLoaded, g != 5 && g != 9 && g != 11) << g;
}

// A graph of its own in a scratch asset folder: two states on clips of 2.0 s and 1.2 s.
class GraphTablesTest : public testing_support::EngineTest {
protected:
    // Clips are cached by path, so the cache is emptied before the asset root moves. Otherwise a
    // clip loaded under another root could answer for the same path here.
    void SetUp() override {
        EngineTest::SetUp();
        dg::AnimationClip::ClearCache();
        dg::Resources::SetAssetRoot(dir.path());
        // "Label" is declared with a type the store does not keep, so of these four variables
        // three remain.
        dir.Write("Config/Animation/Variables.txt",
                  "name\ttype\n// comment line\nCurrentStatus\tint\nSpeed\tfloat\nGrounded\tbool\nLabel\tstring\n");
        // The length matters to the exit-time test: 2.0 s less the 0.3 s fade gives 1.7 s.
        dir.Write("Zombies/Animation/T/Long.json", R"({"name": "Long", "length": 2.0, "tracks": []})");
        dir.Write("Zombies/Animation/T/Short.json", R"({"name": "Short", "length": 1.2, "tracks": []})");
        WriteClips("id\tname\tfileName\twrapMode\tlayer\n0\tIdle\tT/Short\tLoop\t0\n1\tLong\tT/Long\tonce\t1\n");
        // The rows stand in reverse id order on purpose, so a loader that placed states by row
        // would be caught.
        WriteStates("id\tname\tanimID\ttype\n1\tAttack.Head\t1\tAttack|0.5\n0\tNormal.Idle\t0\tNone\n");
    }
    void TearDown() override {
        dg::AnimationClip::ClearCache();
        EngineTest::TearDown();
    }
    void WriteClips(const std::string& t) { dir.Write("Config/Animation/Walk_Animations.txt", t); }
    void WriteStates(const std::string& t) { dir.Write("Config/Animation/Walk_States.txt", t); }
    // Takes rows only and adds the header itself, while the clip and state writers expect the
    // whole table, header included.
    void WriteTransitions(const std::string& rows) {
        dir.Write("Config/Animation/Walk_Transitions.txt",
                  "id\tsourceStateID\tdestStateID\tcondition\tplayMode\tfadeLength\n" + rows);
    }
    // Loads the Walk graph with one transition row of this condition (fade 0.3).
    const AnimationConditions* Condition(const std::string& condition) {
        WriteTransitions("0\t0\t1\t" + condition + "\tCrossFade\t0.3\n");
        // Each call starts from an empty store, so nothing of the last condition remains. The
        // pointer returned earlier pointed into the old store and must not be used after this.
        store = AnimationLoader();
        // The order follows what each table refers to: transitions name variables and states,
        // states name clips, and an exit time needs the clip length of its state.
        store.LoadVariables();
        store.LoadAnimation(0);
        store.LoadStates(0);
        // Null here means the whole table was rejected. A clause that is merely dropped still
        // gives a condition, with a smaller count.
        if (!store.LoadTransitions(0)) return nullptr;
        const auto& con = store.animTrans[0]->transCon;
        return con.count(0) ? &con.at(0) : nullptr;
    }
    // Copies the declared variables with their starting values into a fresh set. A name that was
    // not declared stays absent, which the undeclared-variable test relies on.
    AnimationVars Vars() {
        AnimationVars v;
        v.boolVar = store.animVars->boolVar;
        v.intVar = store.animVars->intVar;
        v.floatVar = store.animVars->floatVar;
        return v;
    }
    testing_support::TempDir dir;
    // Owns the records that the pointers from Condition point into.
    AnimationLoader store;
};

TEST_F(GraphTablesTest, RowsBecomeRecords) {
    Condition("");
    const auto& clips = *store.animMap[0]->animData;
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0].wrapMode, dg::WrapMode::Loop);
    EXPECT_EQ(clips[1].wrapMode, dg::WrapMode::Default); // "once" is not "Once"
    EXPECT_EQ(clips[1].layer, 1);
    EXPECT_EQ(clips[1].clip->name(), "Long");
    // The store keeps copies of its own: events added to them never reach the shared cached clip.
    EXPECT_NE(clips[1].clip, dg::AnimationClip::Load("Zombies/Animation/T/Long"));
    const auto& states = store.animStates[0]->stateData;
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[1].name, "Attack.Head"); // placed by id, not by row
    // The list holds state ids, not row numbers: Attack.Head is the first row but has id 1.
    EXPECT_EQ(store.animStates[0]->stateAttackType, std::vector<int>{1});
    EXPECT_EQ(store.animStates[0]->defaultState, 0);
    // Variables: the comment line skipped, "string" ignored, a bool starts true; a second load does not repeat.
    store.LoadVariables();
    // CurrentStatus, Speed and Grounded.
    EXPECT_EQ(store.animVars->count(), 3);
    EXPECT_TRUE(store.animVars->boolVar.at("Grounded"));
    // The single row leaves state 0. A row that applies in any state has -1 as its source.
    EXPECT_EQ(store.animTrans[0]->listAnyStateTransID.size(), 0u);
}

TEST_F(GraphTablesTest, ConditionGrammar) {
    struct Case {
        const char* text;
        int clauses;
        bool hasExit;
    };
    // Commas part the clauses and angle brackets part the pieces, with empty pieces thrown away.
    // That is why "int<CurrentStatus<=<2" reads as the same four pieces as the fully bracketed
    // form, and ",,," holds no clause. The exit flag follows the clauses that were kept:
    // "<ExitTime><1><8>" names ExitTime but leaves it false.
    const Case cases[] = {
        {"", 0, false},
        {",,,", 0, false},
        {"<int><CurrentStatus><=><2>", 1, false},
        {"int<CurrentStatus<=<2", 1, false},
        {"<ExitTime><1>,<int><CurrentStatus><=><2>", 2, true},
        {"<ExitTime><1><8>", 0, false},              // three pieces: dropped
        {"<string><Label><=><x>", 0, false},          // unknown type with four pieces: dropped
        {"<int><MyExitTimeVar><=><1>", 0, false},     // names ExitTime: read as an exit time, and dropped
    };
    for (const Case& c : cases) {
        const AnimationConditions* con = Condition(c.text);
        ASSERT_NE(con, nullptr) << c.text;
        EXPECT_EQ(con->count(), c.clauses) << c.text;
        EXPECT_EQ(con->hasExitConditions, c.hasExit) << c.text;
    }
}

TEST_F(GraphTablesTest, AConditionThatDoesNotReadRejectsTheTable) {
    struct Case {
        const char* text;
        const char* line;
    };
    // ", ," differs from ",,," by its space, which survives as a clause of one piece and fails.
    // Three pieces are an error in a typed clause, though in an ExitTime clause they are only
    // dropped. State 9 fails because the table has states 0 and 1.
    const Case cases[] = {
        {", ,", "Load Config TransitionData Error = Format exception. Wrong condition !!!"},
        {"<string><Label><=>", "Load Config TransitionData Error = Format exception. Wrong condition !!!"},
        {"<int><CurrentStatus><=><two>", "Load Config TransitionData Error = Input string was not in a correct format"},
        {"<ExitTime><9>", "Load Config TransitionData Error = ExitTime names state 9"},
    };
    for (const Case& c : cases) {
        // The first two cases expect the same line, so without this the second could pass on the
        // first one's log.
        log.Clear();
        EXPECT_EQ(Condition(c.text), nullptr) << c.text;
        EXPECT_TRUE(log.Contains(c.line)) << c.text;
        // One bad clause empties the whole transition table, not just its own row.
        EXPECT_TRUE(store.animTrans[0]->transData.empty()) << c.text;
    }
}

TEST_F(GraphTablesTest, ExitTimeLeadsTheClipEndByTheFade) {
    // State 1 plays clip 1, the 2.0 s one, and the row fades for 0.3 s.
    const AnimationConditions* con = Condition("<ExitTime><1>");
    ASSERT_NE(con, nullptr);
    EXPECT_FLOAT_EQ(std::get<AnimationConditionDataExitTime>(con->animConditions[0]).exitTime, 1.7f);
    AnimationVars v = Vars();
    v.curStateID = 1;
    v.curDeltaTime = 1.69f;
    EXPECT_FALSE(con->isEligible(&v));
    v.curDeltaTime = 1.7f;
    EXPECT_TRUE(con->isEligible(&v));
    v.curStateID = 0; // only in its own state
    EXPECT_FALSE(con->isEligible(&v));
    EXPECT_FALSE(con->isEligible(nullptr));
}

TEST_F(GraphTablesTest, TypedClauses) {
    struct Case {
        const char* text;
        int status;
        float speed;
        bool eligible;
    };
    // NaN is never equal to itself under the plain float comparison, so the two NaN cases hold
    // only if the clause treats two NaNs as equal.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // "=" and "==" mean equal, "!" and "!=" mean not equal, and an unknown operator such as
    // "equals" is false even when the values match. Bool words are read in either case, and
    // Grounded starts true. Clauses are joined by "and": in the last case the status matches, but
    // Speed 0 is not 1, so the whole is false.
    const Case cases[] = {
        {"", 0, 0.f, true},
        {"<bool><Grounded><=><True>", 0, 0.f, true},
        {"<bool><Grounded><=><false>", 0, 0.f, false},
        {"<int><CurrentStatus><!><3>", 2, 0.f, true},
        {"<int><CurrentStatus><!><3>", 3, 0.f, false},
        {"<int><CurrentStatus><==><2>", 2, 0.f, true},
        {"<int><CurrentStatus><!=><2>", 2, 0.f, false},
        {"<int><CurrentStatus><equals><2>", 2, 0.f, false},
        {"<float><Speed><=><NaN>", 0, nan, true},
        {"<float><Speed><!><NaN>", 0, nan, false},
        {"<float><Speed><=><1.5>", 0, 1.5f, true},
        {"<int><CurrentStatus><=><2>,<float><Speed><=><1>", 2, 0.f, false},
    };
    for (const Case& c : cases) {
        const AnimationConditions* con = Condition(c.text);
        ASSERT_NE(con, nullptr) << c.text;
        AnimationVars v = Vars();
        v.intVar["CurrentStatus"] = c.status;
        v.floatVar["Speed"] = c.speed;
        EXPECT_EQ(con->isEligible(&v), c.eligible) << c.text;
    }
}

TEST_F(GraphTablesTest, AnUndeclaredVariableIsReportedAtLoadAndNeverTrue) {
    const AnimationConditions* con = Condition("<int><Mood><!><7>");
    // An undeclared variable is only logged; the table still loads and the row keeps its
    // condition.
    ASSERT_NE(con, nullptr);
    EXPECT_TRUE(log.Contains("transition 0 reads the undeclared variable int Mood"));
    AnimationVars v = Vars();
    EXPECT_FALSE(con->isEligible(&v)); // "!" 7 would be true of a default 0
    // The same name declared as another type does not count.
    con = Condition("<float><CurrentStatus><=><0>");
    // The second call replaced the store, so both the condition and the variables have to be taken
    // anew.
    ASSERT_NE(con, nullptr);
    v = Vars();
    // A float read as a default 0 would equal the 0 asked for, so false shows that the lookup goes
    // by type as well as by name.
    EXPECT_FALSE(con->isEligible(&v));
}

TEST_F(GraphTablesTest, BrokenTablesAreRefusedWithTheirErrorLine) {
    struct Case {
        const char* name;
        std::string clips, states, transitions;
        const char* line;
    };
    const std::string okClips = "id\tname\tfileName\twrapMode\tlayer\n0\tIdle\tT/Short\tLoop\t0\n1\tLong\tT/Long\tOnce\t0\n";
    const std::string okStates = "id\tname\tanimID\ttype\n0\tNormal.Idle\t0\tNone\n1\tAttack.Head\t1\tAttack|0.5\n";
    // Each case breaks one rule and keeps the rest plausible. State ids may come in any order but
    // must fill 0 to count - 1 without repeats, while a transition id must equal its row position.
    // Clip 2 is one past the two clips of the good table.
    const Case cases[] = {
        {"missing clip", "id\tname\tfileName\twrapMode\tlayer\n0\tIdle\tT/Short\tLoop\t0\n1\tGone\tT/Gone\tOnce\t0\n",
         okStates, "0\t0\t1\t\tCrossFade\t0.3\n", "Load Config AnimationData Error = Config/Animation/Walk_Animations: Gone :: T/Gone is null"},
        {"bad cell", okClips, "id\tname\tanimID\ttype\n0\tNormal.Idle\tzero\tNone\n", "0\t0\t0\t\tCrossFade\t0.3\n",
         "Load Config StateData Error = "},
        {"repeated state id", okClips, "id\tname\tanimID\ttype\n0\tNormal.Idle\t0\tNone\n0\tAttack.Head\t1\tAttack\n",
         "0\t0\t0\t\tCrossFade\t0.3\n", "state id 0 is out of 0..1 or repeated"},
        {"clip out of range", okClips, "id\tname\tanimID\ttype\n0\tNormal.Idle\t2\tNone\n", "0\t0\t0\t\tCrossFade\t0.3\n",
         "plays clip 2, which the clip table does not have"},
        {"Move without speed", okClips, "id\tname\tanimID\ttype\n0\tNormal.Idle\t0\tMove\n", "0\t0\t0\t\tCrossFade\t0.3\n",
         "a Move needs its speed"},
        {"transition id", okClips, okStates, "1\t0\t1\t\tCrossFade\t0.3\n", "transition id 1 is not its row position 0"},
        {"destination", okClips, okStates, "0\t0\t5\t\tCrossFade\t0.3\n", "transition 0 enters state 5, which does not exist"},
    };
    for (const Case& c : cases) {
        WriteClips(c.clips);
        WriteStates(c.states);
        WriteTransitions(c.transitions);
        log.Clear();
        store = AnimationLoader();
        store.LoadAll();
        EXPECT_TRUE(log.Contains(c.line)) << c.name;
        // The tables show failure differently: a refused clip table leaves its data null, refused
        // states or transitions leave an empty list.
        const bool clipsOk = store.animMap[0]->animData != nullptr;
        const bool statesOk = !store.animStates[0]->stateData.empty();
        const bool transOk = !store.animTrans[0]->transData.empty();
        // Asks only that the graph is not complete; the log line above tells which table was
        // refused.
        EXPECT_FALSE(clipsOk && statesOk && transOk) << c.name;
    }
}

// The authored graphs, as the first loading sequence reads them.
class AuthoredGraphsTest : public testing_support::EngineTest {};

TEST_F(AuthoredGraphsTest, ResidentGraphsStayAndBossGraphsComeAndGo) {
    AnimationLoader store;
    store.LoadAll();
    for (int g = 0; g < AnimConst::ANIM_NAME_OF_GLOBAL_STATE; ++g) {
        // The same three graphs that the configuration marks as not needed at the start.
        const bool resident = g != 5 && g != 9 && g != 11;
        EXPECT_EQ(store.animMap[static_cast<std::size_t>(g)] != nullptr, resident) << g;
        EXPECT_EQ(store.animStates[static_cast<std::size_t>(g)] != nullptr, resident) << g;
        EXPECT_EQ(store.animTrans[static_cast<std::size_t>(g)] != nullptr, resident) << g;
    }
    EXPECT_EQ(store.animMap[3]->count(), 0); // Fly: loaders that hold nothing
    EXPECT_GT(store.animTrans[0]->count(), 0);
    EXPECT_FALSE(log.Contains("Load Config")) << "an authored table did not load";

    // Asking for the transitions alone also brings in the clips and states, as the next lines
    // check.
    ASSERT_NE(store.TransitionsOf(9), nullptr); // a troll's first use loads its graph whole
    EXPECT_NE(store.animMap[9], nullptr);
    EXPECT_NE(store.animStates[9], nullptr);
    EXPECT_GT(store.animTrans[9]->count(), 0);

    // Runs against the loading order, so transitions go before the states they name, and states
    // before their clips.
    store.UnLoadAllTransitions(); // the next battle load
    store.UnLoadAllStates();
    store.UnLoadAllAnimation();
    EXPECT_EQ(store.animMap[9], nullptr);
    EXPECT_EQ(store.animStates[9], nullptr);
    EXPECT_EQ(store.animTrans[9], nullptr);
    // The ten graphs left when 5, 9 and 11 are taken out: the same unload calls must leave these
    // in place.
    for (int g : {0, 1, 2, 3, 4, 6, 7, 8, 10, 12}) EXPECT_NE(store.animTrans[static_cast<std::size_t>(g)], nullptr) << g;
}

} // namespace

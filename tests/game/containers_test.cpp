// The profile's map order and the callback lists' raise rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/CallbackList.h"
#include "game/OrderedMap.h"

using KelProject::CallbackList;
using KelProject::OrderedMap;

namespace {

// Keys flattens a map into its iteration sequence, so a vector comparison checks both which keys
// are present and the order they come out in. The map tests differ in how they leave holes behind
// before new keys go in. The callback tests append to a captured string, which turns the order of
// calls into plain text that can be compared.
std::vector<int> Keys(const OrderedMap<int, int>& map) {
    std::vector<int> keys;
    for (const auto& [k, v] : map) keys.push_back(k);
    return keys;
}

} // namespace

TEST(OrderedMap, EnumeratesAsTheGamesDictionaryDid) {
    struct Case {
        const char* name;
        void (*steps)(OrderedMap<int, int>&);
        // Expected key order. In the newest-first case, erasing 1 and then 3 frees the first and
        // last places; 8 takes the last place, 9 the first, giving 9, 2, 8.
        std::vector<int> keys;
    } cases[] = {
        {"insertion order", [](OrderedMap<int, int>& m) { m[3]; m[1]; m[2]; }, {3, 1, 2}},
        {"a new key fills the hole of a removed one",
         [](OrderedMap<int, int>& m) { m[1]; m[2]; m[3]; m.erase(2); m[4]; }, {1, 4, 3}},
        {"holes are refilled newest first",
         [](OrderedMap<int, int>& m) { m[1]; m[2]; m[3]; m.erase(1); m.erase(3); m[8]; m[9]; }, {9, 2, 8}},
        {"replacing a value keeps its place",
         [](OrderedMap<int, int>& m) { m[1]; m[2]; m.insert_or_assign(1, 5); }, {1, 2}},
        {"clear forgets the holes", [](OrderedMap<int, int>& m) { m[1]; m[2]; m.erase(1); m.clear(); m[7]; m[6]; }, {7, 6}},
    };
    for (const auto& c : cases) {
        OrderedMap<int, int> map;
        c.steps(map);
        EXPECT_EQ(Keys(map), c.keys) << c.name;
    }
}

TEST(OrderedMap, CopiesKeepTheirHolesAndLookupsStayRight) {
    OrderedMap<int, int> map{{1, 10}, {2, 20}, {3, 30}};
    map.erase(2);
    // The copy is made while the hole of key 2 is open. Both maps then insert 4 separately, and
    // equal order shows the copy took over the free place too.
    OrderedMap<int, int> copy = map;
    copy[4] = 40;
    map[4] = 40;
    EXPECT_EQ(Keys(copy), (std::vector<int>{1, 4, 3}));
    EXPECT_TRUE(copy == map);
    EXPECT_EQ(copy.size(), 3u);
    EXPECT_EQ(copy.at(4), 40);
    EXPECT_EQ(copy.get(2), nullptr);
    EXPECT_EQ(copy.erase(2), 0u);
    EXPECT_FALSE(copy.try_emplace(1, 99).second);
    EXPECT_EQ(copy.at(1), 10);
    EXPECT_THROW(copy.at(2), std::out_of_range);
}

TEST(CallbackList, RaisesInOrderAndRemovesByToken) {
    CallbackList list;
    std::string calls;
    auto a = list.Add([&] { calls += "a"; });
    list.Add([&] { calls += "b"; });
    list.Add([&] { calls += "a"; }); // the same code twice is two entries
    list.Raise();
    EXPECT_EQ(calls, "aba");
    list.Remove(a);
    list.Remove(a);      // a spent token does nothing
    list.Remove(12345);  // nor does an unknown one
    calls.clear();
    list.Raise();
    EXPECT_EQ(calls, "ba");
    EXPECT_EQ(list.size(), 2u);
    CallbackList empty;
    empty.Raise();
}

TEST(CallbackList, ChangesDuringARaiseWaitForTheNextRaise) {
    CallbackList list;
    std::string calls;
    // Captured by reference because the first callback is added before the token it removes
    // exists.
    CallbackList::Token second = 0;
    list.Add([&] {
        calls += "1";
        list.Add([&] { calls += "new"; });
        list.Remove(second);
    });
    second = list.Add([&] { calls += "2"; });
    list.Add([&] { calls += "3"; });
    list.Raise();
    // The callback added meanwhile waits; the one removed meanwhile is not called, its owner may be gone.
    EXPECT_EQ(calls, "13");
    calls.clear();
    // The first callback adds another "new" during this raise as well, but that one waits in turn,
    // so a single "new" is heard.
    list.Raise();
    EXPECT_EQ(calls, "13new");
}

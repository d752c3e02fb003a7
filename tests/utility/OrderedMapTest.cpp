/*
 * Checks the order in which a map hands back its entries as they are added, replaced, removed and
 * cleared, and how its lookups answer for present and absent keys. A helper flattens a map into
 * "key=value" strings, so one comparison covers keys, values and order together.
 */
#include "utility/OrderedMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Kovrel::OrderedMap;

std::vector<std::string> Walk(const OrderedMap<std::string, int>& map) {
    std::vector<std::string> keys;
    for (auto& [key, value] : map)
        keys.push_back(key + "=" + std::to_string(value));
    return keys;
}

TEST(OrderedMap, WalksInInsertionOrder) {
    OrderedMap<std::string, int> map;
    // The count is read before the entry goes in, so each value is the insertion index: d gets 0
    // and b gets 3.
    for (const char* key : {"d", "a", "c", "b"})
        map.Add(key, static_cast<int>(map.Count()));
    EXPECT_EQ(Walk(map), (std::vector<std::string>{"d=0", "a=1", "c=2", "b=3"}));
    // Replacing a value keeps the entry's place.
    map.Set("a", 9);
    map["c"] = 8;
    EXPECT_EQ(Walk(map), (std::vector<std::string>{"d=0", "a=9", "c=8", "b=3"}));
}

// A removed entry frees its place; the next addition takes the most recently freed one.
TEST(OrderedMap, AdditionsTakeTheMostRecentlyFreedPlace) {
    OrderedMap<std::string, int> map{{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}};
    EXPECT_TRUE(map.Remove("a"));
    EXPECT_TRUE(map.Remove("c"));
    // The second removal must not free the place again, or e and f below would both be given it.
    EXPECT_FALSE(map.Remove("c"));
    map.Add("e", 5);
    EXPECT_EQ(Walk(map), (std::vector<std::string>{"b=2", "e=5", "d=4"}));
    map.Add("f", 6);
    map.Add("g", 7);
    // Removing a, then c freed the first and third places. e took the third, f falls back to the
    // first, and g finds none free and goes to the end.
    EXPECT_EQ(Walk(map), (std::vector<std::string>{"f=6", "b=2", "e=5", "d=4", "g=7"}));
    EXPECT_EQ(map.Count(), 5u);
    EXPECT_EQ(map.Keys(), (std::vector<std::string>{"f", "b", "e", "d", "g"}));
    EXPECT_EQ(map.Values(), (std::vector<int>{6, 2, 5, 4, 7}));
}

TEST(OrderedMap, RemovingEverythingAndClearing) {
    OrderedMap<std::string, int> map{{"a", 1}, {"b", 2}};
    map.Remove("a");
    map.Remove("b");
    EXPECT_TRUE(map.Empty());
    EXPECT_TRUE(Walk(map).empty());
    // "b" was freed last, so its place (the second) is taken first.
    map.Add("x", 1);
    map.Add("y", 2);
    EXPECT_EQ(Walk(map), (std::vector<std::string>{"y=2", "x=1"}));
    map.Clear();
    map.Add("z", 3);
    EXPECT_EQ(Walk(map), (std::vector<std::string>{"z=3"}));
}

TEST(OrderedMap, LookupsAndErrors) {
    OrderedMap<std::string, int> map{{"a", 1}};
    EXPECT_THROW(map.Add("a", 2), Kovrel::InvalidOperationError);
    EXPECT_THROW(map.At("b"), Kovrel::OutOfRangeError);
    EXPECT_EQ(map.Find("b"), nullptr);
    int value = 0;
    EXPECT_TRUE(map.TryGetValue("a", value));
    EXPECT_EQ(value, 1);
    EXPECT_FALSE(map.TryGetValue("b", value));
    // A failed lookup leaves the output argument alone: it still holds the 1 from the lookup
    // before.
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(map.ContainsKey("a"));
}

} // namespace

/*
 * Checks the collection helpers for walking, searching, removing, dictionaries and lists, and the
 * helpers for enum flags and member lookup. A collection can be passed by reference or by pointer,
 * and the tests fix what a null pointer means: walking does nothing and GetMin or GetMax give a
 * default, while CastOne, IDefaultOrFirst and Grab throw with the parameter's name as the message.
 * Tests that look types up call RegisterFixtureTypes first, which describes a small class
 * hierarchy to the type catalog. Many cases turn on order, because ties, duplicates and competing
 * filters are settled by position.
 */
#include "utility/ExtensionsIEnumerator.h"
#include "utility/ExtensionsOther.h"

#include "utility/Errors.h"
#include "utility/Generator.h"
#include "utility/IDefault.h"
#include "utility/OrderedMap.h"
#include "utility/TypeCatalog.h"

#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace Seq = Kovrel::Extensions::ExtensionsIEnumerator;
namespace Other = Kovrel::Extensions::ExtensionsOther;
using Kovrel::OrderedMap;
using Kovrel::Utilities::MemberInfo;
using Kovrel::Utilities::TypeCatalog;
using Kovrel::Utilities::TypeInfo;

// ---- Fixture classes: a small hierarchy with an interface, registered in a module of their own ----

class IPet : public virtual Kovrel::Object {};

class Animal : public virtual Kovrel::Object {
public:
    explicit Animal(std::string name = "") : name(std::move(name)) {}
    std::string name;
};

// Both bases inherit Object virtually, so a Cat holds one Object. With two of them, converting a
// Cat pointer to an Object pointer, as the mixed lists below do, would be ambiguous.
class Cat : public Animal, public IPet {
public:
    using Animal::Animal;
};

class Dog : public Animal {
public:
    using Animal::Animal;
};

// Carries the default mark that IDefaultOrFirst looks for. The id exists only so that predicates
// can pick out one layer.
class Layer : public Kovrel::Utilities::IDefault {
public:
    Layer(std::string id, bool isDefault) : id(std::move(id)), isDefault(isDefault) {}
    bool IsDefault() const override { return isDefault; }
    std::string id;
    bool isDefault;
};

// Builds a non-static member that has just a name. It does not set declaringType, yet the lookup
// tests read the owner through that field and expect the class on which the member was registered.
MemberInfo Instance(const char* name) {
    MemberInfo member;
    member.name = name;
    member.isStatic = false;
    return member;
}

// The flag makes repeated calls harmless to the catalog: more than one test calls this, and each
// must also work when it is run alone.
void RegisterFixtureTypes() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    auto& catalog = TypeCatalog::Application();
    auto& module = catalog.AddModule("Pindlewood.Tests.Extensions");
    catalog.Register<IPet>(module, "PindlewoodTests.Extensions.IPet").Interface();
    catalog.Register<Animal>(module, "PindlewoodTests.Extensions.Animal")
        .Field(Instance("name"))
        .Field(Instance("speed"))
        .Method(Instance("Run"));
    // The static member is there to prove that the deep lookups pass over it. "speed" is likewise
    // used twice on purpose, as a field of Animal and as a method of Cat, so that searching by
    // kind and searching by name give different owners.
    MemberInfo count = Instance("count");
    count.isStatic = true;
    // The interface comes first among the bases: the chain must still follow the class.
    catalog.Register<Cat, IPet, Animal>(module, "PindlewoodTests.Extensions.Cat")
        .Field(Instance("lives"))
        .Field(count)
        .Method(Instance("speed"))
        .Method(Instance("Purr"));
    catalog.Register<Dog, Animal>(module, "PindlewoodTests.Extensions.Dog");
}

// Prefixes each member with its declaring class, since the bare name "speed" would not tell the
// inherited field from Cat's own method.
std::vector<std::string> Names(const std::vector<const MemberInfo*>& members) {
    std::vector<std::string> names;
    for (const MemberInfo* member : members)
        names.push_back(member->declaringType->Name() + "." + member->name);
    return names;
}

// Null and range errors carry the parameter name as their text, so comparing this string shows
// which argument was checked first. The text is copied into a string while the exception is still
// alive.
template <class F> std::string ErrorText(F call) {
    try {
        call();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "no error";
}

// Equality covers both fields, so two elements with the same key can still be told apart and a
// test can see which of them was kept.
struct Keyed {
    std::string name;
    int key;
    bool operator==(const Keyed&) const = default;
};

// ---- Walking ----

TEST(ExtensionsIEnumerator, ForEachFamilyWalksInItsOrderAndSkipsAMissingCollection) {
    std::vector<std::string> abc{"a", "b", "c"};
    std::vector<std::string> calls;
    // Each element is paired only with those after it: no element meets itself and no pair comes
    // back reversed.
    Seq::ForEachPair(abc, [&](const std::string& x, const std::string& y) { calls.push_back(x + y); });
    EXPECT_EQ(calls, (std::vector<std::string>{"ab", "ac", "bc"}));

    calls.clear();
    std::vector<std::function<void(const std::string&)>> actions{[&](auto& e) { calls.push_back("f" + e); },
                                                                 [&](auto& e) { calls.push_back("g" + e); }};
    std::vector<std::string> ab{"a", "b"};
    // The action is the outer loop and the element the inner one: the first action sees the whole
    // collection before the second one starts.
    Seq::ForEachConsistently(ab, actions);
    EXPECT_EQ(calls, (std::vector<std::string>{"fa", "fb", "ga", "gb"}));

    calls.clear();
    std::vector<std::string>* missing = nullptr;
    Seq::ForEach(missing, [&](auto& e) { calls.push_back(e); });
    Seq::ForEachConsistently(missing, actions);
    Seq::ForEachPair(missing, [&](auto&, auto&) { calls.push_back("pair"); });
    std::vector<std::string> one{"a"};
    // A single element has no partner, so the action must not run, just as for the missing
    // collection.
    Seq::ForEachPair(one, [&](auto&, auto&) { calls.push_back("pair"); });
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Seq::Count(missing, [](auto&) { return true; }), 0);
}

TEST(ExtensionsIEnumerator, ForEachPairRereadsTheCountSoAnActionMayShrinkTheList) {
    std::vector<int> values{1, 2, 3, 4};
    std::vector<std::pair<int, int>> pairs;
    Seq::ForEachPair(values, [&](int a, int b) {
        pairs.emplace_back(a, b);
        // The list shrinks from 4 to 3 after the first pair and to 2 after the second. A walk
        // using the original count would go on to index 3, which is gone; rereading the size ends
        // both loops after {1, 3}.
        if (values.size() > 2) values.pop_back();
    });
    EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{1, 2}, {1, 3}}));

    // Without indexed access the same positions are reached by walking.
    std::list<int> linked{1, 2, 3};
    pairs.clear();
    Seq::ForEachPair(linked, [&](int a, int b) { pairs.emplace_back(a, b); });
    EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{1, 2}, {1, 3}, {2, 3}}));
    EXPECT_EQ(Seq::Count(linked, [](int v) { return v != 2; }), 2);
}

// ---- Finding and testing ----

TEST(ExtensionsIEnumerator, GetMinAndGetMaxKeepTheEarliestOnEqualKeysAndComputeEachKeyOnce) {
    struct Case {
        std::vector<Keyed> elements;
        const char* min;
        const char* max;
    };
    // Elements "b" and "c" share a key in the first two cases, once as the maximum and once as the
    // minimum, and "b" must win both times. The empty list yields a default element, whose name is
    // empty.
    const Case cases[] = {
        {{{"a", 3}, {"b", 5}, {"c", 5}}, "a", "b"},
        {{{"a", 2}, {"b", 1}, {"c", 1}}, "b", "a"},
        {{{"a", 4}}, "a", "a"},
        {{}, "", ""},
    };
    for (const Case& c : cases) {
        int keys = 0;
        auto key = [&keys](const Keyed& k) {
            ++keys;
            return k.key;
        };
        EXPECT_EQ(Seq::GetMin(c.elements, key).name, c.min);
        EXPECT_EQ(Seq::GetMax(c.elements, key).name, c.max);
        // One key per element for each of the two calls; a version that recomputed the best key at
        // every comparison would go over this count.
        EXPECT_EQ(keys, static_cast<int>(2 * c.elements.size()));
    }
    std::vector<std::shared_ptr<Animal>>* missing = nullptr;
    EXPECT_EQ(Seq::GetMax(missing, [](auto& a) { return a->name; }), nullptr);
    EXPECT_EQ(Seq::GetMin(missing, [](auto& a) { return a->name; }), nullptr);
    // Keys of any comparable kind.
    std::vector<std::string> words{"pear", "fig", "apple"};
    EXPECT_EQ(Seq::GetMin(words, [](const std::string& w) { return w; }), "apple");
}

TEST(ExtensionsIEnumerator, GetAllMaxKeepsEveryTopElementInInputOrder) {
    std::vector<Keyed> elements{{"a", 1}, {"b", 3}, {"c", 2}, {"d", 3}};
    int keys = 0;
    auto all = Seq::GetAllMax(elements, [&keys](const Keyed& k) {
        ++keys;
        return k.key;
    });
    EXPECT_EQ(all, (std::vector<Keyed>{{"b", 3}, {"d", 3}}));
    // Once for the first, twice for "b" which raises the best key, once for each of the rest.
    EXPECT_EQ(keys, 5);
    EXPECT_TRUE(Seq::GetAllMax(std::vector<Keyed>{}, [](const Keyed& k) { return k.key; }).empty());
}

TEST(ExtensionsIEnumerator, IDefaultOrFirstPrefersAMatchThenTheDefaultThenTheFirst) {
    auto a = std::make_shared<Layer>("a", false);
    auto b = std::make_shared<Layer>("b", true);
    auto c = std::make_shared<Layer>("c", false);
    auto d = std::make_shared<Layer>("d", true);
    using Layers = std::vector<std::shared_ptr<Layer>>;
    auto is = [](const char* id) { return [id](const std::shared_ptr<Layer>& l) { return l->id == id; }; };
    auto nothing = [](const std::shared_ptr<Layer>&) { return false; };

    Layers withDefault{a, b, c, d};
    // Both b and d are marked as default, and the earlier one wins.
    EXPECT_EQ(Seq::IDefaultOrFirst(withDefault), b);
    EXPECT_EQ(Seq::IDefaultOrFirst(withDefault, is("c")), c);
    EXPECT_EQ(Seq::IDefaultOrFirst(withDefault, nothing), b);

    Layers noDefault{a, c};
    EXPECT_EQ(Seq::IDefaultOrFirst(noDefault), a);
    // When a predicate is given and fails, the default element is still tried but the plain first
    // element is not. That is why the same list gives a without a predicate and null with one that
    // matches nothing.
    EXPECT_EQ(Seq::IDefaultOrFirst(noDefault, nothing), nullptr);
    EXPECT_EQ(Seq::IDefaultOrFirst(Layers{}), nullptr);
    // An empty std::function is no predicate at all.
    EXPECT_EQ(Seq::IDefaultOrFirst(noDefault, std::function<bool(const std::shared_ptr<Layer>&)>()), a);

    // Elements that cannot be marked: just the first.
    std::vector<int> numbers{4, 5};
    EXPECT_EQ(Seq::IDefaultOrFirst(numbers), 4);

    Layers* missing = nullptr;
    EXPECT_EQ(ErrorText([&] { Seq::IDefaultOrFirst(missing); }), "collection");
    EXPECT_EQ(ErrorText([&] { Seq::IDefaultOrFirst(missing, nothing); }), "collection");
}

TEST(ExtensionsIEnumerator, FirstOrDefaultFilteredTriesTheFiltersInOrder) {
    std::vector<int> values{1, 2, 3, 4, 6};
    using Filter = std::function<bool(int)>;
    Filter even = [](int v) { return v % 2 == 0; };
    Filter large = [](int v) { return v > 3; };
    Filter none = [](int) { return false; };
    // The order of the filters outranks the order of the values: 2 is the first even number, but
    // the filter for large values is asked first and finds 4.
    EXPECT_EQ(Seq::FirstOrDefaultFiltered(values, std::vector<Filter>{large, even}), 4);
    EXPECT_EQ(Seq::FirstOrDefaultFiltered(values, std::vector<Filter>{none, even}), 2);
    EXPECT_EQ(Seq::FirstOrDefaultFiltered(values, std::vector<Filter>{none, none}), 0);
    EXPECT_EQ(Seq::FirstOrDefaultFiltered(values, std::vector<Filter>{large}), 4);
    EXPECT_EQ(Seq::FirstOrDefaultFiltered(values, std::vector<Filter>{none}), 0);
    // An empty filter list, no filter argument and a null filter pointer all mean no condition, so
    // the first value is returned. That differs from filters which all fail, where the result is
    // the default value 0.
    EXPECT_EQ(Seq::FirstOrDefaultFiltered(values, std::vector<Filter>{}), 1);
    EXPECT_EQ(Seq::FirstOrDefaultFiltered(values), 1);
    EXPECT_EQ(Seq::FirstOrDefaultFiltered(values, static_cast<const std::vector<Filter>*>(nullptr)), 1);
    EXPECT_EQ(Seq::FirstOrDefaultFiltered(std::vector<int>{}, std::vector<Filter>{even, large}), 0);

    // A zero that a filter accepts is a match like any other value.
    std::vector<int> withZero{0, 5};
    // If the default value were mistaken for "not found", the search would move on to the second
    // filter and return 5.
    EXPECT_EQ(Seq::FirstOrDefaultFiltered(withZero, std::vector<Filter>{even, large}), 0);

    // A filter whose first match is a null object has found nothing; a lazy source is copied once.
    auto cat = std::make_shared<Cat>("tom");
    using Pointer = std::shared_ptr<Animal>;
    std::list<Pointer> animals{nullptr, cat};
    std::vector<std::function<bool(const Pointer&)>> filters{[](const Pointer& p) { return p == nullptr; },
                                                             [](const Pointer& p) { return p != nullptr; }};
    EXPECT_EQ(Seq::FirstOrDefaultFiltered(animals, filters), cat);
}

TEST(ExtensionsIEnumerator, PresenceAndPositionTests) {
    auto cat = std::make_shared<Cat>("tom");
    std::vector<std::shared_ptr<Animal>> twoNulls{nullptr, nullptr};
    std::vector<std::shared_ptr<Animal>> nullAndCat{nullptr, cat};
    std::vector<std::shared_ptr<Animal>>* missing = nullptr;
    // HasElements looks for at least one element that is not null, while IsEmpty asks only whether
    // there are positions at all. A list of two nulls therefore fails both tests, and neither may
    // be replaced by the negation of the other.
    EXPECT_FALSE(Seq::HasElements(twoNulls));
    EXPECT_TRUE(Seq::HasElements(nullAndCat));
    EXPECT_FALSE(Seq::HasElements(missing));
    EXPECT_FALSE(Seq::HasElements(std::vector<std::optional<int>>{std::nullopt}));

    EXPECT_TRUE(Seq::IsEmpty(missing));
    EXPECT_TRUE(Seq::IsEmpty(std::vector<int>{}));
    EXPECT_FALSE(Seq::IsEmpty(twoNulls));

    std::vector<int> numbers{7, 8, 7};
    EXPECT_EQ(Seq::IndexOf(numbers, 7), 0);
    EXPECT_EQ(Seq::IndexOf(numbers, 8), 1);
    EXPECT_EQ(Seq::IndexOf(numbers, 9), -1);
}

TEST(ExtensionsIEnumerator, CastOneAndContainsTypeGoByTheRunTimeClass) {
    RegisterFixtureTypes();
    auto dog = std::make_shared<Dog>("rex");
    auto cat = std::make_shared<Cat>("tom");
    std::vector<std::shared_ptr<Kovrel::Object>> mixed{nullptr, dog, cat};
    EXPECT_EQ(Seq::CastOne<Cat>(mixed), cat);
    // The null in front is skipped and a derived object satisfies a request for its base, so the
    // dog is returned before the cat.
    EXPECT_EQ(Seq::CastOne<Animal>(mixed), dog);
    // The IPet part of a Cat may lie at a different address from the Cat itself, so the expected
    // pointer is converted to the interface before the comparison.
    EXPECT_EQ(Seq::CastOne<IPet>(mixed).get(), static_cast<IPet*>(cat.get()));
    EXPECT_EQ(Seq::CastOne<Layer>(mixed), nullptr);

    std::vector<Kovrel::Object*> raw{dog.get(), cat.get()};
    EXPECT_EQ(Seq::CastOne<Cat>(raw), cat.get());

    // Values are taken only of exactly the asked type.
    std::vector<std::any> values{std::string("x"), 5L, 7};
    // The long 5 comes first but is not converted to int, so 7 is the answer. Asking for a double
    // finds nothing and gives 0.0.
    EXPECT_EQ(Seq::CastOne<int>(values), 7);
    EXPECT_EQ(Seq::CastOne<double>(values), 0.0);

    std::vector<std::shared_ptr<Kovrel::Object>>* missing = nullptr;
    EXPECT_EQ(ErrorText([&] { Seq::CastOne<Cat>(missing); }), "collection");

    const TypeInfo& animal = Kovrel::Utilities::TypeOf<Animal>();
    const TypeInfo& pet = Kovrel::Utilities::TypeOf<IPet>();
    const TypeInfo& catType = Kovrel::Utilities::TypeOf<Cat>();
    EXPECT_TRUE(Seq::ContainsType(mixed, animal));
    EXPECT_TRUE(Seq::ContainsType(mixed, pet));
    std::vector<std::shared_ptr<Animal>> dogsAndNull{nullptr, dog};
    EXPECT_FALSE(Seq::ContainsType(dogsAndNull, catType));
    EXPECT_FALSE(Seq::ContainsType(dogsAndNull, pet));
    EXPECT_TRUE(Seq::ContainsType<IPet>(mixed));
    EXPECT_FALSE(Seq::ContainsType<IPet>(dogsAndNull));
}

// ---- Taking and removing ----

TEST(ExtensionsIEnumerator, GrabTakesTheNextItemOfAQueue) {
    using List = std::vector<std::string>;
    List abc{"a", "b", "c"};
    EXPECT_EQ(Seq::Grab(abc), "a");
    EXPECT_EQ(abc, (List{"b", "c"}));

    auto never = [](const std::string&) { return false; };
    // When the predicate accepts nothing, the result is a default value and the queue keeps its
    // contents.
    EXPECT_EQ(Seq::Grab(abc, never), "");
    EXPECT_EQ(abc, (List{"b", "c"}));
    EXPECT_EQ(Seq::Grab(abc, [](const std::string& s) { return s == "c"; }), "c");
    EXPECT_EQ(abc, (List{"b"}));
    // An empty std::function is treated as no predicate, so the front element is taken.
    EXPECT_EQ(Seq::Grab(abc, std::function<bool(const std::string&)>()), "b");

    List empty;
    EXPECT_EQ(Seq::Grab(empty), "");
    List* missing = nullptr;
    EXPECT_EQ(ErrorText([&] { Seq::Grab(missing); }), "collection");
    EXPECT_EQ(ErrorText([&] { Seq::Grab(missing, never); }), "collection");

    // Objects held only by the queue, and queues without indexed access.
    std::vector<std::unique_ptr<int>> owned;
    // A unique_ptr cannot be copied, so the item has to be moved out before its place in the queue
    // is erased.
    owned.push_back(std::make_unique<int>(3));
    EXPECT_EQ(*Seq::Grab(owned), 3);
    EXPECT_TRUE(owned.empty());
    std::list<int> linked{4, 5, 6};
    EXPECT_EQ(Seq::Grab(linked, [](int v) { return v > 4; }), 5);
    EXPECT_EQ(linked, (std::list<int>{4, 6}));
}

TEST(ExtensionsIEnumerator, RemoveRangeRemovesTheFirstEqualElementOncePerEntry) {
    std::vector<int> list{1, 2, 1, 3, 1};
    // Each entry removes at most one element. The two entries of 1 turn {1, 2, 1, 3, 1} into {2,
    // 1, 3, 1} and then {2, 3, 1}, the 9 matches nothing, and the 3 leaves {2, 1}.
    Seq::RemoveRange(list, std::vector<int>{1, 1, 9, 3});
    EXPECT_EQ(list, (std::vector<int>{2, 1}));
    // The list is its own source of entries here. It must still end up empty, so the removals may
    // not disturb the walk over the entries.
    Seq::RemoveRange(list, list);
    EXPECT_TRUE(list.empty());
}

TEST(ExtensionsIEnumerator, RemoveAllLeavesTheDictionaryItWasGiven) {
    OrderedMap<std::string, int> scores{{"a", 1}, {"b", 2}, {"c", 3}};
    // The predicate names what to leave out of the returned map. It may take the whole pair, as
    // here, or the key and value separately, as in the second call.
    auto odd = Seq::RemoveAll(scores, [](const auto& pair) { return pair.second % 2 == 0; });
    EXPECT_EQ(odd.Keys(), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(scores.Count(), 3u);
    auto small = Seq::RemoveAll(scores, [](const std::string& key, int) { return key == "c"; });
    EXPECT_EQ(small.Keys(), (std::vector<std::string>{"a", "b"}));
    const OrderedMap<std::string, int>* missing = nullptr;
    // A missing dictionary yields an empty optional, which a caller can tell apart from a map with
    // no entries left.
    EXPECT_EQ(Seq::RemoveAll(missing, [](const auto&) { return true; }), std::nullopt);
}

// ---- Dictionaries ----

TEST(ExtensionsIEnumerator, DictionaryGetSetAndGetKeyFollowTheWalkOrder) {
    OrderedMap<std::string, int> map{{"a", 1}, {"b", 2}, {"c", 1}};
    EXPECT_EQ(Seq::Get(map, std::string("b")), 2);
    // Reading an absent key gives the default value and, as the values checked below show, adds no
    // entry.
    EXPECT_EQ(Seq::Get(map, std::string("zz")), 0);
    Seq::Set(map, std::string("b"), 5);
    Seq::Set(map, std::string("d"), 6);
    EXPECT_EQ(map.Values(), (std::vector<int>{1, 5, 1, 6}));

    EXPECT_EQ(Seq::GetKey(map, 1), "a");
    // After a removal the next addition takes the freed place, so it is met first.
    map.Remove("a");
    map.Set("e", 1);
    EXPECT_EQ(Seq::GetKey(map, 1), "e");
    EXPECT_EQ(Seq::GetKey(map, 42), "");

    auto cat = std::make_shared<Cat>("tom");
    OrderedMap<int, std::shared_ptr<Animal>> byId{{1, nullptr}, {2, cat}};
    // Key 1 does hold a null value, yet searching for null gives the default key 0 and not 1: a
    // null value is never matched.
    EXPECT_EQ(Seq::GetKey(byId, std::shared_ptr<Animal>()), 0);
    EXPECT_EQ(Seq::GetKey(byId, std::shared_ptr<Animal>(cat)), 2);

    OrderedMap<std::shared_ptr<Animal>, int> byAnimal;
    // A null key is refused on writing and on reading alike, with the parameter name as the
    // message.
    EXPECT_EQ(ErrorText([&] { Seq::Set(byAnimal, std::shared_ptr<Animal>(), 1); }), "key");
    EXPECT_EQ(ErrorText([&] { Seq::Get(byAnimal, std::shared_ptr<Animal>()); }), "key");
}

TEST(ExtensionsIEnumerator, LaterPairsAndElementsReplaceEarlierOnesInPlace) {
    std::vector<std::pair<std::string, int>> pairs{{"x", 1}, {"y", 2}, {"x", 3}};
    auto dictionary = Seq::ToDictionary(pairs);
    // The second "x" overwrites the value but keeps the position of the first, so "x" still comes
    // before "y".
    EXPECT_EQ(dictionary.Keys(), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(dictionary.Values(), (std::vector<int>{3, 2}));

    std::vector<Keyed> elements{{"first", 1}, {"other", 2}, {"later", 1}};
    auto byKey = Seq::ToDictionaryKey(elements, [](const Keyed& k) { return k.key; });
    EXPECT_EQ(byKey.At(1).name, "later");
    EXPECT_EQ(byKey.Count(), 2u);

    int computed = 0;
    // The function runs for duplicates as well: the calls return 1, 2 and 3, and the third
    // overwrites the value stored for "a".
    auto byValue = Seq::ToDictionaryValue(std::vector<std::string>{"a", "b", "a"},
                                          [&computed](const std::string&) { return ++computed; });
    EXPECT_EQ(byValue.At("a"), 3);
    EXPECT_EQ(byValue.At("b"), 2);

    // The old entries are dropped before the new pairs go in, and among those the later "z" wins.
    Seq::Reuse(dictionary, std::vector<std::pair<std::string, int>>{{"z", 9}, {"z", 10}});
    EXPECT_EQ(dictionary.Keys(), (std::vector<std::string>{"z"}));
    EXPECT_EQ(dictionary.At("z"), 10);
}

TEST(ExtensionsIEnumerator, AFailingKeyFunctionKeepsWhatWasDone) {
    OrderedMap<std::string, int> map;
    std::vector<std::pair<std::string, int>> pairs{{"a", 1}};
    Seq::AddPairs(map, pairs);
    std::vector<int> values{1, 2, 3};
    std::vector<int> visited;
    EXPECT_THROW(Seq::ForEach(values,
                              [&visited](int v) {
                                  // The exception leaves the walk at once and reaches the caller.
                                  // The 1 that was already visited stays recorded and 3 is never
                                  // seen.
                                  if (v == 2) throw std::runtime_error("stop");
                                  visited.push_back(v);
                              }),
                 std::runtime_error);
    EXPECT_EQ(visited, (std::vector<int>{1}));
    EXPECT_EQ(map.Count(), 1u);
}

// ---- Lists ----

Kovrel::Generator<int> Doubled(const std::vector<int>* source) {
    // Takes a pointer so that the vector is read as the walk proceeds and not when the generator
    // is made. The vector must outlive the walk.
    for (int v : *source)
        co_yield v * 2;
}

TEST(ExtensionsIEnumerator, ReuseRefillsTheSameListObject) {
    auto list = std::make_shared<std::vector<int>>(std::vector<int>{1, 2});
    // The second owner shows that the vector is refilled in place: it sees the new contents only
    // if the object itself was kept.
    auto holder = list;
    Seq::Reuse(*list, std::vector<int>{7, 8, 9});
    EXPECT_EQ(*holder, (std::vector<int>{7, 8, 9}));

    // A lazy sequence over that same list sees it already cleared.
    const std::vector<int>* source = list.get();
    Kovrel::Sequence<int> lazy([source] { return Doubled(source); });
    // The list is cleared before the sequence is walked, so the sequence finds nothing to double
    // and the list stays empty. A caller who wants the old elements has to copy them first.
    Seq::Reuse(*list, lazy);
    EXPECT_TRUE(holder->empty());
}

TEST(ExtensionsIEnumerator, SortIsAscendingByTheValuerAndKeepsTiesInOrder) {
    // The keys 1 and 2 each occur twice. "b" has to stay before "e" and "a" before "c", which an
    // unstable sort would not promise.
    std::vector<Keyed> list{{"a", 2}, {"b", 1}, {"c", 2}, {"d", 0}, {"e", 1}};
    Seq::Sort(list, [](const Keyed& k) { return k.key; });
    std::vector<std::string> names;
    for (auto& k : list)
        names.push_back(k.name);
    EXPECT_EQ(names, (std::vector<std::string>{"d", "b", "e", "a", "c"}));
}

TEST(ExtensionsIEnumerator, SwapChecksTheListThenEachPositionBeforeChangingAnything) {
    std::vector<int> list{1, 2, 3};
    Seq::Swap(list, 0, 2);
    EXPECT_EQ(list, (std::vector<int>{3, 2, 1}));
    Seq::Swap(list, 1, 1);
    EXPECT_EQ(list, (std::vector<int>{3, 2, 1}));

    struct Case {
        int index1;
        int index2;
        const char* error;
    };
    // In the first case both positions are invalid and the first is the one reported. The others
    // show that a negative index fails like one equal to the size, 3.
    const Case cases[] = {{3, 5, "index1"}, {-1, 0, "index1"}, {0, 3, "index2"}, {2, -1, "index2"}};
    for (const Case& c : cases) {
        EXPECT_EQ(ErrorText([&] { Seq::Swap(list, c.index1, c.index2); }), c.error);
        EXPECT_THROW(Seq::Swap(list, c.index1, c.index2), Kovrel::OutOfRangeError);
    }
    // No failed call may leave a half-done exchange behind.
    EXPECT_EQ(list, (std::vector<int>{3, 2, 1}));
    std::vector<int>* missing = nullptr;
    // The null check comes before the index checks, so the message names the list although both
    // positions would be wrong too.
    EXPECT_EQ(ErrorText([&] { Seq::Swap(missing, 9, 9); }), "list");
    EXPECT_THROW(Seq::Swap(missing, 0, 0), Kovrel::NullReferenceError);
}

TEST(ExtensionsIEnumerator, ToCollectionCopiesOnlyWhatHasNoIndexedAccess) {
    std::vector<int> list{1, 2};
    // Binding to a non-const reference compiles only if the helper hands back the list itself, and
    // the address check confirms that no copy was made.
    auto& same = Seq::ToCollection(list);
    EXPECT_EQ(&same, &list);
    std::list<int> linked{3, 4};
    std::vector<int> copied = Seq::ToCollection(linked);
    EXPECT_EQ(copied, (std::vector<int>{3, 4}));
    Kovrel::Sequence<int> lazy([source = &list] { return Doubled(source); });
    EXPECT_EQ(Seq::ToCollection(lazy), (std::vector<int>{2, 4}));
}

// A hand-written iterator whose rewind always fails. The field next counts the elements already
// handed out, so the current one sits at next - 1 and Current may be called only after MoveNext
// has returned true.
struct Rewinding {
    std::vector<int> values;
    std::size_t next = 0;
    int resets = 0;
    bool MoveNext() {
        if (next == values.size()) return false;
        ++next;
        return true;
    }
    int Current() const { return values[next - 1]; }
    void Reset() {
        // Counted before throwing, so the test can see that a rewind was attempted even though it
        // failed.
        ++resets;
        throw std::logic_error("cannot rewind");
    }
};

TEST(ExtensionsIEnumerator, ToListTakesWhatTheIteratorStillYieldsAndIgnoresAFailedRewind) {
    Rewinding iterator{{1, 2, 3}};
    // Uses up the 1 beforehand. ToList must continue from there and collect only 2 and 3.
    iterator.MoveNext();
    EXPECT_EQ(Seq::ToList(iterator), (std::vector<int>{2, 3}));
    EXPECT_EQ(iterator.resets, 1);

    std::vector<int> source{5, 6, 7};
    auto walk = Doubled(&source);
    walk.MoveNext();
    EXPECT_EQ(Seq::ToList(walk), (std::vector<int>{12, 14}));
}

// ---- Flags and members ----

enum class State : std::int32_t { None = 0, Moving = 1, Falling = 2, Locked = 4, Any = -1 };

TEST(ExtensionsOther, FlagOperationsWorkOnTheBits) {
    using Other::OverlapFlag;
    // Overlap means at least one shared bit. 1 and 2 share none, -1 has every bit set and so
    // overlaps Locked, and None overlaps nothing, not even itself.
    EXPECT_FALSE(OverlapFlag(State::Moving, State::Falling));
    EXPECT_TRUE(OverlapFlag(Other::With(State::Moving, State::Locked), State::Locked));
    EXPECT_TRUE(OverlapFlag(State::Any, State::Locked));
    EXPECT_FALSE(OverlapFlag(State::None, State::None));
    EXPECT_EQ(Other::With(State::Falling, State::Falling), State::Falling);
    // Removing a flag that is not set changes nothing, so Without cannot be a plain subtraction or
    // an exclusive or.
    EXPECT_EQ(Other::Without(State::Falling, State::Locked), State::Falling);
    EXPECT_EQ(Other::Without(Other::With(State::Moving, State::Locked), State::Moving), State::Locked);
    // Clearing the lowest bit of -1 leaves -2, so the other bits, including the sign, must survive
    // in the underlying 32-bit type.
    EXPECT_EQ(static_cast<std::int32_t>(Other::Without(State::Any, State::Moving)), -2);
    EXPECT_EQ(static_cast<int>(Other::With(State::Moving, State::Falling)), 3);
}

TEST(ExtensionsOther, GetMemberDeepFindsTheNearestMemberOfTheKind) {
    RegisterFixtureTypes();
    const TypeInfo* cat = &Kovrel::Utilities::TypeOf<Cat>();
    using Kind = Other::MemberKind;
    auto owner = [](const MemberInfo* member) {
        return member ? member->declaringType->Name() + "." + member->name : std::string("none");
    };
    // Cat's own "speed" is a method, so a field of that name comes from the base.
    EXPECT_EQ(owner(Other::GetMemberDeep<Kind::Field>(cat, "speed")), "Animal.speed");
    EXPECT_EQ(owner(Other::GetMemberDeep<Kind::Method>(cat, "speed")), "Cat.speed");
    // Without a kind the search stops at the nearest class that has the name, whatever sort of
    // member it is there.
    EXPECT_EQ(owner(Other::GetMemberDeep(cat, "speed")), "Cat.speed");
    EXPECT_EQ(owner(Other::GetMemberDeep(cat, "Run")), "Animal.Run");
    EXPECT_EQ(owner(Other::GetMemberDeep<Kind::Method>(cat, "lives")), "none");
    // "count" is registered on Cat but is static, and is reported just like a name that does not
    // exist.
    EXPECT_EQ(owner(Other::GetMemberDeep(cat, "count")), "none");
    EXPECT_EQ(owner(Other::GetMemberDeep(cat, "missing")), "none");
    EXPECT_THROW(Other::GetMemberDeep(nullptr, "speed"), Kovrel::NullReferenceError);

    EXPECT_EQ(Names(Other::GetMembersDeep<Kind::Field>(cat).ToList()),
              (std::vector<std::string>{"Cat.lives", "Animal.name", "Animal.speed"}));
    // The class's own members come before inherited ones. Listing does not hide by name:
    // Animal.speed appears although Cat also has a "speed", unlike the single lookup, which
    // returns only the nearest.
    EXPECT_EQ(Names(Other::GetMembersDeep(cat).ToList()),
              (std::vector<std::string>{"Cat.lives", "Cat.speed", "Cat.Purr", "Animal.name", "Animal.speed",
                                        "Animal.Run"}));
    EXPECT_EQ(Names(Other::GetMembersDeep<Kind::Method>(&Kovrel::Utilities::TypeOf<Dog>()).ToList()),
              (std::vector<std::string>{"Animal.Run"}));
    // A null type gives an empty sequence here, while GetMemberDeep throws for it.
    EXPECT_TRUE(Other::GetMembersDeep(nullptr).ToList().empty());
}

} // namespace

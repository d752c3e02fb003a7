/*
 * Checks that the lazy helpers do no work until they are walked and that each walk over them
 * starts afresh. The tests observe this through side effects: callbacks record what they were
 * given, and sources or exclusion lists change between steps or walks. Missing arguments must
 * therefore fail while walking, not when the sequence is made. A Routine is the exception to
 * restarting, since it is consumed from wherever it stands.
 */
#include "utility/LazySequences.h"
#include "utility/Enumerator.h"
#include "utility/Errors.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <optional>
#include <ranges>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

namespace {

namespace Lazy = Kovrel::Extensions::ExtensionsIEnumerator;
using Kovrel::Routine;
using Kovrel::Sequence;
using Kovrel::Extensions::Enumerator::For;

static_assert(std::ranges::input_range<Sequence<int>>, "lazy sequences are ranges for the eager helpers");

// Walks the whole range once and copies each element, so the result stays valid after the walk.
// The element type is taken from dereferencing the iterator, without reference or const.
template <class R> auto ToVector(R&& range) {
    std::vector<std::remove_cvref_t<decltype(*std::begin(range))>> out;
    for (auto&& value : range)
        out.push_back(value);
    return out;
}

TEST(Enumerator, ForIncludesItsEnd) {
    struct Case {
        int start, end, step;
        std::vector<int> values;
    };
    // The row ending at 2147483647 needs the loop to stop before stepping past the end, since one
    // more increment would overflow. With step 2 the end 5 is never hit, and the walk stops at 4.
    for (const Case& c :
         {Case{0, 3, 1, {0, 1, 2, 3}}, Case{2, 2, 1, {2}}, Case{3, 2, 1, {}}, Case{-1, 1, 1, {-1, 0, 1}},
          Case{0, 5, 2, {0, 2, 4}}, Case{2147483646, 2147483647, 1, {2147483646, 2147483647}}})
        EXPECT_EQ(ToVector(For(c.start, c.end, c.step)), c.values)
            << c.start << ".." << c.end << " by " << c.step;
}

TEST(LazySequences, MakingOneDoesNothingAndEveryWalkStartsAgain) {
    std::vector<std::string> keyed;
    std::vector<std::string> source{"a", "b", "c"};
    // Keys are 1 for "a" and "c" and 2 for the rest, so "c" is dropped as a repeat of "a".
    auto distinct = Lazy::DistinctBy(source, [&](const std::string& s) {
        keyed.push_back(s);
        return s == "c" ? 1 : (s == "a" ? 1 : 2);
    });
    EXPECT_TRUE(keyed.empty());
    EXPECT_EQ(ToVector(distinct), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(ToVector(distinct), (std::vector<std::string>{"a", "b"}));
    // One key per element and walk.
    EXPECT_EQ(keyed, (std::vector<std::string>{"a", "b", "c", "a", "b", "c"}));

    // An lvalue source is referred to: a change before the walk is seen.
    source.push_back("d");
    // The key of "d" is 2, which "b" already holds, so the result stays the same.
    EXPECT_EQ(ToVector(distinct), (std::vector<std::string>{"a", "b"}));
    // The source is a temporary, so the sequence must own it for the two walks below to work.
    auto kept = Lazy::NotNull(std::vector<std::shared_ptr<int>>{nullptr, std::make_shared<int>(4), nullptr});
    ASSERT_EQ(ToVector(kept).size(), 1u);
    EXPECT_EQ(*ToVector(kept)[0], 4);
    EXPECT_TRUE(ToVector(Lazy::NotNull(std::vector<int*>{})).empty());
}

TEST(LazySequences, ExcludeAsksItsValuesAtEveryStep) {
    std::vector<std::string> values{"b"};
    // The values are an lvalue and are referred to, not copied, so additions made during a walk
    // count.
    auto walk = Lazy::Exclude(std::vector<std::string>{"a", "b", "c"}, values);
    EXPECT_EQ(ToVector(walk), (std::vector<std::string>{"a", "c"}));
    std::vector<std::string> received;
    for (const std::string& element : walk) {
        received.push_back(element);
        // Added while the walk stands at "a": "b" was excluded from the start, and "c" now is too
        // by the time the walk reaches it.
        values.push_back("c");
    }
    EXPECT_EQ(received, (std::vector<std::string>{"a"}));
}

TEST(LazySequences, InitializeOnlyWhatTheWalkReaches) {
    std::vector<int> initialized;
    // The callback takes the element by reference, so the walker sees the changed value: 1 arrives
    // as 10.
    auto walk = Lazy::Initialize(std::vector<int>{1, 2, 3, 4}, [&](int& element) {
        initialized.push_back(element);
        element *= 10;
    });
    std::vector<int> taken;
    for (int element : walk) {
        taken.push_back(element);
        // Leaving here means that 3 and 4 are never passed to the callback.
        if (taken.size() == 2) break;
    }
    EXPECT_EQ(initialized, (std::vector<int>{1, 2}));
    EXPECT_EQ(taken, (std::vector<int>{10, 20}));
}

// The virtual destructor makes the class polymorphic, which a run-time check for a derived class
// needs.
struct Content {
    virtual ~Content() = default;
};
struct Chip : Content {
    explicit Chip(int colour) : colour(colour) {}
    int colour;
};
struct Block : Content {};

TEST(LazySequences, CastIfPossibleKeepsTheElementsOfTheClass) {
    std::vector<std::shared_ptr<Content>> contents{std::make_shared<Chip>(1), std::make_shared<Block>(),
                                                   nullptr, std::make_shared<Chip>(2)};
    std::vector<int> colours;
    for (const std::shared_ptr<Chip>& chip : Lazy::CastIfPossible<Chip>(contents))
        colours.push_back(chip->colour);
    EXPECT_EQ(colours, (std::vector<int>{1, 2}));
    // Block and both Chips qualify as Content, but the null pointer is still dropped, which leaves
    // three.
    EXPECT_EQ(ToVector(Lazy::CastIfPossible<Content>(contents)).size(), 3u);

    std::vector<std::any> mixed{1, std::string("x"), 2};
    EXPECT_EQ(ToVector(Lazy::CastIfPossible<int>(mixed)), (std::vector<int>{1, 2}));
}

TEST(LazySequences, MissingArgumentsFailAtTheFirstStepOfEachWalk) {
    const std::vector<std::any>* missing = nullptr;
    // Making a sequence over a null source succeeds; the error waits for the first step.
    auto cast = Lazy::CastIfPossible<int>(missing);
    auto initialize = Lazy::Initialize(missing, [](std::any&) {});
    // Two rounds show that the failure is repeated and does not leave an ended sequence that would
    // look empty.
    for (int walk = 0; walk < 2; ++walk) {
        try {
            ToVector(cast);
            FAIL() << "no error";
        } catch (const Kovrel::NullReferenceError& e) {
            EXPECT_STREQ(e.what(), "collection");
        }
        EXPECT_THROW(ToVector(initialize), Kovrel::NullReferenceError);
    }
    const std::vector<int>* noValues = nullptr;
    std::vector<int> some{1};
    EXPECT_THROW(ToVector(Lazy::Exclude(some, noValues)), Kovrel::NullReferenceError);
    // A missing function is only missed once there is an element to use it on.
    std::function<int(const int&)> noKey;
    EXPECT_TRUE(ToVector(Lazy::DistinctBy(std::vector<int>{}, noKey)).empty());
    // A missing function is reported as NullReferenceError, not as the std::bad_function_call that
    // calling an empty std::function would throw.
    EXPECT_THROW(ToVector(Lazy::DistinctBy(some, noKey)), Kovrel::NullReferenceError);
}

TEST(LazySequences, AnErrorInAStepReleasesTheWalk) {
    // The first element passes and the second throws, so the loop body runs once before the error
    // leaves the loop.
    auto failing = Lazy::Initialize(std::vector<int>{1, 2}, [&](int& element) {
        if (element == 2) throw std::runtime_error("bad element");
    });
    std::vector<int> seen;
    try {
        for (int element : failing) {
            seen.push_back(element);
        }
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(seen, (std::vector<int>{1}));
    // A new walk starts from the beginning again.
    EXPECT_THROW(ToVector(failing), std::runtime_error);
}

TEST(LazySequences, CollectFlattensNestedSequencesDepthFirst) {
    using List = std::vector<std::any>;
    List source{1, List{std::string("x"), 2, List{3}}, 4};
    // The string is neither an int nor a sequence to open, so it is skipped.
    EXPECT_EQ(ToVector(Lazy::Collect<int>(source)), (std::vector<int>{1, 2, 3, 4}));
    // The test for the element type comes first: nested lists asked for are handed out whole.
    EXPECT_EQ(ToVector(Lazy::Collect<List>(source)).size(), 1u);

    // Nesting is also followed through typed vectors, and an empty inner one adds nothing.
    std::vector<std::vector<int>> typed{{1, 2}, {}, {3}};
    EXPECT_EQ(ToVector(Lazy::Collect<int>(typed)), (std::vector<int>{1, 2, 3}));
}

Routine BaseTypes() {
    co_yield std::type_index(typeid(double));
    co_yield std::type_index(typeid(char));
}

// Yields a wanted type, a nested routine, a string and a frame wait, so Collect has to open the
// routine and skip the last two.
Routine OwnTypes() {
    co_yield std::type_index(typeid(int));
    co_yield BaseTypes();
    co_yield std::string("not a type");
    co_yield Kovrel::NextFrame{};
}

TEST(LazySequences, CollectOverARoutineFlattensTheRoutinesItYields) {
    std::vector<std::type_index> types;
    for (const std::type_index& type : Lazy::Collect<std::type_index>(OwnTypes()))
        types.push_back(type);
    EXPECT_EQ(types, (std::vector<std::type_index>{typeid(int), typeid(double), typeid(char)}));

    // From where the routine stands, and only once.
    Routine routine = OwnTypes();
    // This step uses up the int entry, so only double and char from the nested routine are left.
    routine.MoveNext();
    EXPECT_EQ(ToVector(Lazy::Collect<std::type_index>(routine)).size(), 2u);
    // The previous walk ran the routine to its end, and Collect cannot rewind it.
    EXPECT_TRUE(ToVector(Lazy::Collect<std::type_index>(routine)).empty());
}

} // namespace

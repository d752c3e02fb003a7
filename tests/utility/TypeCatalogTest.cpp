/*
 * Checks the type catalog and the queries built on it: related modules, inheritors, attributes,
 * members and names. The queries mostly run against types registered for the tests, and their
 * results are turned into full names or attribute levels so that content and order are compared
 * together. Registration errors are tried on a separate local catalog, which leaves the
 * application's own untouched. The main-thread check runs in a process of its own, because what it
 * records cannot be taken back.
 */
#include "utility/TypeCatalog.h"
#include "app/ApplicationTypes.h"
#include "serialization/CoreTypes.h"
#include "serialization/ISerializable.h"
#include "tests/TestTypes.h"
#include "utility/Utils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Kovrel::Utilities;
using namespace PindlewoodTests;

// Walks a sequence of pointers to modules or types. It takes the sequence by const reference, so a
// caller can pass the same one twice.
template <class T> std::vector<std::string> Names(const Kovrel::Sequence<T>& sequence) {
    std::vector<std::string> names;
    for (auto* item : sequence)
        names.push_back(item->FullName());
    return names;
}

TEST(TypeDiscovery, RelatedModulesFollowTheApplicationOrderAndDirectReferences) {
    auto core = Names(Utils::GetAllRelatedAssembies(TypeOf<Kovrel::Serialization::ISerializable>(), true));
    // Stops the test here when there are fewer than five modules, since the range built below
    // would run past the end. Modules after the fifth are not compared.
    ASSERT_GE(core.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(core.begin(), core.begin() + 5),
              (std::vector<std::string>{Pindlewood::GameModuleName, Pindlewood::FrameworkModuleName,
                                        Kovrel::Serialization::CoreModuleName,
                                        Pindlewood::PurchasingModuleName, Pindlewood::AnalyticsModuleName}));

    // The indirect module reaches the base module only through the user module: it is left out.
    EXPECT_EQ(Names(Utils::GetAllRelatedAssembies(TypeOf<IDiscoveryShape>(), true)),
              (std::vector<std::string>{DiscoveryBaseModule, DiscoveryUserModule}));
    // With the flag off, only the module that declares the type is left.
    EXPECT_EQ(Names(Utils::GetAllRelatedAssembies(TypeOf<IDiscoveryShape>(), false)),
              (std::vector<std::string>{DiscoveryBaseModule}));
}

TEST(TypeDiscovery, InheritorsInModuleAndDeclarationOrder) {
    // Abstract classes and interfaces are included; the interface itself stands at its
    // declaration position unless it is excluded.
    EXPECT_EQ(
        Names(Utils::FindInheritorTypes<IDiscoveryShape>(false)),
        (std::vector<std::string>{"PindlewoodTests.DiscoveryBaseShape", "PindlewoodTests.IDiscoveryShape",
                                  "PindlewoodTests.DiscoveryRound", "PindlewoodTests.DiscoveryUserShape"}));
    // The first argument leaves out the searched type itself; the others keep their order.
    EXPECT_EQ(
        Names(Utils::FindInheritorTypes<IDiscoveryShape>(true)),
        (std::vector<std::string>{"PindlewoodTests.DiscoveryBaseShape", "PindlewoodTests.DiscoveryRound",
                                  "PindlewoodTests.DiscoveryUserShape"}));
    // The second argument set to false keeps the search inside the declaring module, so
    // DiscoveryUserShape from the referencing module drops out.
    EXPECT_EQ(
        Names(Utils::FindInheritorTypes<IDiscoveryShape>(true, false)),
        (std::vector<std::string>{"PindlewoodTests.DiscoveryBaseShape", "PindlewoodTests.DiscoveryRound"}));
    // A module that nobody references gives the same answer either way.
    EXPECT_EQ(Names(Utils::FindInheritorTypes<DiscoveryLoneShape>(false, true)),
              Names(Utils::FindInheritorTypes<DiscoveryLoneShape>(false, false)));
    EXPECT_EQ(Names(Utils::FindInheritorTypes<DiscoveryLoneShape>(false)),
              (std::vector<std::string>{"PindlewoodTests.DiscoveryLoneShape",
                                        "PindlewoodTests.DiscoveryLoneDerived"}));

    // Each walk starts again from the first module.
    auto sequence = Utils::FindInheritorTypes<IDiscoveryShape>(true);
    // The same sequence is walked twice here; one that was used up by its first walk would come
    // back empty the second time.
    EXPECT_EQ(Names(sequence), Names(sequence));
}

// Null is answered with false and is no error. Emit has three outcomes: an object, null when the
// given type does not fit the requested one, and an exception when the type cannot be instantiated
// at all.
TEST(TypeDiscovery, InstanceReadyTypes) {
    EXPECT_FALSE(Utils::IsInstanceReadyType(nullptr));
    EXPECT_FALSE(Utils::IsInstanceReadyType(&TypeOf<IDiscoveryShape>()));
    EXPECT_FALSE(Utils::IsInstanceReadyType(&TypeOf<DiscoveryBaseShape>()));
    EXPECT_TRUE(Utils::IsInstanceReadyType(&TypeOf<DiscoveryRound>()));
    EXPECT_NE(Utils::Emit<DiscoveryBaseShape>(TypeOf<DiscoveryRound>()), nullptr);
    EXPECT_EQ(Utils::Emit<DiscoveryUserShape>(TypeOf<DiscoveryRound>()), nullptr);
    EXPECT_THROW(Utils::Emit<DiscoveryBaseShape>(TypeOf<DiscoveryBaseShape>()),
                 Kovrel::InvalidOperationError);
}

TEST(TypeDiscovery, AttributesThatDoNotPassToDerivedClassesAreSeenOnTheirOwnClassOnly) {
    EXPECT_NE(Utils::GetAttribute<DiscoveryOwnMark>(TypeOf<DiscoveryBaseShape>()), nullptr);
    EXPECT_EQ(Utils::GetAttribute<DiscoveryOwnMark>(TypeOf<DiscoveryRound>()), nullptr);
    auto family = Utils::GetAttribute<DiscoveryFamilyMark>(TypeOf<DiscoveryRound>());
    // The next line reads through the pointer, so a missing attribute has to stop the test here.
    ASSERT_NE(family, nullptr);
    EXPECT_EQ(family->level, 1);
    EXPECT_EQ(Utils::GetAttribute<DiscoveryFamilyMark>(TypeOf<DiscoveryUserShape>()), nullptr);
    // The short-name mark of stored classes is such an attribute.
    EXPECT_NE(Utils::GetAttribute<Kovrel::Serialization::SerializeShort>(TypeOf<TestContent>()), nullptr);
    EXPECT_EQ(Utils::GetAttribute<Kovrel::Serialization::SerializeShort>(TypeOf<TestDerivedContent>()),
              nullptr);
    EXPECT_THROW(Kovrel::Serialization::SerializeAs(""), Kovrel::NullReferenceError);
}

// The level tells which member was found. Level 10 appears only when NonPublic is asked for, 11 is
// a public static method, 12 a public instance method and 20 a public static field.
TEST(TypeDiscovery, MembersWithAnAttributeAreSelectedByTheirFlags) {
    // The parameter is generic because the method and field queries need not return the same
    // sequence type; both yield pairs of member and attribute.
    auto levels = [](auto sequence) {
        std::vector<int> found;
        for (auto& [member, attribute] : sequence)
            found.push_back(attribute->level);
        return found;
    };
    EXPECT_EQ(levels(Utils::GetAllMethodsWithAttribute<DiscoveryFamilyMark>(
                  MemberFlags::Static | MemberFlags::Public | MemberFlags::NonPublic)),
              (std::vector<int>{10, 11}));
    EXPECT_EQ(levels(Utils::GetAllMethodsWithAttribute<DiscoveryFamilyMark>(MemberFlags::Static |
                                                                            MemberFlags::Public)),
              (std::vector<int>{11}));
    EXPECT_EQ(levels(Utils::GetAllMethodsWithAttribute<DiscoveryFamilyMark>(MemberFlags::Instance |
                                                                            MemberFlags::Public)),
              (std::vector<int>{12}));
    EXPECT_EQ(levels(Utils::GetAllFieldsWithAttribute<DiscoveryFamilyMark>(MemberFlags::Static |
                                                                           MemberFlags::Public)),
              (std::vector<int>{20}));
}

TEST(TypeCatalogNames, NestedAndGenericNamesGiveTheirParts) {
    const TypeInfo& inner = TypeOf<TestOuter::Inner>();
    // The outer class appears neither in the short name nor in the namespace.
    EXPECT_EQ(inner.Name(), "Inner");
    EXPECT_EQ(inner.Namespace(), "PindlewoodTests");
    const TypeInfo& pair = TypeOf<TestContentPair>();
    EXPECT_EQ(pair.Name(), "TestPair");
    EXPECT_EQ(pair.Namespace(), "PindlewoodTests");
    // The definition's name ends in the number of type parameters, 2 here, which the short name
    // leaves out.
    EXPECT_EQ(pair.GenericDefinition(), "PindlewoodTests.TestPair`2");
    // The lookup must return the very same TypeInfo object, so addresses are compared.
    EXPECT_EQ(TypeCatalog::Application().FindByFullName(pair.FullName()), &pair);
    // The type the call is made on is the target: a TestContent can take a derived object, not the
    // other way round.
    EXPECT_TRUE(TypeOf<TestContent>().IsAssignableFrom(TypeOf<TestDerivedContent>()));
    EXPECT_FALSE(TypeOf<TestDerivedContent>().IsAssignableFrom(TypeOf<TestContent>()));
}

TEST(TypeCatalogNames, ANameOrATypeRegisteredTwiceIsAStartUpError) {
    TypeCatalog catalog;
    auto& module = catalog.AddModule("Twice");
    catalog.Register<DiscoveryRound>(module, "Twice.Round");
    // First a new type under a used name, then a used type under a new name: each is refused on
    // its own. Adding a module again by name is no error and returns the existing one.
    EXPECT_THROW(catalog.Register<DiscoveryLoneShape>(module, "Twice.Round"), Kovrel::InvalidOperationError);
    EXPECT_THROW(catalog.Register<DiscoveryRound>(module, "Twice.Other"), Kovrel::InvalidOperationError);
    EXPECT_EQ(&catalog.AddModule("Twice"), &module);
}

// The recorded main thread is process-wide and never cleared, so the check runs in a fresh copy
// of this test program, where nothing has recorded it yet.
TEST(MainThreadDeathTest, OnlyTheRecordedThreadIsTheMainThread) {
    // This style starts the test program anew for the death test, where the fast style would only
    // fork and inherit a thread recorded earlier.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child reports through its exit code, with one bit for each check. 1 and 2 mean that a
    // thread passed as the main one before any was recorded, 4 that the recorded thread was not
    // recognised, 8 that another thread was. A code of 12 would mean that both checks after
    // recording failed.
    EXPECT_EXIT(
        {
            auto onOtherThread = [] {
                bool answer = true;
                // The join comes before the answer is read, so the thread has written it and no
                // longer uses the reference.
                std::thread([&] { answer = Utils::IsMainThread(); }).join();
                return answer;
            };
            int failures = 0;
            failures += Utils::IsMainThread() ? 1 : 0;
            failures += onOtherThread() ? 2 : 0;
            Utils::SetMainThread();
            failures += Utils::IsMainThread() ? 0 : 4;
            failures += onOtherThread() ? 8 : 0;
            std::exit(failures);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace

#include "app/ApplicationTypes.h"
#include "tests/TestTypes.h"
#include "tests/board/BoardTestTypes.h"

#include "platform/PersistentData.h"
#include "platform/UserConfig.h"
#include "tests/platform/TempFolder.h"
#include "utility/KRandom.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // The global generator is seeded from a fixed moment, so every run draws the same numbers.
    Kovrel::KRandom::SetTickSource([] { return std::int64_t{638400000000000000}; });
    // No test reads or writes the player's own save data or configuration.
    PindlewoodTests::TempFolder home;
    Platform::PersistentData::SetRoot(home / "data");
    Platform::UserConfig::SetRoot(home / "config");
    Pindlewood::RegisterApplicationTypes();
    PindlewoodTests::RegisterTestTypes();
    BoardTests::RegisterBoardTestTypes();
    return RUN_ALL_TESTS();
}

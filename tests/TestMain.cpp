#include "app/ApplicationTypes.h"
#include "tests/TestTypes.h"
#include "tests/board/BoardTestTypes.h"

#include "utility/KRandom.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // The global generator is seeded from a fixed moment, so every run draws the same numbers.
    Kovrel::KRandom::SetTickSource([] { return std::int64_t{638400000000000000}; });
    Pindlewood::RegisterApplicationTypes();
    PindlewoodTests::RegisterTestTypes();
    BoardTests::RegisterBoardTestTypes();
    return RUN_ALL_TESTS();
}

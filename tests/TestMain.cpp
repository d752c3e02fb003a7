#include "app/ApplicationTypes.h"
#include "tests/TestTypes.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    Pindlewood::RegisterApplicationTypes();
    PindlewoodTests::RegisterTestTypes();
    return RUN_ALL_TESTS();
}

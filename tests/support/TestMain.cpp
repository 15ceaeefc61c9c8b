// Entry point of every test program: moves the user's folders into a fresh temporary folder first,
// so that no test reads or writes the real home folder. A run whose filter selects no test fails: a ctest
// entry that runs nothing (its tests renamed away from its filter) would otherwise pass unseen.
#include <cstdio>

#include <gtest/gtest.h>

#include "TestEnvironment.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    gmtest::UseTemporaryHome();
    const int result = RUN_ALL_TESTS();
    if (!GTEST_FLAG_GET(list_tests) && testing::UnitTest::GetInstance()->test_to_run_count() == 0)
    {
        std::fprintf(stderr, "FAILED: the filter '%s' selects no test\n", GTEST_FLAG_GET(filter).c_str());
        return 1;
    }
    return result;
}

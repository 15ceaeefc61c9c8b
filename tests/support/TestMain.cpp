// Entry point of every test program: moves the user's folders into a fresh temporary folder first,
// so that no test reads or writes the real home folder.
#include <gtest/gtest.h>

#include "TestEnvironment.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    gmtest::UseTemporaryHome();
    return RUN_ALL_TESTS();
}

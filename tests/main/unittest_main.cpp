// Test main of the unit tests: a toolkit assertion fails the test that triggers it.
#include "failonassert.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    FailTestsOnToolkitAssertions();
    return RUN_ALL_TESTS();
}

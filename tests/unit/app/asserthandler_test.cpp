#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <wx/debug.h>

namespace {

// Every unit test runs with toolkit assertions turned into test failures.
TEST(ToolkitAssertion, FailsTheTest)
{
    EXPECT_NONFATAL_FAILURE(wxFAIL_MSG("comprobado"), "comprobado");
}

} // namespace

#ifndef TESTS_SUPPORT_FAILONASSERT_H
#define TESTS_SUPPORT_FAILONASSERT_H

// Turns every toolkit assertion into a failure of the running test.
void FailTestsOnToolkitAssertions();

#endif

/*
 * Copies the text to standard output, then flushes it.
 */
#include "streams/progress.h"

#include <cstdio>

void PrintProgress(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

/*
 * Writes text to standard error as one UTF-8 line and flushes it.
 */
#include "errorline.h"

#include <cstdio>

void PrintErrorLine(const wxString& text)
{
    std::fprintf(stderr, "%s\n", static_cast<const char*>(text.utf8_str()));
    std::fflush(stderr);
}

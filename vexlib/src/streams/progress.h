#ifndef VEXLIB_PROGRESS_H
#define VEXLIB_PROGRESS_H

#include <string>

// Writes a progress text of the links to standard output and flushes it at once: some texts end
// without a line end ("\nAbortando...") and would otherwise wait for the next line.
void PrintProgress(const std::string& text);

#endif

#ifndef TARVELA_BOUNDEDLINES_H
#define TARVELA_BOUNDEDLINES_H

#include <cstddef>
#include <functional>
#include <string>

// The longest line a settings or mask file may hold: no real one comes near it.
const size_t MAX_FILE_LINE = 64 * 1024;

// Reads the open file fd to its end in blocks and hands each line, without the byte that ends
// it, to onLine. A line ends at any byte of `ends` (a CR LF pair counts as one end when both
// are ends) or at the end of the file. A line longer than MAX_FILE_LINE is never held whole:
// it is skipped and counted in *refused, so that memory stays bounded by what is kept. False
// when a read fails.
bool ReadBoundedLines(int fd, const char* ends, const std::function<void(const std::string&)>& onLine,
                      int* refused);

#endif

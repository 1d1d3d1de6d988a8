#ifndef TESTS_SUPPORT_EVERYCUT_H
#define TESTS_SUPPORT_EVERYCUT_H

#include "decoderruns.h"

// Decodes bytes in one chunk, in 1-byte chunks and cut in two at every offset (empty chunks
// included), and fails the current test when any of them differs from the one-chunk run, which
// it returns.
DecodeResult DecodeEveryWay(DecodeFn decode, const std::string& bytes);

#endif

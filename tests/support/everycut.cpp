#include "everycut.h"

#include <gtest/gtest.h>

DecodeResult DecodeEveryWay(DecodeFn decode, const std::string& bytes)
{
    const std::size_t n = bytes.size();
    DecodeResult whole = decode(bytes, {n});

    DecodeResult bytewise = decode(bytes, ChunkSizes(n, 1));
    EXPECT_EQ(bytewise, whole) << "fed in 1-byte chunks";

    for (std::size_t cut = 0; cut <= n; ++cut) {
        DecodeResult split = decode(bytes, {cut, n - cut});
        if (split != whole) {
            ADD_FAILURE() << "cut at " << cut << ":\n" << split << "whole:\n" << whole;
            break;
        }
    }
    return whole;
}

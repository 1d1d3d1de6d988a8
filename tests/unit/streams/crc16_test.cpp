/*
 * Checks the Crc16 accumulator in two ways. The nine digit characters must give the well-known
 * CRC-16/XMODEM check value 0x31C3. Any block followed by its own CRC, high byte first, must check
 * to zero, which is how a received trailer is verified.
 */
#include "streams/crc16.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

// Feeds the whole vector through a fresh Crc16 in one UpdateBlock call and returns the register;
// an empty vector passes a size of zero.
unsigned CrcOf(const std::vector<unsigned char>& bytes)
{
    Crc16 crc;
    crc.UpdateBlock(bytes.data(), static_cast<unsigned>(bytes.size()));
    return crc.crc;
}

} // namespace

TEST(Crc16, GivesTheXmodemCheckValue)
{
    const std::string digits = "123456789";
    Crc16 crc;
    crc.UpdateBlock(reinterpret_cast<const unsigned char*>(digits.data()), 9);
    EXPECT_EQ(crc.crc, 0x31C3u);
    // Update returns the accumulator itself, so the chain feeds 0x31 and then 0xC3, and the
    // register returns to zero.
    EXPECT_EQ(crc.Update(0x31).Update(0xC3).crc, 0u);
}

TEST(Crc16, BlockFollowedByItsCrcHighByteFirstChecksToZero)
{
    std::mt19937 rng(7);
    std::vector<std::vector<unsigned char>> blocks = {{}, {0x00}, {0xFF}, {0x10, 0x21}};
    for (size_t size : {1u, 255u, 4096u}) {
        std::vector<unsigned char> block(size);
        for (unsigned char& b : block)
            b = static_cast<unsigned char>(rng());
        blocks.push_back(block);
    }
    // The block is taken by value, so appending the trailer leaves blocks unchanged.
    for (std::vector<unsigned char> block : blocks) {
        unsigned crc = CrcOf(block);
        // The register must stay within 16 bits, or the two appended bytes would drop bits.
        EXPECT_LE(crc, 0xFFFFu);
        block.push_back(static_cast<unsigned char>(crc >> 8));
        block.push_back(static_cast<unsigned char>(crc & 0xFF));
        EXPECT_EQ(CrcOf(block), 0u) << "block of " << block.size() - 2 << " bytes";
    }
}

/*
 * Tests MemoryStream as a fixed-capacity ring buffer written through one interface and read
 * through another. Writes take only what fits, and reads return only what is held. Bytes come out
 * in order across the wrap point, and sizes of zero or less move nothing. A producer thread and a
 * consumer thread working together lose and reorder nothing.
 */
#include "streams/memorystream.h"

#include <algorithm>
#include <climits>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

const int kSize = MemoryStream::kCapacity;

// Seeded pseudo-random bytes, so runs repeat and any misplaced byte shows as a mismatch.
std::vector<unsigned char> Pattern(int size, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<unsigned char> bytes(size);
    for (unsigned char& b : bytes)
        b = static_cast<unsigned char>(rng());
    return bytes;
}

} // namespace

TEST(MemoryStream, FillsExactlyAndRefusesMore)
{
    MemoryStream ring;
    const std::vector<unsigned char> data = Pattern(kSize + 101, 1);
    std::vector<unsigned char> out(kSize);
    EXPECT_EQ(ring.Read(out.data(), 10), 0);
    // Asking for one byte more than the capacity stores exactly kCapacity bytes, so the whole
    // capacity is usable.
    EXPECT_EQ(ring.Write(data.data(), kSize + 1), kSize);
    EXPECT_EQ(ring.Write(data.data(), 1), 0);
    EXPECT_EQ(ring.Read(out.data(), 100), 100);
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + 100, data.begin()));
    // After reading 100 bytes exactly 100 are free, so 100 of the 101 go in; the ring then holds
    // data[100] through data[kSize+99].
    EXPECT_EQ(ring.Write(data.data() + kSize, 101), 100);
    EXPECT_EQ(ring.Read(out.data(), kSize + 1), kSize);
    // Checks the full read across both writes, starting at offset 100 of data.
    EXPECT_TRUE(std::equal(out.begin(), out.end(), data.begin() + 100));
    EXPECT_EQ(ring.Read(out.data(), 1), 0);
}

TEST(MemoryStream, WrapsAroundInOrder)
{
    MemoryStream ring;
    std::vector<unsigned char> filler(kSize - 3);
    std::vector<unsigned char> out(kSize);
    // Writing and reading kSize-3 bytes leaves the ring empty with both positions three bytes
    // before the end, so the next writes straddle the wrap.
    ASSERT_EQ(ring.Write(filler.data(), kSize - 3), kSize - 3);
    ASSERT_EQ(ring.Read(out.data(), kSize), kSize - 3);
    // Positions kSize-3 .. kSize-1, then 0 .. 4.
    const std::string text = "ABCDEFGH";
    EXPECT_EQ(ring.Write(text.data(), 5), 5);
    EXPECT_EQ(ring.Write(text.data() + 5, 3), 3);
    char buf[8] = {};
    EXPECT_EQ(ring.Read(buf, 2), 2);
    // Asking for 8 after 2 have been taken returns the remaining 6.
    EXPECT_EQ(ring.Read(buf + 2, 8), 6);
    EXPECT_EQ(std::string(buf, 8), text);
}

TEST(MemoryStream, SizesOfZeroOrLessMoveNothing)
{
    MemoryStream ring;
    ASSERT_EQ(ring.Write("abc", 3), 3);
    char buf[4] = {};
    // Zero, small and very large negative sizes, down to INT_MIN, all return 0; the final read
    // shows the three stored bytes untouched.
    for (int size : {0, -1, -102400, INT_MIN}) {
        EXPECT_EQ(ring.Write("xyz", size), 0) << size;
        EXPECT_EQ(ring.Read(buf, size), 0) << size;
    }
    EXPECT_EQ(ring.Read(buf, sizeof buf), 3);
    EXPECT_EQ(std::string(buf, 3), "abc");
}

// MemoryStream is both an InStreamInterface and an OutStreamInterface, and each instance is freed
// by Release through one of them, including while it still holds data.
TEST(MemoryStream, ReleasedThroughEitherInterface)
{
    InStreamInterface* in = new MemoryStream;
    in->Release();
    OutStreamInterface* out = new MemoryStream;
    out->Write("abc", 3);
    out->Release();
}

TEST(MemoryStream, ProducerAndConsumerThreadsLoseAndReorderNothing)
{
    const int total = 10 * 1024 * 1024;
    const std::vector<unsigned char> data = Pattern(total, 42);
    std::vector<unsigned char> received;
    received.reserve(total);
    MemoryStream ring;

    std::thread producer([&] {
        std::mt19937 rng(1);
        std::uniform_int_distribution<int> chunk(1, 8192);
        int sent = 0;
        while (sent < total) {
            // The min keeps the last chunk inside data; a full ring returns 0, and the producer
            // yields and retries.
            int n = ring.Write(data.data() + sent, std::min(chunk(rng), total - sent));
            if (n == 0)
                std::this_thread::yield();
            sent += n;
        }
    });
    std::mt19937 rng(2);
    std::uniform_int_distribution<int> chunk(1, 8192);
    std::vector<unsigned char> buf(8192);
    while (static_cast<int>(received.size()) < total) {
        int n = ring.Read(buf.data(), chunk(rng));
        if (n == 0)
            std::this_thread::yield();
        // n may be 0 when the ring is empty; inserting an empty range is harmless.
        received.insert(received.end(), buf.begin(), buf.begin() + n);
    }
    producer.join();
    EXPECT_TRUE(received == data);
    // Once every byte has been received, nothing is left in the ring.
    EXPECT_EQ(ring.Read(buf.data(), 1), 0);
}

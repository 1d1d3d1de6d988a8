/*
 * Tests ReadBoundedLines, which reads a file descriptor and hands each line to a callback. It ends
 * lines at any of the given bytes, and it refuses and counts lines longer than MAX_FILE_LINE. Read
 * writes the bytes to a temporary file and collects the lines passed back.
 */
#include "settings/boundedlines.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// The lines of a file holding bytes, and how many were refused.
Lines Read(const std::string& bytes, const char* ends, int* refused)
{
    FILE* file = std::tmpfile();
    EXPECT_NE(file, nullptr);
    EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    // The bytes are written through stdio but ReadBoundedLines reads the descriptor, so they must
    // be flushed and the position rewound first.
    std::fflush(file);
    std::rewind(file);
    Lines lines;
    EXPECT_TRUE(ReadBoundedLines(fileno(file), ends, [&lines](const std::string& l) { lines.push_back(l); }, refused));
    std::fclose(file);
    return lines;
}

// With "\r\n" as the ends, either byte ends a line and a CR LF pair ends only one, so "a\r\rb"
// gives an empty line and "a\n\r\nb" gives one too. Text after the last end is still a line, and
// with "\n" alone a CR stays inside the line.
TEST(BoundedLines, EndAtTheGivenBytesACrLfPairAtOne)
{
    const struct
    {
        std::string bytes;
        const char* ends;
        Lines lines;
    } cases[] = {
        {"a\r\nb\r\n", "\r\n", {"a", "b"}},
        {"a\nb", "\r\n", {"a", "b"}},
        {"a\rb\r", "\r\n", {"a", "b"}},
        {"a\r\rb\n\nc", "\r\n", {"a", "", "b", "", "c"}},
        {"a\n\r\nb", "\r\n", {"a", "", "b"}},
        {"", "\r\n", {}},
        {"k=1\r\n[A]\rx\n", "\n", {"k=1\r", "[A]\rx"}},
        {std::string("a\0b\nc", 5), "\n", {std::string("a\0b", 3), "c"}},
    };
    for (const auto& c : cases) {
        // Starts at -1, so a reader that never sets the count fails the check.
        int refused = -1;
        EXPECT_EQ(Read(c.bytes, c.ends, &refused), c.lines) << c.bytes;
        EXPECT_EQ(refused, 0) << c.bytes;
    }
}

// A line of 64 KiB is kept; a longer one is refused whole and counted, wherever it stands, and
// the lines around it are kept.
TEST(BoundedLines, ALineLongerThan64KiBIsRefusedWhole)
{
    const std::string longest(MAX_FILE_LINE, 'x');
    const std::string tooLong(MAX_FILE_LINE + 1, 'y');
    const struct
    {
        std::string bytes;
        Lines lines;
        int refused;
    } cases[] = {
        {"a\n" + longest + "\nb\n", {"a", longest, "b"}, 0},
        {"a\n" + tooLong + "\nb\n", {"a", "b"}, 1},
        {tooLong + "\r\n" + tooLong + "\rc", {"c"}, 2},
        {"a\r\n" + tooLong, {"a"}, 1},
        {std::string(10 * MAX_FILE_LINE, 'z') + "\n;T;&Temp;\n", {";T;&Temp;"}, 1},
    };
    for (const auto& c : cases) {
        int refused = -1;
        EXPECT_EQ(Read(c.bytes, "\r\n", &refused), c.lines) << c.bytes.size();
        EXPECT_EQ(refused, c.refused) << c.bytes.size();
    }
}

} // namespace

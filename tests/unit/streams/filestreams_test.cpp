/*
 * Exercises FileOutStream and FileInStream against real files in a temporary folder made for each
 * test and removed after it. Writes truncate and store the bytes as given, and reads count down to
 * zero at the end. Streams that failed to open refuse work quietly. A failing write is reported
 * once through OnFailure and then sticks. After each test the fixture also checks that m_boxes
 * counted nothing.
 */
#include "streams/filestreams.h"

#include "boxcounter.h"
#include "filesizelimit.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class FileStreams : public testing::Test
{
protected:
    void SetUp() override
    {
        // The process id in the folder name keeps test processes running at the same time from
        // sharing files.
        m_dir = fs::temp_directory_path() / ("filestreams_" + std::to_string(getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override
    {
        fs::remove_all(m_dir);
        EXPECT_EQ(m_boxes.boxes, 0) << "a failure of a file went to the toolkit's log";
    }

    wxString Path(const char* name) const { return wxString((m_dir / name).string()); }

    std::string Contents(const char* name) const
    {
        std::ifstream in(m_dir / name, std::ios::binary);
        // Reads the whole file in binary, so NUL, CR and high bytes compare exactly.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    BoxCounter m_boxes;
    fs::path m_dir;
};

} // namespace

TEST_F(FileStreams, WriteCloseAndReadBack)
{
    // The explicit length keeps the leading NUL byte, where construction from a plain C string
    // would stop.
    const std::string data("\x00\x81\xFF line\r\n", 10);
    {
        // A longer file already in place shows that opening truncates rather than overwriting in
        // place.
        std::ofstream(m_dir / "program.bin") << "an older and longer content";
        FileOutStream out(Path("program.bin"));
        ASSERT_TRUE(out.IsOk());
        EXPECT_EQ(out.Write(data.data(), 4), 4);
        EXPECT_EQ(out.Write(data.data() + 4, 6), 6);
        EXPECT_EQ(out.Write(data.data(), 0), 0);
        EXPECT_TRUE(out.Close());
        EXPECT_FALSE(out.IsOk());
        // Once closed, the stream refuses writes and returns 0.
        EXPECT_EQ(out.Write(data.data(), 4), 0);
        EXPECT_EQ(Contents("program.bin"), data); // truncated, then written
    }
    FileInStream in(Path("program.bin"));
    ASSERT_TRUE(in.IsOk());
    EXPECT_EQ(in.GetLength(), 10);
    char buf[6];
    // A null buffer reads nothing and leaves the position alone, since the next read still gets
    // the first six bytes.
    EXPECT_EQ(in.Read(nullptr, 6), 0);
    EXPECT_EQ(in.Read(buf, 6), 6);
    EXPECT_EQ(in.Read(buf + 0, 0), 0);
    EXPECT_EQ(std::string(buf, 6), data.substr(0, 6));
    // Only four bytes remain, so asking for six returns a short count of 4.
    EXPECT_EQ(in.Read(buf, 6), 4);
    EXPECT_EQ(std::string(buf, 4), data.substr(6));
    EXPECT_EQ(in.Read(buf, 6), 0);
}

TEST_F(FileStreams, UnopenedFilesAreUsableAndReportNothing)
{
    FileInStream missing(Path("missing.bin"));
    char buf[4];
    EXPECT_FALSE(missing.IsOk());
    EXPECT_EQ(missing.Read(buf, sizeof buf), 0);
    EXPECT_EQ(missing.GetLength(), 0);

    FileOutStream nowhere(Path("no/such/folder/data.temp"));
    EXPECT_FALSE(nowhere.IsOk());
    EXPECT_EQ(nowhere.Error(), ENOENT);
    EXPECT_EQ(nowhere.Write("abc", 3), 0);
    // Close still succeeds here because the stream never held an error, unlike the failing-write
    // case, where Close returns false.
    EXPECT_TRUE(nowhere.Close()) << "nothing was written";
}

// A file the disk stops taking: the first failed write is kept and told once, and every later
// block is refused.
TEST_F(FileStreams, AWriteThatFailsIsKeptAndToldOnce)
{
    struct Case
    {
        const char* name;
        int error;
    } cases[] = {{"a full disk", ENOSPC}, {"a file-size limit", EFBIG}};
    // The program's start ignores the signal.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString path = Path("terminal.txt");
        // Each case starts with no file or link at that path, so symlink can succeed.
        fs::remove(m_dir / "terminal.txt");
        if (c.error == ENOSPC) {
            // /dev/full opens for writing but fails every write with ENOSPC, so the stream opens
            // fine and its first write fails.
            ASSERT_EQ(symlink("/dev/full", path.fn_str()), 0);
        }
        // With 6 as the limit, the five-byte write fits and the next three-byte write crosses it;
        // the full-disk case uses RLIM_INFINITY.
        FileSizeLimit limit(c.error == EFBIG ? 6 : RLIM_INFINITY);
        FileOutStream out(path);
        int told = 0;
        out.OnFailure([&told] { ++told; });
        ASSERT_TRUE(out.IsOk());
        if (c.error == EFBIG) {
            EXPECT_EQ(out.Write("12345", 5), 5);
        }
        for (int i = 0; i < 100; ++i)
            EXPECT_EQ(out.Write("abc", 3), 0);
        // A hundred refused writes still call the handler only once.
        EXPECT_EQ(told, 1);
        EXPECT_EQ(out.Error(), c.error);
        EXPECT_FALSE(out.IsOk());
        // Close reports the kept error, and told stays at 1, so closing does not report it again.
        EXPECT_FALSE(out.Close());
        EXPECT_EQ(told, 1);
    }
    std::signal(SIGXFSZ, previous);
}

TEST_F(FileStreams, ReadErrorGivesMinusOne)
{
    // A folder opens for reading but cannot be read.
    FileInStream folder(wxString(m_dir.string()));
    // Some systems refuse to open a folder at all, so the test only runs where the open succeeds.
    if (!folder.IsOk())
        GTEST_SKIP() << "this system does not open folders as files";
    char buf[4];
    EXPECT_EQ(folder.Read(buf, sizeof buf), -1);
}

// The real program started beside a settings file, and in a folder with a mask file, that each
// hold a 100 MB line: lines that long are refused without being held, so its peak memory stays
// far below what holding them would take (about 4 GB for the mask line before).
#include "guitest.h"

#include <cerrno>
#include <fstream>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/filefn.h>
#include <wx/filename.h>

namespace {

const size_t kHugeLine = 100u * 1024 * 1024;
const long kPeakLimitKiB = 200L * 1024;

void Write(const wxString& path, const std::string& head, char fill, const std::string& tail)
{
    std::ofstream out(path.fn_str(), std::ios::binary);
    out << head;
    const std::string block(1024 * 1024, fill);
    for (size_t written = 0; written < kHugeLine; written += block.size())
        out << block;
    out << tail;
}

// Whether the process has set up its handler of termination signals: it has started.
bool CatchesTermination(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
    return false;
}

TEST(StartMemory, HugeSettingsAndMaskLinesAreRefusedWithoutBeingHeld)
{
    char pattern[] = "/tmp/tarvela-start-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const wxString folder = pattern;
    const wxString bin = wxFileName(folder, "bin").GetFullPath();
    const wxString work = wxFileName(folder, "trabajo").GetFullPath();
    ASSERT_TRUE(wxFileName::Mkdir(bin) && wxFileName::Mkdir(work));
    // A copy of its own, so that the settings file beside it is this test's.
    const wxString exe = wxFileName(bin, "tarvela").GetFullPath();
    ASSERT_TRUE(wxCopyFile(TARVELA_PROGRAM, exe));
    ASSERT_EQ(chmod(exe.fn_str(), 0755), 0);
    Write(wxFileName(bin, "tarvela.ini").GetFullPath(), "[MainFrame]\nequipo=0\nlarga=", 'x', "\n");
    Write(wxFileName(work, "sondas.tdr").GetFullPath(), ";T1;&", 'y', ";\r\n;H1;&Humedad;\r\n");

    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (chdir(work.fn_str()) == 0)
            execl(exe.fn_str(), "tarvela", static_cast<char*>(nullptr));
        _exit(127);
    }
    const bool started = WaitFor([pid] { return CatchesTermination(pid); }, 60000);
    kill(pid, SIGTERM);
    int status = 0;
    rusage usage = {};
    pid_t ended;
    while ((ended = wait4(pid, &status, 0, &usage)) < 0 && errno == EINTR) {
    }
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);

    ASSERT_EQ(ended, pid);
    EXPECT_TRUE(started) << "the program did not come up";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_LT(usage.ru_maxrss, kPeakLimitKiB) << "peak memory in KiB";
}

} // namespace

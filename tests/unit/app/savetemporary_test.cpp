#include "immutablefile.h"
#include "scratchfolder.h"
#include "transfers/savetemporary.h"

#include <algorithm>
#include <csignal>
#include <ctime>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>
#include <vector>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>

namespace {

class TemporaryFile : public ScratchFolder
{
protected:
    void Put(const wxString& path, const std::string& text)
    {
        std::ofstream(path.fn_str(), std::ios::binary) << text;
    }
    std::string Text(const wxString& path)
    {
        std::ifstream in(path.fn_str(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The names in the folder, sorted.
    std::vector<wxString> Names()
    {
        wxArrayString files;
        wxDir::GetAllFiles(m_folder, &files, wxString(), wxDIR_FILES | wxDIR_HIDDEN);
        std::vector<wxString> names;
        for (const wxString& f : files)
            names.push_back(wxFileName(f).GetFullName());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(TemporaryFile, TheCopyTakesTheTargetsPlaceWhole)
{
    const std::string records(100000, 'r');
    Put(File("data.temp"), records);
    Put(File("datos.dat"), "registros de antes");
    ASSERT_EQ(chmod(File("datos.dat").fn_str(), 0640), 0);
    wxString error;
    EXPECT_TRUE(MoveTemporaryFile(File("data.temp"), File("datos.dat"), &error));
    EXPECT_EQ(error, "");
    EXPECT_TRUE(Text(File("datos.dat")) == records) << "the whole copy";
    struct stat st;
    ASSERT_EQ(stat(File("datos.dat").fn_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u) << "the file keeps its permissions";
    EXPECT_EQ(Names(), std::vector<wxString>{"datos.dat"});

    // Through a link, the file it names is replaced and the link stays.
    Put(File("data.temp"), "nuevos");
    ASSERT_EQ(symlink("datos.dat", File("enlace.dat").fn_str()), 0);
    EXPECT_TRUE(MoveTemporaryFile(File("data.temp"), File("enlace.dat"), &error));
    EXPECT_EQ(Text(File("datos.dat")), "nuevos");
    EXPECT_TRUE(wxFileName::Exists(File("enlace.dat"), wxFILE_EXISTS_SYMLINK | wxFILE_EXISTS_NO_FOLLOW));
}

// A copy the disk cuts short (here a file-size limit) leaves the last good file as it was and
// the records in the temporary file, and says so.
TEST_F(TemporaryFile, ACopyThatFailsLeavesTheTargetAsItWas)
{
    const std::string records(100000, 'r');
    Put(File("data.temp"), records);
    Put(File("datos.dat"), "registros buenos de antes");
    rlimit previous;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit small = previous;
    small.rlim_cur = 40000;
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    wxString error;
    const bool moved = MoveTemporaryFile(File("data.temp"), File("datos.dat"), &error);
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, handler);

    EXPECT_FALSE(moved);
    EXPECT_EQ(error, "Error al copiar " + File("data.temp") + " en " + File("datos.dat") + ": " +
                         wxSysErrorMsgStr(EFBIG));
    EXPECT_EQ(Text(File("datos.dat")), "registros buenos de antes");
    EXPECT_TRUE(Text(File("data.temp")) == records) << "the records stay";
    EXPECT_EQ(Names(), (std::vector<wxString>{"data.temp", "datos.dat"})) << "nothing left over";

    const wxString nowhere = wxFileName(File("no_existe"), "datos.dat").GetFullPath();
    EXPECT_FALSE(MoveTemporaryFile(File("data.temp"), nowhere, &error));
    EXPECT_EQ(error, "Error al copiar " + File("data.temp") + " en " + nowhere + ": " +
                         wxSysErrorMsgStr(ENOENT));
    EXPECT_TRUE(Text(File("data.temp")) == records) << "the records stay";
}

// What cannot take a copy's place is said before anything is written, with the system's reason,
// and is never replaced: not a file nobody may write (the superuser included), nor an immutable
// one, nor anything but a plain file. The check leaves nothing behind.
TEST_F(TemporaryFile, WhatCannotBeReplacedIsSaidBeforehandAndLeftAsItIs)
{
    Put(File("datos.dat"), "registros de antes");
    ASSERT_EQ(symlink("datos.dat", File("enlace.dat").fn_str()), 0);
    Put(File("fichero"), "no es una carpeta");
    ASSERT_TRUE(wxFileName::Mkdir(File("carpeta")));
    Put(File("solo_lectura.dat"), "protegidos");
    ASSERT_EQ(chmod(File("solo_lectura.dat").fn_str(), 0444), 0);
    ASSERT_EQ(mkfifo(File("tuberia").fn_str(), 0666), 0);
    Put(File("inmutable.dat"), "fijos");
    const ImmutableFile immutable(File("inmutable.dat"));
    const std::vector<wxString> before = Names();
    const struct
    {
        const char* name;
        wxString reason; // empty: it can be written
    } cases[] = {
        {"datos.dat", ""},
        {"nuevo.dat", ""},
        {"enlace.dat", ""},
        {"no_existe/datos.dat", wxSysErrorMsgStr(ENOENT)},
        {"fichero/datos.dat", wxSysErrorMsgStr(ENOTDIR)},
        {"carpeta", wxSysErrorMsgStr(EISDIR)},
        {"solo_lectura.dat", wxSysErrorMsgStr(EACCES)},
        {"tuberia", "No es un fichero normal"},
        {"inmutable.dat", wxSysErrorMsgStr(EPERM)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.name) == "inmutable.dat" && !immutable.Set())
            continue; // neither the user nor the file system can make it so
        const wxString target = m_folder + "/" + c.name;
        EXPECT_EQ(FileWriteProblem(target),
                  c.reason.empty() ? wxString()
                                   : "No se puede escribir en el fichero " + target + ": " + c.reason);
        EXPECT_EQ(Names(), before) << "the check leaves nothing behind";
        if (c.reason.empty())
            continue;
        Put(File("data.temp"), "nuevos");
        wxString error;
        EXPECT_FALSE(MoveTemporaryFile(File("data.temp"), target, &error));
        EXPECT_EQ(error, "Error al copiar " + File("data.temp") + " en " + target + ": " + c.reason);
        EXPECT_EQ(Text(File("data.temp")), "nuevos");
        ASSERT_TRUE(wxRemoveFile(File("data.temp")));
    }
    EXPECT_EQ(Names(), before);
    EXPECT_EQ(Text(File("solo_lectura.dat")), "protegidos");
    EXPECT_EQ(Text(File("inmutable.dat")), "fijos");
    struct stat st;
    EXPECT_TRUE(stat(File("tuberia").fn_str(), &st) == 0 && S_ISFIFO(st.st_mode));
}

// "data-" and the date and time of the file's last change, in the local zone.
wxString KeptName(time_t when, const char* suffix)
{
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&when));
    return wxString("data-") + stamp + suffix + ".dat";
}

TEST_F(TemporaryFile, RecordsAreSetAsideUnderNamesOfTheirOwn)
{
    const time_t when = 1718097015; // a day in June 2024
    const utimbuf times = {when, when};
    wxString error;
    for (const char* suffix : {"", "-2", "-3"}) {
        const std::string records = std::string("registros") + suffix;
        Put(File("data.temp"), records);
        ASSERT_EQ(utime(File("data.temp").fn_str(), &times), 0);
        const wxString kept = SetAsideTemporaryFile(File("data.temp"), "dat", &error);
        EXPECT_EQ(kept, File(KeptName(when, suffix)));
        EXPECT_EQ(Text(kept), records);
        EXPECT_FALSE(wxFileExists(File("data.temp")));
    }
    EXPECT_EQ(error, "");

    // Nothing to keep: an empty temporary file stays, a missing one is no error.
    Put(File("data.temp"), "");
    EXPECT_EQ(SetAsideTemporaryFile(File("data.temp"), "dat", &error), "");
    EXPECT_TRUE(wxFileExists(File("data.temp")));
    ASSERT_TRUE(wxRemoveFile(File("data.temp")));
    EXPECT_EQ(SetAsideTemporaryFile(File("data.temp"), "dat", &error), "");
    EXPECT_EQ(error, "");
}

} // namespace

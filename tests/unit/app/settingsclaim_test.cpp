// The claim of a settings file by one copy of the program: a kernel lock on its folder.
#include "scratchfolder.h"
#include "settingsclaim.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/filename.h>
#include <wx/log.h>

namespace {

class Claim : public ScratchFolder
{
protected:
    void SetUp() override
    {
        ScratchFolder::SetUp();
        ASSERT_TRUE(wxFileName::Mkdir(File("programa")));
    }

    // The settings file of a copy installed in folder.
    wxString Settings(const wxString& folder) const
    {
        return wxFileName(folder, "tarvela.ini").GetFullPath();
    }

    // What the technician reads when the process pid holds the folder of settings.
    static wxString HeldBy(const wxString& settings, pid_t pid)
    {
        return wxString::Format(L"El programa ya está abierto con la configuración %s.\n"
                                L"Use esa ventana: esta copia se cierra.\n"
                                L"El proceso %d tiene bloqueada la carpeta %s.",
                                settings, static_cast<int>(pid), wxFileName(settings).GetPath());
    }
};

// Any spelling of the folder (a link to it, a detour) names the same settings file; a copy
// installed in another folder never meets it.
TEST_F(Claim, OfTheSameSettingsFileIsHeldElsewhereAndNamesItsHolder)
{
    ASSERT_EQ(symlink(File("programa").fn_str(), File("enlace").fn_str()), 0);
    ASSERT_TRUE(wxFileName::Mkdir(File("otro")));
    const SettingsClaim first(Settings(File("programa")));
    ASSERT_TRUE(first.Held());
    EXPECT_FALSE(first.HeldElsewhere());
    EXPECT_EQ(first.Message(), "");
    const struct
    {
        wxString folder;
        bool held;
    } cases[] = {
        {File("programa"), true},
        {File("enlace"), true},
        {m_folder + "/programa/.", true},
        {m_folder + "/enlace/../programa", true},
        {File("otro"), false},
    };
    for (const auto& c : cases) {
        const SettingsClaim again(Settings(c.folder));
        EXPECT_EQ(again.Held(), !c.held) << c.folder;
        EXPECT_EQ(again.HeldElsewhere(), c.held) << c.folder;
        EXPECT_EQ(again.Message(), c.held ? HeldBy(Settings(c.folder), getpid()) : wxString());
    }
}

// Whatever process holds the folder is named, so that it can be found; once it is killed, the
// next copy claims the folder.
TEST_F(Claim, HeldByAnotherProcessUntilItIsKilled)
{
    const std::string folder(File("programa").fn_str());
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd >= 0 && flock(fd, LOCK_EX) == 0 && write(ready[1], "x", 1) == 1)
            for (;;)
                pause();
        _exit(1);
    }
    close(ready[1]);
    char byte = 0;
    const bool locked = read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    if (locked) {
        const SettingsClaim claim(Settings(File("programa")));
        EXPECT_TRUE(claim.HeldElsewhere());
        EXPECT_EQ(claim.Message(), HeldBy(Settings(File("programa")), holder));
    }
    kill(holder, SIGKILL);
    ASSERT_EQ(waitpid(holder, nullptr, 0), holder);
    ASSERT_TRUE(locked) << "the other process holds the folder";
    EXPECT_TRUE(SettingsClaim(Settings(File("programa"))).Held());
}

// A folder that cannot be locked is no silent pass: the claim is neither this copy's nor
// another's, and the technician is asked, told why.
TEST_F(Claim, ThatCannotBeMadeSaysWhy)
{
    std::ofstream(File("fichero").fn_str()) << "no es una carpeta\n";
    const struct
    {
        wxString folder;
        int error;
    } cases[] = {
        {File("no-existe"), ENOENT},
        {File("fichero"), ENOTDIR},
    };
    for (const auto& c : cases) {
        const SettingsClaim claim(Settings(c.folder));
        EXPECT_FALSE(claim.Held()) << c.folder;
        EXPECT_FALSE(claim.HeldElsewhere()) << c.folder;
        EXPECT_EQ(claim.Message(),
                  wxString::Format(L"No se puede comprobar si el programa ya está abierto con la "
                                   L"configuración %s: no se pudo bloquear la carpeta %s (%s).\n"
                                   L"Si lo está, las dos copias escribirán en los mismos ficheros.\n"
                                   L"¿Abrir esta copia de todas formas?",
                                   Settings(c.folder), c.folder, wxSysErrorMsgStr(c.error)));
    }
}

// A copy installed where nothing may be written still claims its settings file, and still keeps
// a second one out.
TEST_F(Claim, IsMadeInAFolderNothingMayBeWrittenIn)
{
    ASSERT_EQ(chmod(m_folder.fn_str(), 0755), 0);
    ASSERT_EQ(chmod(File("programa").fn_str(), 0555), 0);
    const std::string probe = std::string(File("programa").fn_str()) + "/prueba";
    const pid_t copy = fork();
    ASSERT_GE(copy, 0);
    if (copy == 0) {
        // Root writes anywhere: the claims are made as a user who may not.
        if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(3);
        if (open(probe.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600) >= 0 || errno != EACCES)
            _exit(2);
        const SettingsClaim claim(Settings(File("programa")));
        const SettingsClaim second(Settings(File("programa")));
        _exit(claim.Held() && second.HeldElsewhere() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(copy, &status, 0), copy);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 3)
        GTEST_SKIP() << "no other user to become";
    EXPECT_NE(WEXITSTATUS(status), 2) << "the folder took a file";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace

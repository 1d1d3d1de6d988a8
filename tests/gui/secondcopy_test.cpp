// The real program started as processes on the test's display: one copy per settings file.
#include "guitest.h"
#include "settingsclaim.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <wx/filename.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const char kMainTitle[] = "Tarvela Datalogger v1.6.0";
const char kBoxTitle[] = "Tarvela Datalogger";
// Generous: a program under a sanitizer on a loaded machine starts slowly.
const auto kStartLimit = std::chrono::seconds(25);

// What a file holds and which file it is: unchanged means not even rewritten with the same text.
struct FileState
{
    bool exists = false;
    std::string bytes;
    ino_t inode = 0;
    long long modified = 0;

    bool operator==(const FileState& o) const
    {
        return exists == o.exists && bytes == o.bytes && inode == o.inode && modified == o.modified;
    }
};

FileState StateOf(const fs::path& path)
{
    FileState state;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return state;
    state.exists = true;
    state.inode = st.st_ino;
    state.modified = st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    state.bytes = text.str();
    return state;
}

std::string Property(Display* display, Window window, const char* name)
{
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string value;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False,
                           AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
        data) {
        if (format == 8)
            value.assign(reinterpret_cast<char*>(data), count);
        else if (format == 32 && count > 0)
            value = std::to_string(*reinterpret_cast<unsigned long*>(data));
        XFree(data);
    }
    return value;
}

// The windows of the screen, at any depth (a window manager puts its frames between).
void Collect(Display* display, Window window, std::vector<Window>* all)
{
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return;
    for (unsigned int i = 0; i < count; ++i) {
        all->push_back(children[i]);
        Collect(display, children[i], all);
    }
    if (children)
        XFree(children);
}

// A running copy of the program, started from a folder of its own.
class Copy
{
public:
    // Without a home, the copy starts with no HOME at all.
    Copy(const fs::path& program, const fs::path& folder, const std::optional<fs::path>& home)
    {
        // Everything the child needs is made before the fork: it runs no allocation.
        std::vector<std::string> variables;
        if (home)
            variables.push_back("HOME=" + home->string());
        for (char** v = environ; *v; ++v) {
            if (std::strncmp(*v, "HOME=", 5) != 0)
                variables.push_back(*v);
        }
        std::vector<char*> env;
        for (std::string& v : variables)
            env.push_back(&v[0]);
        env.push_back(nullptr);
        const std::string log = (folder / "salida.txt").string();
        char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};
        m_pid = fork();
        if (m_pid == 0) {
            const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (chdir(folder.c_str()) != 0 || out < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0)
                _exit(126);
            execve(program.c_str(), argv, env.data());
            _exit(127);
        }
    }
    ~Copy()
    {
        if (Running()) {
            kill(m_pid, SIGKILL);
            Wait();
        }
    }

    pid_t Pid() const { return m_pid; }

    bool Running()
    {
        if (m_ended)
            return false;
        int status;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_ended = true;
            m_status = status;
        }
        return !m_ended;
    }

    // Waits for the copy to end; its wait status.
    int Wait(std::chrono::seconds limit = std::chrono::seconds(25))
    {
        const auto end = Clock::now() + limit;
        while (Running() && Clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return m_ended ? m_status : -1;
    }

private:
    pid_t m_pid = -1;
    bool m_ended = false;
    int m_status = 0;
};

class SecondCopy : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_display = XOpenDisplay(nullptr);
        ASSERT_NE(m_display, nullptr);
        m_root = fs::path(m_folder.ToStdString());
        // Whatever the program may put into its home folder goes into a private one.
        m_home = m_root / "home";
        fs::create_directories(*m_home);
    }
    void TearDown() override
    {
        m_copies.clear();
        if (m_display)
            XCloseDisplay(m_display);
        GuiTest::TearDown();
    }

    // A copy of the program installed in a folder of its own; its path.
    fs::path Install(const std::string& folder)
    {
        const fs::path program = m_root / folder / "tarvela";
        fs::create_directories(program.parent_path());
        fs::copy_file(TARVELA_PROGRAM, program);
        return program;
    }

    Copy& Start(const fs::path& program, const std::string& folder)
    {
        fs::create_directories(m_root / folder);
        m_copies.emplace_back(new Copy(program, m_root / folder, m_home));
        return *m_copies.back();
    }

    // The shown window of the copy with that title, or 0.
    Window Shown(Copy& copy, const char* title)
    {
        std::vector<Window> all;
        Collect(m_display, DefaultRootWindow(m_display), &all);
        for (Window w : all) {
            XWindowAttributes attributes;
            if (Property(m_display, w, "_NET_WM_PID") == std::to_string(copy.Pid()) &&
                Property(m_display, w, "_NET_WM_NAME") == title &&
                XGetWindowAttributes(m_display, w, &attributes) &&
                attributes.map_state == IsViewable)
                return w;
        }
        return 0;
    }

    // Waits until the copy shows a window with that title (or ends).
    Window WaitShown(Copy& copy, const char* title)
    {
        const auto end = Clock::now() + kStartLimit;
        for (;;) {
            if (Window w = Shown(copy, title))
                return w;
            if (!copy.Running() || Clock::now() >= end)
                return 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    // The close box of a window, as a window manager sends it.
    void CloseWindow(Window window)
    {
        XEvent close = {};
        close.xclient.type = ClientMessage;
        close.xclient.window = window;
        close.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
        close.xclient.format = 32;
        close.xclient.data.l[0] = XInternAtom(m_display, "WM_DELETE_WINDOW", False);
        close.xclient.data.l[1] = CurrentTime;
        XSendEvent(m_display, window, False, NoEventMask, &close);
        XFlush(m_display);
    }

    // Ends a copy that runs as the technician's close box does; true when it ended cleanly.
    bool Quit(Copy& copy)
    {
        kill(copy.Pid(), SIGTERM);
        const int status = copy.Wait();
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    Display* m_display = nullptr;
    fs::path m_root;
    std::optional<fs::path> m_home;
    std::vector<std::unique_ptr<Copy>> m_copies;
};

// The home folders the copies may be started with: none holds the program back, and none lets
// two copies share a settings file.
enum class Home
{
    OwnFolder,
    MissingFolder,
    ReadOnlyFolder, // refuses writes where the tests do not run as root
    AFile,
    Unset,
};

class SecondCopyWithHome : public SecondCopy, public ::testing::WithParamInterface<Home>
{
protected:
    void SetUp() override
    {
        SecondCopy::SetUp();
        switch (GetParam()) {
        case Home::OwnFolder:
            break;
        case Home::MissingFolder:
            m_home = m_root / "no-existe";
            break;
        case Home::ReadOnlyFolder:
            m_home = m_root / "solo-lectura";
            fs::create_directory(*m_home);
            fs::permissions(*m_home, fs::perms::owner_read | fs::perms::owner_exec);
            break;
        case Home::AFile:
            m_home = m_root / "fichero";
            std::ofstream(*m_home) << "no es una carpeta\n";
            break;
        case Home::Unset:
            m_home.reset();
            break;
        }
    }
};

// A second start with the same settings file, by the same path or another spelling of its
// folder, says so and ends once the box is dismissed, leaving the first copy's files as they were.
TEST_P(SecondCopyWithHome, OfTheSameSettingsFileSaysSoAndLeavesItsFilesAlone)
{
    const fs::path program = Install("programa");
    const fs::path ini = m_root / "programa" / "tarvela.ini";
    std::ofstream(ini) << "[MainFrame]\nequipo=0\nbasura sin igual\n";
    fs::create_directory_symlink(m_root / "programa", m_root / "enlace");
    Copy& first = Start(program, "campo");
    ASSERT_NE(WaitShown(first, kMainTitle), 0u) << "the first copy runs";
    const FileState terminal = StateOf(m_root / "campo" / "terminal.txt");
    const FileState settings = StateOf(ini);
    ASSERT_TRUE(terminal.exists);

    for (const fs::path& again : {program, m_root / "enlace" / "tarvela"}) {
        SCOPED_TRACE(again.string());
        Copy& second = Start(again, "campo");
        const Window box = WaitShown(second, kBoxTitle);
        ASSERT_NE(box, 0u) << "the second copy says it is not alone";
        EXPECT_EQ(Shown(second, kMainTitle), 0u);
        EXPECT_TRUE(StateOf(m_root / "campo" / "terminal.txt") == terminal);
        EXPECT_TRUE(StateOf(ini) == settings);
        EXPECT_TRUE(second.Running()) << "it waits for the box";

        CloseWindow(box);
        const int status = second.Wait();
        EXPECT_TRUE(WIFEXITED(status)) << status;
        EXPECT_TRUE(StateOf(m_root / "campo" / "terminal.txt") == terminal);
        EXPECT_TRUE(StateOf(ini) == settings);
        for (const char* log : {"in.log", "out.log", "inout.log"})
            EXPECT_FALSE(fs::exists(m_root / "campo" / log)) << log;
    }
    EXPECT_TRUE(first.Running());
    EXPECT_NE(Shown(first, kMainTitle), 0u);
    EXPECT_TRUE(Quit(first));
    // The first copy saves its window's place, and keeps the line it could not read.
    const std::string saved = StateOf(ini).bytes;
    EXPECT_NE(saved.find("posx="), std::string::npos) << saved;
    EXPECT_NE(saved.find("basura sin igual\n"), std::string::npos) << saved;
}

void PrintTo(Home home, std::ostream* out)
{
    const char* names[] = {"OwnFolder", "MissingFolder", "ReadOnlyFolder", "AFile", "Unset"};
    *out << names[static_cast<int>(home)];
}

std::string HomeName(const ::testing::TestParamInfo<Home>& home)
{
    return ::testing::PrintToString(home.param);
}

INSTANTIATE_TEST_SUITE_P(AnyHome, SecondCopyWithHome,
                         ::testing::Values(Home::OwnFolder, Home::MissingFolder,
                                           Home::ReadOnlyFolder, Home::AFile, Home::Unset),
                         HomeName);

// The check is per settings file: copies of the program in two folders run side by side.
TEST_F(SecondCopy, CopiesInDifferentFoldersRunSideBySide)
{
    Copy& one = Start(Install("uno"), "campo-uno");
    Copy& two = Start(Install("dos"), "campo-dos");
    EXPECT_NE(WaitShown(one, kMainTitle), 0u);
    EXPECT_NE(WaitShown(two, kMainTitle), 0u);
    EXPECT_EQ(Shown(one, kBoxTitle), 0u);
    EXPECT_EQ(Shown(two, kBoxTitle), 0u);
    EXPECT_TRUE(Quit(one));
    EXPECT_TRUE(Quit(two));
}

// A copy that was killed holds nothing: the next one starts.
TEST_F(SecondCopy, ACopyThatDiedLeavesNoClaim)
{
    const fs::path program = Install("programa");
    Copy& killed = Start(program, "campo");
    ASSERT_NE(WaitShown(killed, kMainTitle), 0u);
    kill(killed.Pid(), SIGKILL);
    killed.Wait();
    Copy& next = Start(program, "campo");
    EXPECT_NE(WaitShown(next, kMainTitle), 0u);
    EXPECT_EQ(Shown(next, kBoxTitle), 0u);
    EXPECT_TRUE(Quit(next));
}

// What a copy shows, in its own process before it touches any file, when the settings file is
// not its own, and what follows from the answer: a copy that could not claim it goes on only
// when the technician says so.
using ClaimBox = GuiTest;

TEST_F(ClaimBox, ASettingsFileThatIsNotClaimedIsSaidAndAskedAbout)
{
    const wxString settings = wxFileName(m_folder, "tarvela.ini").GetFullPath();
    const wxString unlockable = wxFileName(m_folder + "/no-existe", "tarvela.ini").GetFullPath();
    SettingsClaim mine(settings);
    ASSERT_TRUE(mine.Held());
    EXPECT_TRUE(MayUseSettings(mine)) << "and no box: none is answered";
    struct Case
    {
        wxString settings;
        int answer;
        bool mayUse;
    } cases[] = {
        {settings, wxID_OK, false},
        {unlockable, wxID_NO, false},
        {unlockable, wxID_YES, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        const SettingsClaim claim(c.settings);
        AnswerNextMessageDialog(c.answer);
        EXPECT_EQ(MayUseSettings(claim), c.mayUse);
        EXPECT_EQ(LastMessage(), claim.Message());
    }
}

} // namespace

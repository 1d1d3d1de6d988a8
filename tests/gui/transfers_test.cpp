// The bulk transfers of the main window (records, memory dump, program) against simulated
// stations of both families over loopback TCP.
#include "decoders/orvanebinparser.h"
#include "decoders/orvanememdumpparser.h"
#include "decoders/selviobinparser.h"
#include "dtlgmanager/dtlgmanager.h"
#include "filesizelimit.h"
#include "ids.h"
#include "immutablefile.h"
#include "newestlines.h"
#include "orvanestation.h"
#include "selviostation.h"
#include "stationlink.h"
#include "streambuilders.h"
#include "stringstreams.h"
#include "transfers/dlgrecuperardatos.h"
#include "transfertest.h"

#include <functional>
#include <vector>
#include <wx/app.h>
#include <wx/eventfilter.h>
#include <wx/log.h>
#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

std::string DumpText(StationLink& link)
{
    return link.Server().With([](SimStation& s) {
        std::string pages;
        for (const std::string& page : FlashPages(OrvaneOf(s)))
            pages += page;
        StringOutStream text;
        Decode(OrvaneMemDumpToAsciiFilter(&text),
                "\r\n" + streams::LittleEndian(static_cast<uint32_t>(pages.size())) + pages);
        return text.text;
    });
}

long Count(const std::string& text, const std::string& what)
{
    long n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The text of the label that follows the one reading caption.
wxString LabelAfter(wxWindow* dialog, const wxString& caption)
{
    bool next = false;
    for (wxWindow* child : dialog->GetChildren()) {
        wxStaticText* label = dynamic_cast<wxStaticText*>(child);
        if (!label)
            continue;
        if (next)
            return label->GetLabel();
        next = label->GetLabel() == caption;
    }
    return wxString();
}

void Click(wxWindow* dialog, int id)
{
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(dialog->FindWindow(id));
    dialog->GetEventHandler()->ProcessEvent(click);
}

wxString Stored(const char* group)
{
    return ConfigGroup(group)->Read("path", wxString());
}

// The last file dialog asked as the technician expects: its title, the folder it starts in, the
// name it offers, its filter, and whether it opens or saves (asking before it replaces a file).
void ExpectFileDialog(const wxString& title, const wxString& folder, const wxString& name,
                      const wxString& wildcard, long style)
{
    const FileDialogSeen seen = LastFileDialog();
    EXPECT_EQ(seen.title, title);
    EXPECT_EQ(seen.directory, folder);
    EXPECT_EQ(seen.filename, name);
    EXPECT_EQ(seen.wildcard, wildcard);
    EXPECT_EQ(seen.style & (wxFD_OPEN | wxFD_SAVE | wxFD_OVERWRITE_PROMPT | wxFD_FILE_MUST_EXIST),
              style);
}

const char kDataFilter[] = "Archivo DAT (*.dat)|*.dat|Archivo de texto(*.txt)|*.txt";
const char kProgramFilter[] = "Archivo BIN (*.bin)|*.bin";
const long kSave = wxFD_SAVE | wxFD_OVERWRITE_PROMPT;
const wxString kKeptNote = "Registros no guardados: se conservan en ";

class Transfers : public TransferTest
{
protected:
    void Connect(StationLink& link) { ASSERT_TRUE(link.Connect(*m_frame)) << Messages(); }

    // The colour of the line of the message log that reads text.
    wxColour LineColour(const wxString& text) { return ::LineColour(m_frame->m_textMensajes, text); }

    // The file the message log says the unsaved records are kept in; empty when it says none.
    wxString KeptFile()
    {
        const wxString log = Messages();
        const size_t at = log.rfind(kKeptNote);
        return at == wxString::npos ? wxString() : log.Mid(at + kKeptNote.size()).BeforeFirst('\n');
    }

    // Runs a data command; inside its dialog, waits for the answer to the transfer, checks the
    // counts shown, then leaves with "&Salir".
    void RetrieveAndLeave(int command, long records)
    {
        AnswerWatch watch;
        wxTheApp->CallAfter([&] {
            DlgRecuperarDatos* dialog = ModalDialog<DlgRecuperarDatos>();
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(WaitFor([&] { return watch.answers > 0; }, 20000));
            EXPECT_TRUE(dialog->IsModal()) << "the dialog stays open after the transfer";
            EXPECT_EQ(LabelAfter(dialog, "Registros recibidos:"), wxString::Format("%ld", records));
            EXPECT_EQ(LabelAfter(dialog, "Errores:"), "0");
            Click(dialog, ID_CANCELAR);
        });
        ASSERT_TRUE(StationLink::MenuCommand(*m_frame, command));
    }

    // Inside the transfer dialog open now, while the station sends at the slow pace the test set:
    // once the label after caption shows that bytes came, runs act, and the station sends the
    // rest at full speed. Returns the dialog; NULL, with a failure, when none opened.
    wxDialog* MidTransfer(StationLink& link, const wxString& caption, const wxString& nothing,
                          const std::function<void()>& act)
    {
        wxDialog* dialog = ModalDialog();
        if (!dialog) {
            ADD_FAILURE() << "no transfer dialog";
            return nullptr;
        }
        EXPECT_TRUE(WaitFor([&] { return LabelAfter(dialog, caption) != nothing; }));
        act();
        link.Server().With([](SimStation& s) {
            s.SetBaud(0);
            return 0;
        });
        return dialog;
    }
};

struct RetrievalCase
{
    int family;
    int command;
    bool defaultFile;
    const char* name;
};

class EveryRetrieval : public Transfers, public ::testing::WithParamInterface<RetrievalCase>
{
};

TEST_P(EveryRetrieval, TheFileHoldsTheStationsRecordsAsDecoded)
{
    const RetrievalCase c = GetParam();
    StationLink link(c.family);
    Connect(link);
    const bool all = c.command == ID_RECUPERAR_TODO;
    const std::string expected = RecordsText(link, all);
    ASSERT_GT(Count(expected, "\n"), 50);

    wxString saved;
    if (c.defaultFile) {
        saved = File("defecto.dat");
        WriteFile(saved, "datos de la recuperacion anterior, mas largos que nada");
        SetDefaultFile("def_retrieve", "retrieve_file", saved);
    } else {
        ASSERT_TRUE(wxFileName::Mkdir(File("datos")));
        saved = wxFileName(File("datos"), "estacion.txt").GetFullPath();
        AnswerNextFileDialog(wxID_OK, saved);
        ConfigGroup("retrieve_data")->Write("path", m_folder);
    }
    RetrieveAndLeave(c.command, RecordCount(link, all));
    if (!c.defaultFile)
        ExpectFileDialog("Guardar fichero de datos", m_folder, "file.dat", kDataFilter, kSave);

    EXPECT_EQ(ReadFile(saved), expected);
    EXPECT_FALSE(wxFileExists(File("data.temp")));
    EXPECT_EQ(Stored("retrieve_data"), c.defaultFile ? wxString() : File("datos"));
    const wxString log = "Recuperando datos\n" +
                         (c.defaultFile ? "En fichero " + saved + "\n" : wxString()) +
                         L"Recepción terminada correctamente\n";
    EXPECT_TRUE(Messages().EndsWith(log)) << Messages();
    EXPECT_EQ(LineColour(L"Recepción terminada correctamente"), wxColour(0, 0, 255));
    EXPECT_EQ(link.Heard().Commands().back(), all ? "RETRIEVE ALL" : "RETRIEVE");
}

INSTANTIATE_TEST_SUITE_P(
    Families, EveryRetrieval,
    ::testing::Values(RetrievalCase{EQUIPO_SELVIO, ID_RECUPERAR_NUEVO, false, "selvio_new"},
                      RetrievalCase{EQUIPO_SELVIO, ID_RECUPERAR_TODO, true, "selvio_all"},
                      RetrievalCase{EQUIPO_ORVANE, ID_RECUPERAR_NUEVO, true, "orvane_new"},
                      RetrievalCase{EQUIPO_ORVANE, ID_RECUPERAR_TODO, false, "orvane_all"}),
    [](const ::testing::TestParamInfo<RetrievalCase>& info) { return info.param.name; });

TEST_F(Transfers, SavingOntoTheTemporaryFileKeepsIt)
{
    StationLink link(EQUIPO_SELVIO);
    Connect(link);
    const std::string expected = RecordsText(link, true);
    AnswerNextFileDialog(wxID_OK, File("data.temp"));
    RetrieveAndLeave(ID_RECUPERAR_TODO, RecordCount(link, true));
    EXPECT_EQ(ReadFile(File("data.temp")), expected);
    EXPECT_EQ(KeptFile(), "");
}

// The name unsaved records are kept under: the temporary file's, and the date and time of its
// last change.
bool IsKeptName(const wxString& path, const wxString& folder)
{
    const wxFileName file(path);
    const wxString name = file.GetName();
    return file.GetPath() == folder && file.GetExt() == "dat" && name.StartsWith("data-") &&
           name.length() >= 20 && name.Mid(5, 8).IsNumber() && name[13] == '-' &&
           name.Mid(14, 6).IsNumber() && (name.length() == 20 || name[20] == '-');
}

// A cancelled save says, in red, where the records are kept; no later retrieval empties them.
TEST_F(Transfers, CancelledSavesKeepTheRecordsUnderNamesOfTheirOwn)
{
    StationLink link(EQUIPO_ORVANE);
    Connect(link);
    const std::string expected = RecordsText(link, true);
    AnswerNextFileDialog(wxID_CANCEL);
    RetrieveAndLeave(ID_RECUPERAR_TODO, RecordCount(link, true));
    const wxString first = KeptFile();
    EXPECT_TRUE(IsKeptName(first, m_folder)) << first;
    EXPECT_TRUE(Messages().EndsWith(L"Recepción terminada correctamente\n" + kKeptNote + first +
                                    "\n"))
        << Messages();
    EXPECT_EQ(LineColour(kKeptNote + first), wxColour(255, 0, 0));
    EXPECT_EQ(ReadFile(first), expected);
    EXPECT_FALSE(wxFileExists(File("data.temp")));
    EXPECT_EQ(Stored("retrieve_data"), wxString());

    AnswerNextFileDialog(wxID_CANCEL);
    RetrieveAndLeave(ID_RECUPERAR_TODO, RecordCount(link, true));
    const wxString second = KeptFile();
    EXPECT_TRUE(IsKeptName(second, m_folder)) << second;
    EXPECT_NE(second, first);
    EXPECT_EQ(ReadFile(second), expected);
    EXPECT_EQ(ReadFile(first), expected) << "the second retrieval left the first one's records";

    // A save after them leaves them too.
    AnswerNextFileDialog(wxID_OK, File("datos.dat"));
    RetrieveAndLeave(ID_RECUPERAR_TODO, RecordCount(link, true));
    EXPECT_EQ(ReadFile(File("datos.dat")), expected);
    EXPECT_TRUE(Messages().EndsWith(L"Recepción terminada correctamente\n")) << Messages();
    EXPECT_EQ(ReadFile(first), expected);
    EXPECT_EQ(ReadFile(second), expected);
}

// Records a run left in the temporary file without saving them (the program was stopped
// meanwhile) are kept before the next retrieval writes there.
TEST_F(Transfers, RecordsLeftInTheTemporaryFileAreKeptBeforeItIsUsed)
{
    StationLink link(EQUIPO_SELVIO);
    Connect(link);
    const std::string expected = RecordsText(link, false);
    WriteFile(File("data.temp"), "SELVIO\r\n\n01/01/2024 00:00:00 1.5");
    AnswerNextFileDialog(wxID_OK, File("datos.dat"));
    RetrieveAndLeave(ID_RECUPERAR_NUEVO, RecordCount(link, false));
    const wxString kept = KeptFile();
    EXPECT_TRUE(IsKeptName(kept, m_folder)) << kept;
    EXPECT_EQ(ReadFile(kept), "SELVIO\r\n\n01/01/2024 00:00:00 1.5");
    EXPECT_TRUE(Messages().EndsWith("Recuperando datos\n" + kKeptNote + kept +
                                    L"\nRecepción terminada correctamente\n"))
        << Messages();
    EXPECT_EQ(ReadFile(File("datos.dat")), expected);
}

// Keeps what is logged for the user while it lives.
class LogCapture : public wxLog
{
public:
    LogCapture() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~LogCapture() override { wxLog::SetActiveTarget(m_previous); }
    wxString text;

protected:
    void DoLogTextAtLevel(wxLogLevel, const wxString& message) override { text += message + "\n"; }

private:
    wxLog* m_previous;
};

// A copy that fails (into a folder that is not there) is said in the message log, with no box,
// and the records are kept.
TEST_F(Transfers, AFailedCopyIsLoggedAndTheRecordsKept)
{
    StationLink link(EQUIPO_SELVIO);
    Connect(link);
    const std::string expected = RecordsText(link, true);
    const wxString target = wxFileName(File("no_existe"), "datos.dat").GetFullPath();
    AnswerNextFileDialog(wxID_OK, target);
    LogCapture log;
    RetrieveAndLeave(ID_RECUPERAR_TODO, RecordCount(link, true));
    const wxString failure = "Error al copiar data.temp en " + target + ": " + wxSysErrorMsgStr(ENOENT);
    const wxString kept = KeptFile();
    EXPECT_TRUE(Messages().EndsWith(failure + "\n" + kKeptNote + kept + "\n")) << Messages();
    EXPECT_EQ(LineColour(failure), wxColour(255, 0, 0));
    EXPECT_EQ(log.text, "");
    EXPECT_EQ(ReadFile(kept), expected);
}

// "&Salir" while the station still sends: the station hears ESC, what came stays in the
// temporary file, no save dialog opens, and the log tells of an abort.
TEST_F(Transfers, LeavingDuringTheTransferAbortsIt)
{
    for (int family : {EQUIPO_SELVIO, EQUIPO_ORVANE}) {
        SCOPED_TRACE(family == EQUIPO_SELVIO ? "Selvio" : "Orvane");
        StationLink link(family);
        Connect(link);
        const std::string expected = RecordsText(link, true);
        link.Server().With([](SimStation& s) {
            s.SetBaud(9600);
            return 0;
        });
        // Into a fixed file, which keeps what it held.
        const bool fixed = family == EQUIPO_ORVANE;
        if (fixed) {
            WriteFile(File("datos.dat"), "registros de antes");
            SetDefaultFile("def_retrieve", "retrieve_file", File("datos.dat"));
        }
        AnswerWatch watch;
        wxTheApp->CallAfter([&] {
            DlgRecuperarDatos* dialog = ModalDialog<DlgRecuperarDatos>();
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(WaitFor([&] { return LabelAfter(dialog, "Registros recibidos:") != "0"; }));
            Click(dialog, ID_CANCELAR);
            EXPECT_TRUE(dialog->IsModal()) << "the dialog waits for the station to stop";
        });
        ASSERT_TRUE(StationLink::MenuCommand(*m_frame, ID_RECUPERAR_TODO));

        EXPECT_EQ(watch.answers, 1);
        EXPECT_NE(link.Heard().bytes.find('\x1B'), std::string::npos) << "the station heard ESC";
        const std::string partial = ReadFile(KeptFile());
        EXPECT_GT(partial.size(), 0u);
        EXPECT_LT(partial.size(), expected.size());
        EXPECT_EQ(expected.compare(0, partial.size(), partial), 0)
            << "the records that came are the station's";
        EXPECT_TRUE(Messages().EndsWith(L"Recepción abortada\n" + kKeptNote + KeptFile() + "\n"))
            << Messages();
        EXPECT_EQ(LineColour(L"Recepción abortada"), wxColour(255, 0, 0));
        if (fixed) {
            EXPECT_EQ(ReadFile(File("datos.dat")), "registros de antes");
        }
        EXPECT_TRUE(link.Disconnect(*m_frame));
    }
}

// "&Salir" while the retrieval still waits behind another request: it never streams the records.
TEST_F(Transfers, LeavingBeforeTheTransferStartsStillStopsIt)
{
    StationLink link(EQUIPO_SELVIO);
    Connect(link);
    const std::string expected = RecordsText(link, true);
    link.Server().With([](SimStation& s) {
        s.SetBaud(9600);
        s.Faults().latency = SimMs(300);
        return 0;
    });
    ASSERT_TRUE(m_frame->m_manager->GetDateTime(m_frame));
    wxTheApp->CallAfter([&] {
        DlgRecuperarDatos* dialog = ModalDialog<DlgRecuperarDatos>();
        ASSERT_NE(dialog, nullptr);
        Click(dialog, ID_CANCELAR);
    });
    ASSERT_TRUE(StationLink::MenuCommand(*m_frame, ID_RECUPERAR_TODO));

    const wxString kept = KeptFile();
    EXPECT_LT(ReadFile(kept.empty() ? File("data.temp") : kept).size(), expected.size() / 2);
    const wxString note = kept.empty() ? wxString() : kKeptNote + kept + "\n";
    EXPECT_TRUE(Messages().EndsWith(L"Recepción abortada\n" + note)) << Messages();
}

// A retrieval the link cuts, before its first record or after a few thousand bytes, leaves the
// fixed file as it was, byte for byte; what came is set aside, and the log says where in red.
TEST_F(Transfers, ACutRetrievalLeavesTheFixedFileWhole)
{
    std::string before = "registros buenos de antes\n";
    while (before.size() < 10000)
        before += before;
    WriteFile(File("datos.dat"), before);
    SetDefaultFile("def_retrieve", "retrieve_file", File("datos.dat"));
    for (int cut : {0, 3000}) {
        SCOPED_TRACE(cut);
        StationLink link(EQUIPO_ORVANE);
        Connect(link);
        const std::string expected = RecordsText(link, true);
        link.Server().With([&](SimStation& s) {
            s.Faults().dropAfter = s.Sent() + cut;
            return 0;
        });
        m_frame->m_textMensajes->Clear();
        ASSERT_TRUE(StationLink::MenuCommand(*m_frame, ID_RECUPERAR_TODO));

        EXPECT_TRUE(ReadFile(File("datos.dat")) == before) << "the fixed file is as it was";
        const wxString kept = KeptFile();
        const wxString note = cut == 0 ? wxString() : kKeptNote + kept;
        EXPECT_TRUE(Messages().EndsWith(L"Recepción abortada\n" + (cut == 0 ? "" : note + "\n")))
            << Messages();
        EXPECT_EQ(LineColour(L"Recepción abortada"), wxColour(255, 0, 0));
        if (cut > 0) {
            EXPECT_EQ(LineColour(note), wxColour(255, 0, 0));
            const std::string partial = ReadFile(kept);
            EXPECT_GT(partial.size(), 1000u);
            EXPECT_LT(partial.size(), expected.size());
            EXPECT_EQ(expected.compare(0, partial.size(), partial), 0);
        }
        ASSERT_TRUE(StationLink::LinkReleased(*m_frame));
    }
}

// A write the disk refuses (full, or past a file-size limit) ends the transfer as a failure that
// names the file; the station is told to stop, and the fixed file keeps what it held.
TEST_F(Transfers, AWriteTheDiskRefusesEndsTheTransferWithAnErrorNamingTheFile)
{
    struct Case
    {
        const char* name;
        int error;
    } cases[] = {{"a full disk", ENOSPC}, {"a file-size limit", EFBIG}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StationLink link(EQUIPO_SELVIO);
        Connect(link);
        const std::string records = RecordsText(link, true);
        ASSERT_GT(records.size(), 4096u);
        link.Server().With([](SimStation& s) {
            s.SetBaud(19200);
            return 0;
        });
        ::unlink(File("data.temp").fn_str());
        if (c.error == ENOSPC) {
            ASSERT_EQ(symlink("/dev/full", File("data.temp").fn_str()), 0);
        }
        WriteFile(File("datos.dat"), "registros de antes");
        SetDefaultFile("def_retrieve", "retrieve_file", File("datos.dat"));
        m_frame->m_textMensajes->Clear();
        {
            FileSizeLimit limit(c.error == EFBIG ? 512 : RLIM_INFINITY);
            ASSERT_TRUE(StationLink::MenuCommand(*m_frame, ID_RECUPERAR_TODO));
        }
        const wxString failure = "Error al escribir en el fichero data.temp: " + wxSysErrorMsgStr(c.error);
        EXPECT_TRUE(Messages().Contains(L"ERROR en recepción\n" + failure + "\n")) << Messages();
        EXPECT_EQ(::LineColour(m_frame->m_textMensajes, failure), wxColour(255, 0, 0));
        EXPECT_EQ(Messages().Find("terminada"), wxNOT_FOUND);
        EXPECT_NE(link.Heard().bytes.find('\x1B'), std::string::npos) << "the station heard ESC";
        EXPECT_EQ(ReadFile(File("datos.dat")), "registros de antes");
        // What reached the file up to the limit is set aside, as after any failed transfer.
        if (c.error == EFBIG) {
            EXPECT_EQ(ReadFile(KeptFile()), records.substr(0, 512));
        }
        ASSERT_TRUE(link.Disconnect(*m_frame));
    }
}

// The temporary file removed while the records come: it still takes them, but they go nowhere,
// so the transfer is a failure that names the file, and the fixed file keeps what it held.
TEST_F(Transfers, AFileRemovedDuringTheTransferIsAFailure)
{
    StationLink link(EQUIPO_SELVIO);
    Connect(link);
    link.Server().With([](SimStation& s) {
        s.SetBaud(9600);
        return 0;
    });
    WriteFile(File("datos.dat"), "registros de antes");
    SetDefaultFile("def_retrieve", "retrieve_file", File("datos.dat"));
    AnswerWatch watch;
    wxTheApp->CallAfter([&] {
        wxDialog* dialog = MidTransfer(link, "Registros recibidos:", "0",
                                       [&] { EXPECT_TRUE(wxRemoveFile(File("data.temp"))); });
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(WaitFor([&] { return watch.answers > 0; }, 20000));
        if (dialog->IsModal())
            Click(dialog, ID_CANCELAR);
    });
    ASSERT_TRUE(StationLink::MenuCommand(*m_frame, ID_RECUPERAR_TODO));

    EXPECT_TRUE(Messages().EndsWith(L"ERROR en recepción\nError al escribir en el fichero data.temp: " +
                                    wxSysErrorMsgStr(ENOENT) + "\n"))
        << Messages();
    EXPECT_EQ(Messages().Find("terminada"), wxNOT_FOUND);
    EXPECT_EQ(ReadFile(File("datos.dat")), "registros de antes");
}

// The fixed file's folder gone by the end of a whole transfer: the file cannot be replaced,
// which the log says in red, and the records are set aside.
TEST_F(Transfers, RecordsThatCannotReplaceTheFixedFileAreSetAside)
{
    StationLink link(EQUIPO_SELVIO);
    Connect(link);
    const std::string expected = RecordsText(link, true);
    link.Server().With([](SimStation& s) {
        s.SetBaud(9600);
        return 0;
    });
    ASSERT_TRUE(wxFileName::Mkdir(File("datos")));
    const wxString path = wxFileName(File("datos"), "datos.dat").GetFullPath();
    SetDefaultFile("def_retrieve", "retrieve_file", path);
    AnswerWatch watch;
    wxTheApp->CallAfter([&] {
        wxDialog* dialog = MidTransfer(link, "Registros recibidos:", "0", [&] {
            EXPECT_TRUE(wxFileName::Rmdir(File("datos"), wxPATH_RMDIR_RECURSIVE));
        });
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(WaitFor([&] { return watch.answers > 0; }, 20000));
        Click(dialog, ID_CANCELAR);
    });
    ASSERT_TRUE(StationLink::MenuCommand(*m_frame, ID_RECUPERAR_TODO));

    const wxString failure = "Error al copiar data.temp en " + path + ": " + wxSysErrorMsgStr(ENOENT);
    const wxString kept = KeptFile();
    EXPECT_TRUE(Messages().EndsWith(L"Recepción terminada correctamente\n" + failure + "\n" +
                                    kKeptNote + kept + "\n"))
        << Messages();
    EXPECT_EQ(LineColour(failure), wxColour(255, 0, 0));
    EXPECT_TRUE(ReadFile(kept) == expected);
}

TEST_F(Transfers, DamagedRecordsAreCountedAndLogged)
{
    StationLink link(EQUIPO_ORVANE);
    Connect(link);
    // A byte in the middle of the records goes out inverted.
    link.Server().With([](SimStation& s) {
        s.Faults().damageAt = 2000;
        return 0;
    });
    SetDefaultFile("def_retrieve", "retrieve_file", File("datos.dat"));
    AnswerWatch watch;
    long shown = -1;
    wxTheApp->CallAfter([&] {
        DlgRecuperarDatos* dialog = ModalDialog<DlgRecuperarDatos>();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(WaitFor([&] { return watch.answers > 0; }, 20000));
        LabelAfter(dialog, "Errores:").ToLong(&shown);
        Click(dialog, ID_CANCELAR);
    });
    ASSERT_TRUE(StationLink::MenuCommand(*m_frame, ID_RECUPERAR_TODO));

    const long marked = Count(ReadFile(File("datos.dat")), "\nError");
    EXPECT_GE(marked, 1);
    EXPECT_EQ(shown, marked);
    const wxString line = wxString::Format(L"Recepción terminada con errores (%ld)", marked);
    EXPECT_TRUE(Messages().EndsWith(line + "\n")) << Messages();
    EXPECT_EQ(LineColour(line), wxColour(255, 0, 0));
}

// The last `lines` lines of a text (an unfinished last line counts as one).
std::string LastLines(const std::string& text, int lines)
{
    size_t start = text.size();
    if (start > 0 && text[start - 1] == '\n')
        --start;
    for (int i = 0; i < lines && start > 0; ++i) {
        const size_t lineFeed = text.rfind('\n', start - 1);
        start = lineFeed == std::string::npos ? 0 : lineFeed;
    }
    return start == 0 ? text : text.substr(start + 1);
}

// More records than the view keeps, at full speed: the file gets every record and is complete
// and closed once the answer is in; the view ends with the newest lines, whole, as many as it
// keeps; "&Salir" right then ends the dialog at once.
TEST_F(Transfers, ARetrievalLargerThanTheViewShowsItsNewestLines)
{
    StationLink link(EQUIPO_SELVIO);
    Connect(link);
    link.Server().With([](SimStation& s) {
        AddGeneratedRecords(&SelvioOf(s), 3 * kViewLines, 600, {2024, 3, 5, 0, 0, 0});
        return 0;
    });
    const std::string expected = RecordsText(link, true);
    SetDefaultFile("def_retrieve", "retrieve_file", File("datos.dat"));
    AnswerWatch watch;
    wxTheApp->CallAfter([&] {
        DlgRecuperarDatos* dialog = ModalDialog<DlgRecuperarDatos>();
        ASSERT_NE(dialog, nullptr);
        wxTextCtrl* view = dynamic_cast<wxTextCtrl*>(dialog->FindWindow("text"));
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(WaitFor([&] { return watch.answers > 0; }, 20000));
        EXPECT_EQ(ReadFile(File("datos.dat")), expected);
        const std::string newest = LastLines(expected, kViewLines);
        const std::string lastLine = LastLines(expected, 1);
        EXPECT_TRUE(WaitFor([&] { return view->GetValue().EndsWith(lastLine); }));
        RunEvents(250);
        EXPECT_EQ(view->GetValue(), newest);
        Click(dialog, ID_CANCELAR);
        EXPECT_FALSE(dialog->IsModal()) << "\"&Salir\" ends the dialog at once";
    });
    ASSERT_TRUE(StationLink::MenuCommand(*m_frame, ID_RECUPERAR_TODO));
    EXPECT_TRUE(Messages().EndsWith(L"Recepción terminada correctamente\n")) << Messages();
}

TEST_F(Transfers, TheMemoryDumpOfAnOrvaneStation)
{
    StationLink link(EQUIPO_ORVANE);
    Connect(link);
    const std::string expected = DumpText(link);
    ASSERT_GT(Count(expected, "\n"), 50);
    AnswerNextFileDialog(wxID_OK, File("volcado.dat"));
    // A dump has no header line: its first line gives its size.
    RetrieveAndLeave(ID_VOLCAR_MEMORIA, Count(expected, "\n"));
    ExpectFileDialog("Guardar fichero de datos", wxString(), "file.dat", kDataFilter, kSave);

    EXPECT_EQ(ReadFile(File("volcado.dat")), expected);
    EXPECT_FALSE(wxFileExists(File("data.temp")));
    EXPECT_TRUE(Messages().EndsWith("Volcando memoria\nVolcado terminado correctamente\n"))
        << Messages();
}

// Only an Orvane station dumps its memory.
TEST_F(Transfers, NoMemoryDumpOnASelvioStation)
{
    StationLink link(EQUIPO_SELVIO);
    Connect(link);
    ASSERT_TRUE(StationLink::MenuCommand(*m_frame, ID_VOLCAR_MEMORIA));
    EXPECT_TRUE(Messages().EndsWith("Conexion OK.\nEl volcado de memoria es solo para equipos NV500\n"))
        << Messages();
    EXPECT_TRUE(link.Heard().Commands().back() != "MEMDUMP");
}

// Requests the manager refuses (its worker has gone) end their dialogs at once as failures and
// leave the default files as they were.
TEST_F(Transfers, RefusedRequestsFailAtOnceAndTouchNoFile)
{
    StationLink link(EQUIPO_ORVANE);
    Connect(link);
    const char kOld[] = "contenido anterior";
    const char* const files[][3] = {{"def_retrieve", "retrieve_file", "datos.dat"},
                                    {"def_dump", "dump_file", "volcado.dat"},
                                    {"def_loadp", "loadp_file", "enviar.bin"},
                                    {"def_savep", "savep_file", "programa.bin"}};
    for (const auto& f : files) {
        WriteFile(File(f[2]), kOld);
        SetDefaultFile(f[0], f[1], File(f[2]));
    }
    ASSERT_TRUE(m_frame->m_manager->Disconnect());
    const struct
    {
        int command;
        const wchar_t* log;
    } cases[] = {{ID_RECUPERAR_NUEVO, L"ERROR en recepción"},
                 {ID_VOLCAR_MEMORIA, L"ERROR en volcado"},
                 {ID_ENVIAR_PROGRAMA, L"ERROR en envío de programa"},
                 {ID_RECUPERAR_PROGRAMA, L"ERROR en recepción de programa"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        ASSERT_TRUE(StationLink::MenuCommand(*m_frame, c.command));
        EXPECT_TRUE(Messages().EndsWith(wxString(c.log) + "\n")) << Messages();
        EXPECT_EQ(LineColour(c.log), wxColour(255, 0, 0));
    }
    EXPECT_EQ(Messages().Find("terminad"), wxNOT_FOUND);
    for (const auto& f : files)
        EXPECT_EQ(ReadFile(File(f[2])), kOld) << f[2];
    EXPECT_EQ(m_frame->m_manager->GetHandler(), m_frame);
}

std::string SomeBytes(size_t n, unsigned seed)
{
    std::string bytes(n, '\0');
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        bytes[i] = static_cast<char>(seed >> 16);
    }
    return bytes;
}

// The image a station of the family takes, and the one it holds.
std::string UploadImage(int family)
{
    return family == EQUIPO_SELVIO ? SomeBytes(512, 1) : MakeOrvaneProgram(SomeBytes(300, 2));
}

std::string& StoredProgram(StationLink& link, SimStation& s)
{
    return link.Family() == EQUIPO_SELVIO ? SelvioOf(s).program : OrvaneOf(s).program;
}

class EveryFamily : public Transfers, public ::testing::WithParamInterface<int>
{
};

TEST_P(EveryFamily, SendsAndRetrievesTheProgram)
{
    StationLink link(GetParam());
    Connect(link);
    const std::string image = UploadImage(GetParam());
    ASSERT_TRUE(wxFileName::Mkdir(File("programas")));
    const wxString source = wxFileName(File("programas"), "nuevo.bin").GetFullPath();
    WriteFile(source, image);

    AnswerNextFileDialog(wxID_OK, source);
    ConfigGroup("load_program")->Write("path", m_folder);
    ConfigGroup("save_program")->Write("path", File("programas"));
    ASSERT_TRUE(StationLink::MenuCommand(*m_frame, ID_ENVIAR_PROGRAMA));
    ExpectFileDialog("Cargar programa", m_folder, "program.bin", kProgramFilter, wxFD_OPEN);
    EXPECT_TRUE(Messages().EndsWith("Programa enviado correctamente\n")) << Messages();
    EXPECT_EQ(LineColour("Programa enviado correctamente"), wxColour(0, 0, 255));
    EXPECT_EQ(Stored("load_program"), File("programas"));
    EXPECT_EQ(link.Server().With([&](SimStation& s) { return StoredProgram(link, s); }), image);

    const wxString saved = File("recuperado.bin");
    AnswerNextFileDialog(wxID_OK, saved);
    ASSERT_TRUE(StationLink::MenuCommand(*m_frame, ID_RECUPERAR_PROGRAMA));
    ExpectFileDialog("Guardar fichero de datos", File("programas"), "program.bin", kProgramFilter,
                     kSave);
    EXPECT_EQ(ReadFile(saved), image);
    EXPECT_FALSE(wxFileExists(File("savep.temp")));
    EXPECT_EQ(Stored("save_program"), m_folder);
    EXPECT_TRUE(Messages().EndsWith("Recuperar Programa\n")) << Messages();
}

TEST_P(EveryFamily, ARefusedSendIsLoggedWithItsCode)
{
    StationLink link(GetParam());
    Connect(link);
    // Selvio's "5" is its refusal code 4.
    const std::string refusal = GetParam() == EQUIPO_SELVIO ? "5" : "3";
    const int code = GetParam() == EQUIPO_SELVIO ? 4 : 3;
    link.Server().With([&](SimStation& s) {
        s.Faults().replies["LOADP"] = refusal;
        return 0;
    });
    WriteFile(File("program.bin"), UploadImage(GetParam()));
    SetDefaultFile("def_loadp", "loadp_file", File("program.bin"));
    ASSERT_TRUE(StationLink::MenuCommand(*m_frame, ID_ENVIAR_PROGRAMA));
    EXPECT_TRUE(Messages().EndsWith(
        wxString::Format(L"ERROR en envío de programa: el equipo lo rechaza (código %d)\n", code)))
        << Messages();
}

// A station without a program: the log says so, no save dialog opens, and no file is made,
// emptied or replaced, with or without a default file.
TEST_P(EveryFamily, NoProgramAtTheStationTouchesNoFile)
{
    StationLink link(GetParam());
    Connect(link);
    link.Server().With([&](SimStation& s) { StoredProgram(link, s).clear(); });
    const std::string before = "programa bueno de antes";
    WriteFile(File("programa.bin"), before);
    for (bool defaultFile : {true, false}) {
        SCOPED_TRACE(defaultFile ? "default file" : "no default file");
        SetDefaultFile("def_savep", "savep_file", File("programa.bin"));
        ConfigGroup("console_settings")->Write("def_savep", defaultFile);
        m_frame->m_textMensajes->Clear();
        ASSERT_TRUE(StationLink::MenuCommand(*m_frame, ID_RECUPERAR_PROGRAMA));
        EXPECT_TRUE(Messages().EndsWith("El equipo no tiene programa\n")) << Messages();
        EXPECT_EQ(LineColour("El equipo no tiene programa"), wxColour(255, 0, 0));
        EXPECT_EQ(ReadFile(File("programa.bin")), before);
        EXPECT_FALSE(wxFileExists(File("savep.temp")));
    }
    // Nor is the program an earlier retrieval left in the temporary file emptied.
    WriteFile(File("savep.temp"), "programa sin guardar");
    ASSERT_TRUE(StationLink::MenuCommand(*m_frame, ID_RECUPERAR_PROGRAMA));
    EXPECT_EQ(ReadFile(File("savep.temp")), "programa sin guardar");
}

// A program file that gives no program is refused with a message before anything reaches the
// station.
TEST_P(EveryFamily, AProgramFileThatGivesNoProgramIsNotSent)
{
    StationLink link(GetParam());
    Connect(link);
    WriteFile(File("vacio.bin"), "");
    ASSERT_TRUE(wxFileName::Mkdir(File("carpeta.bin")));
    WriteFile(File("cerrado.bin"), UploadImage(GetParam()));
    ASSERT_EQ(chmod(File("cerrado.bin").fn_str(), 0), 0);
    struct
    {
        const char* file;
        const wchar_t* says;
    } cases[] = {
        {"vacio.bin", L"El fichero %s está vacío."},
        {"carpeta.bin", L"No se puede leer el fichero %s."},
        {"borrado.bin", L"El fichero %s no existe."},
        {"cerrado.bin", L"No se puede leer el fichero %s."},
    };
    const size_t heard = link.Heard().Commands().size();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        if (std::string(c.file) == "cerrado.bin" && geteuid() == 0)
            continue; // the superuser reads it all the same
        SetDefaultFile("def_loadp", "loadp_file", File(c.file));
        const wxString before = Messages();
        AnswerNextMessageDialog(wxID_OK);
        ASSERT_TRUE(StationLink::MenuCommand(*m_frame, ID_ENVIAR_PROGRAMA));
        EXPECT_EQ(LastMessage(), wxString::Format(c.says, File(c.file)));
        EXPECT_EQ(Messages(), before);
    }
    EXPECT_EQ(link.Heard().Commands().size(), heard) << "nothing reached the station";
}

// An image with a flipped byte fails its CRC: the default file keeps the program it held, and
// what came stays in the temporary file only.
TEST_P(EveryFamily, ARetrievedImageThatFailsItsCrcReplacesNothing)
{
    StationLink link(GetParam());
    Connect(link);
    const std::string image = UploadImage(GetParam());
    link.Server().With([&](SimStation& s) {
        StoredProgram(link, s) = image;
        s.Faults().damageAt = 100;
        return 0;
    });
    WriteFile(File("programa.bin"), "programa bueno de antes");
    SetDefaultFile("def_savep", "savep_file", File("programa.bin"));
    ASSERT_TRUE(StationLink::MenuCommand(*m_frame, ID_RECUPERAR_PROGRAMA));

    EXPECT_TRUE(Messages().EndsWith(L"ERROR en recepción de programa\n")) << Messages();
    EXPECT_EQ(ReadFile(File("programa.bin")), "programa bueno de antes");
    const std::string received = ReadFile(File("savep.temp"));
    ASSERT_EQ(received.size(), image.size());
    EXPECT_NE(received, image);
}

// The close box stops a program retrieval at once, whether the station claims more than it will
// send for a long while (2,147,483,647 bytes for Selvio, a trickle) or stops halfway: the default
// file keeps the program it held, nothing of the cut image is kept, and the log says so.
TEST_P(EveryFamily, ClosingAProgramRetrievalEndsItAtOnce)
{
    const bool selvio = GetParam() == EQUIPO_SELVIO;
    for (bool halfway : {false, true}) {
        SCOPED_TRACE(halfway ? "stops halfway" : "claims more than it sends soon");
        StationLink link(GetParam());
        Connect(link);
        const std::string image = selvio ? SomeBytes(6000, 3) : MakeOrvaneProgram(SomeBytes(6000, 3));
        link.Server().With([&](SimStation& s) {
            StoredProgram(link, s) = image;
            if (halfway) {
                s.Faults().truncateAfter = 1000;
            } else {
                s.SetBaud(1200); // 50 s for the image
                if (selvio)
                    s.Faults().replies["SAVEP"] = "2147483647\r" + image;
            }
            return 0;
        });
        WriteFile(File("programa.bin"), "programa bueno de antes");
        if (halfway)
            SetDefaultFile("def_savep", "savep_file", File("programa.bin"));
        wxTheApp->CallAfter([&] {
            wxDialog* dialog = ModalDialog();
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(WaitFor([&] { return LabelAfter(dialog, "Bytes recibidos:") != "0 bytes"; }));
            dialog->Close();
        });
        ASSERT_TRUE(StationLink::MenuCommand(*m_frame, ID_RECUPERAR_PROGRAMA));

        EXPECT_LT(link.Server().With([](SimStation& s) { return s.Sent(); }), static_cast<int64_t>(image.size()))
            << "the dialog ended before the station was done";
        EXPECT_TRUE(Messages().EndsWith(L"Recepción de programa abortada\n")) << Messages();
        EXPECT_EQ(LineColour(L"Recepción de programa abortada"), wxColour(255, 0, 0));
        EXPECT_FALSE(wxFileExists(File("savep.temp")));
        EXPECT_EQ(ReadFile(File("programa.bin")), "programa bueno de antes");
        EXPECT_EQ(m_frame->m_manager->GetHandler(), m_frame);
        EXPECT_TRUE(link.Disconnect(*m_frame));
    }
}

// Escape while a transfer runs stops nothing: only its button or close box does. The station
// hears no ESC and the transfer ends whole.
TEST_F(Transfers, EscapeStopsNoTransfer)
{
    const std::string image = SomeBytes(6000, 4);
    struct Case
    {
        const char* name;
        int command;
        const char* caption;
        const char* nothing;
    } cases[] = {
        {"records", ID_RECUPERAR_TODO, "Registros recibidos:", "0"},
        {"program sent", ID_ENVIAR_PROGRAMA, "Bytes enviados:", "0 bytes"},
        {"program retrieved", ID_RECUPERAR_PROGRAMA, "Bytes recibidos:", "0 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StationLink link(EQUIPO_SELVIO);
        Connect(link);
        const std::string records = RecordsText(link, true);
        link.Server().With([&](SimStation& s) {
            s.SetBaud(9600);
            SelvioOf(s).program = image;
            return 0;
        });
        WriteFile(File("nuevo.bin"), image);
        AnswerNextFileDialog(wxID_OK, File(c.command == ID_ENVIAR_PROGRAMA ? "nuevo.bin" : "recibido"));
        AnswerWatch watch;
        wxTheApp->CallAfter([&] {
            wxDialog* dialog = MidTransfer(link, c.caption, c.nothing, [&] {
                PressKeyIn(*ModalDialog(), WXK_ESCAPE);
                EXPECT_TRUE(ModalDialog()) << "Escape ended the dialog";
            });
            ASSERT_NE(dialog, nullptr);
            // The records stay on the screen until the technician leaves, with Escape too now.
            if (c.command == ID_RECUPERAR_TODO) {
                ASSERT_TRUE(WaitFor([&] { return watch.answers > 0; }, 20000));
                PressKeyIn(*dialog, WXK_ESCAPE);
                if (!WaitFor([&] { return !dialog->IsModal(); })) {
                    ADD_FAILURE() << "Escape did not leave the records";
                    Click(dialog, ID_CANCELAR);
                }
            }
        });
        ASSERT_TRUE(StationLink::MenuCommand(*m_frame, c.command));

        if (c.command == ID_ENVIAR_PROGRAMA) {
            EXPECT_EQ(link.Server().With([](SimStation& s) { return SelvioOf(s).program; }), image);
        } else {
            EXPECT_EQ(link.Heard().bytes.find('\x1B'), std::string::npos) << "the station heard ESC";
            EXPECT_EQ(ReadFile(File("recibido")), c.command == ID_RECUPERAR_TODO ? records : image);
        }
        EXPECT_EQ(Messages().Find("abortad"), wxNOT_FOUND) << Messages();
        EXPECT_TRUE(link.Disconnect(*m_frame));
    }
}

// The program's copy to its fixed file shares the save step: one that fails (the folder went
// during the transfer) is in the message log, and the image stays in the temporary file.
TEST_F(Transfers, AFailedCopyOfTheProgramIsLogged)
{
    StationLink link(EQUIPO_ORVANE);
    Connect(link);
    const std::string image = MakeOrvaneProgram(SomeBytes(6000, 3));
    link.Server().With([&](SimStation& s) {
        OrvaneOf(s).program = image;
        s.SetBaud(9600);
        return 0;
    });
    ASSERT_TRUE(wxFileName::Mkdir(File("programas")));
    const wxString target = wxFileName(File("programas"), "programa.bin").GetFullPath();
    SetDefaultFile("def_savep", "savep_file", target);
    wxTheApp->CallAfter([&] {
        MidTransfer(link, "Bytes recibidos:", "0 bytes", [&] {
            EXPECT_TRUE(wxFileName::Rmdir(File("programas"), wxPATH_RMDIR_RECURSIVE));
        });
    });
    ASSERT_TRUE(StationLink::MenuCommand(*m_frame, ID_RECUPERAR_PROGRAMA));

    const wxString failure =
        "Error al copiar savep.temp en " + target + ": " + wxSysErrorMsgStr(ENOENT);
    EXPECT_TRUE(Messages().EndsWith("En fichero " + target + "\n" + failure + "\n")) << Messages();
    EXPECT_EQ(LineColour(failure), wxColour(255, 0, 0));
    EXPECT_TRUE(ReadFile(File("savep.temp")) == image);
}

// A fixed file that cannot be written is said in red with its reason, and nothing reaches the
// station, whichever retrieval it is for: the new-data cursor stays where it was, so a
// retrieval of the new records into a good file then brings every one of them.
TEST_P(EveryFamily, AFixedFileThatCannotBeWrittenSendsNothing)
{
    StationLink link(GetParam());
    Connect(link);
    const std::string expected = RecordsText(link, false);
    const long count = RecordCount(link, false);
    ASSERT_GT(count, 0);
    WriteFile(File("fichero"), "no es una carpeta");
    ASSERT_TRUE(wxFileName::Mkdir(File("carpeta")));
    WriteFile(File("solo_lectura.dat"), "protegidos");
    ASSERT_EQ(chmod(File("solo_lectura.dat").fn_str(), 0444), 0);
    WriteFile(File("inmutable.dat"), "fijos");
    const struct
    {
        const char* name;
        int error;
    } files[] = {{"no_existe/datos.dat", ENOENT},
                 {"fichero/datos.dat", ENOTDIR},
                 {"carpeta", EISDIR},
                 {"solo_lectura.dat", EACCES},
                 {"inmutable.dat", EPERM}};
    struct Operation
    {
        int command;
        const char* flag;
        const char* key;
        const char* start;
    };
    std::vector<Operation> operations = {
        {ID_RECUPERAR_NUEVO, "def_retrieve", "retrieve_file", "Recuperando datos"},
        {ID_RECUPERAR_PROGRAMA, "def_savep", "savep_file", "Recuperar Programa"}};
    if (GetParam() == EQUIPO_ORVANE)
        operations.push_back({ID_VOLCAR_MEMORIA, "def_dump", "dump_file", "Volcando memoria"});
    const size_t heard = link.Heard().Commands().size();
    for (const Operation& op : operations) {
        for (const auto& f : files) {
            SCOPED_TRACE(std::string(op.start) + " into " + f.name);
            const wxString path = m_folder + "/" + f.name;
            const ImmutableFile immutable(f.error == EPERM ? path : wxString());
            if (f.error == EPERM && !immutable.Set())
                continue; // neither the user nor the file system can make it so
            SetDefaultFile(op.flag, op.key, path);
            ASSERT_TRUE(StationLink::MenuCommand(*m_frame, op.command));
            const wxString problem = "No se puede escribir en el fichero " + path + ": " +
                                     wxSysErrorMsgStr(f.error);
            EXPECT_TRUE(Messages().EndsWith(wxString(op.start) + "\n" + problem + "\n")) << Messages();
            EXPECT_EQ(LineColour(problem), wxColour(255, 0, 0));
        }
        ConfigGroup("console_settings")->Write(op.flag, false);
    }
    EXPECT_EQ(link.Heard().Commands().size(), heard) << "nothing reached the station";
    EXPECT_EQ(ReadFile(File("solo_lectura.dat")), "protegidos");
    EXPECT_EQ(ReadFile(File("inmutable.dat")), "fijos");

    SetDefaultFile("def_retrieve", "retrieve_file", File("datos.dat"));
    RetrieveAndLeave(ID_RECUPERAR_NUEVO, count);
    EXPECT_TRUE(ReadFile(File("datos.dat")) == expected);
    EXPECT_EQ(link.Heard().Commands().back(), "RETRIEVE");
}

// The temporary files in the current folder are checked as well: one that cannot be written (a
// folder of that name) refuses its retrieval before anything reaches the station.
TEST_P(EveryFamily, ATemporaryFileThatCannotBeWrittenSendsNothing)
{
    StationLink link(GetParam());
    Connect(link);
    ASSERT_TRUE(wxFileName::Mkdir(File("data.temp")));
    ASSERT_TRUE(wxFileName::Mkdir(File("savep.temp")));
    const size_t heard = link.Heard().Commands().size();
    ASSERT_TRUE(StationLink::MenuCommand(*m_frame, ID_RECUPERAR_NUEVO));
    EXPECT_TRUE(Messages().EndsWith(L"Recuperando datos\nERROR en recepción\n"
                                    "Error al escribir en el fichero data.temp: " +
                                    wxSysErrorMsgStr(EISDIR) + "\n"))
        << Messages();
    ASSERT_TRUE(StationLink::MenuCommand(*m_frame, ID_RECUPERAR_PROGRAMA));
    EXPECT_TRUE(Messages().EndsWith(L"Recuperar Programa\nERROR en recepción de programa\n"
                                    "No se puede escribir en el fichero savep.temp: " +
                                    wxSysErrorMsgStr(EISDIR) + "\n"))
        << Messages();
    EXPECT_EQ(link.Heard().Commands().size(), heard) << "nothing reached the station";
    EXPECT_TRUE(wxDirExists(File("data.temp")));
}

INSTANTIATE_TEST_SUITE_P(Families, EveryFamily, ::testing::Values(EQUIPO_SELVIO, EQUIPO_ORVANE),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == EQUIPO_SELVIO ? "Selvio" : "Orvane";
                         });

} // namespace

#ifndef TESTS_GUI_TRANSFERTEST_H
#define TESTS_GUI_TRANSFERTEST_H

// What the tests of the transfer dialogs share: the main window with its message log in reach,
// files read and written whole, and the dialog open now.

#include "decoders/orvanebinparser.h"
#include "decoders/selviobinparser.h"
#include "dtlgmanager/dtlgmanager.h"
#include "guitest.h"
#include "mainframe.h"
#include "orvanestation.h"
#include "selviostation.h"
#include "settings/configgroup.h"
#include "stationlink.h"
#include "stringstreams.h"

#include <fstream>
#include <sstream>
#include <string>
#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/filename.h>

class TransferFrame : public MainFrame
{
public:
    TransferFrame() : MainFrame(nullptr, wxID_ANY) {}
    using MainFrame::m_textMensajes;
};

inline std::string ReadFile(const wxString& path)
{
    std::ifstream in(path.fn_str(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteFile(const wxString& path, const std::string& bytes)
{
    std::ofstream(path.fn_str(), std::ios::binary) << bytes;
}

// The modal dialog of that class that is open now, once the toolkit has shown it; NULL when
// there is none.
template <class Dialog = wxDialog> Dialog* ModalDialog()
{
    Dialog* found = nullptr;
    WaitFor([&found] {
        for (wxWindow* w : wxTopLevelWindows) {
            Dialog* dialog = dynamic_cast<Dialog*>(w);
            if (dialog && dialog->IsModal() && ShownByToolkit(dialog)) {
                found = dialog;
                return true;
            }
        }
        return false;
    });
    return found;
}

// Sets the options' default file of an operation: its flag key and its file key.
inline void SetDefaultFile(const char* flag, const char* key, const wxString& path)
{
    ConfigGroup group("console_settings");
    group->Write(flag, true);
    group->Write(key, path);
}

inline SelvioModel& SelvioOf(SimStation& s)
{
    return static_cast<SelvioStation&>(s.Protocol()).Model();
}

inline OrvaneModel& OrvaneOf(SimStation& s)
{
    return static_cast<OrvaneStation&>(s.Protocol()).Model();
}

inline void Decode(OutStreamInterface&& filter, const std::string& wire)
{
    filter.Write(wire.data(), static_cast<int>(wire.size()));
}

// The records a retrieval brings (all, or those from the cursor), as the decoders render them.
inline std::string RecordsText(StationLink& link, bool all)
{
    return link.Server().With([&](SimStation& s) {
        StringOutStream text;
        if (link.Family() == EQUIPO_SELVIO) {
            const SelvioModel& m = SelvioOf(s);
            std::string wire = "\r" + m.header + "\r";
            for (size_t i = all ? 0 : m.cursor; i < m.records.size(); ++i)
                wire += EncodeSelvioRecord(m.records[i]);
            Decode(SelvioBinToAsciiFilter(&text), wire + '\x03');
        } else {
            const OrvaneModel& m = OrvaneOf(s);
            std::string wire = "\r\n" + m.header + "\r";
            for (size_t i = all ? 0 : m.cursor; i < m.records.size(); ++i)
                wire += EncodeOrvaneRecord(m.records[i]);
            Decode(OrvaneBinToAsciiFilter(&text), wire + '\x04');
        }
        return text.text;
    });
}

// How many records a retrieval brings (all, or those from the cursor).
inline long RecordCount(StationLink& link, bool all)
{
    return link.Server().With([&](SimStation& s) {
        const bool selvio = link.Family() == EQUIPO_SELVIO;
        const size_t total = selvio ? SelvioOf(s).records.size() : OrvaneOf(s).records.size();
        const size_t cursor = selvio ? SelvioOf(s).cursor : OrvaneOf(s).cursor;
        return static_cast<long>(all ? total : total - cursor);
    });
}

// Sees every answer to a transfer as it is handled, whichever window it goes to.
class AnswerWatch : public wxEventFilter
{
public:
    AnswerWatch() { wxEvtHandler::AddFilter(this); }
    ~AnswerWatch() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override
    {
        const wxEventType type = event.GetEventType();
        if (type == wxEVT_DATALOGGER_DATA_RETRIEVED || type == wxEVT_ORVANE_MEM_DUMP_DONE ||
            type == wxEVT_DATALOGGER_ERROR)
            ++answers;
        return Event_Skip;
    }
    int answers = 0;
};

// A shown main window, each test in a folder of its own.
class TransferTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_frame = new TransferFrame;
        m_frame->Show();
        RunEvents(20);
    }

    wxString Messages() { return m_frame->m_textMensajes->GetValue(); }
    wxString File(const wxString& name) { return wxFileName(m_folder, name).GetFullPath(); }

    TransferFrame* m_frame = nullptr;
};

#endif

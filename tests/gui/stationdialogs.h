#ifndef TESTS_GUI_STATIONDIALOGS_H
#define TESTS_GUI_STATIONDIALOGS_H

// The main window connected to a simulated station, for the tests of the dialogs that work on the
// station's live state: the clock, the data cursor and the inputs.

#include "dtlgmanager/dtlgmanager.h"
#include "guitest.h"
#include "mainframe.h"
#include "orvanestation.h"
#include "selviostation.h"
#include "station/datepicker.h"
#include "stationlink.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

// The main window with the PC clock in the test's hands.
class StationFrame : public MainFrame
{
public:
    StationFrame() : MainFrame(nullptr, wxID_ANY) {}

    wxDateTime PcNow() override { return m_pcNow.IsValid() ? m_pcNow : MainFrame::PcNow(); }

    wxString Messages() const { return m_textMensajes->GetValue(); }
    // The colour of the log line that reads line.
    wxColour LogColour(const wxString& line) const { return LineColour(m_textMensajes, line); }

    // Ends the worker behind the window's back: the window still counts itself connected, and
    // the manager refuses every request.
    void LoseWorker() { m_manager->Disconnect(); }

    // Invalid: the real clock.
    wxDateTime m_pcNow;
};

// The controls of kind T that the layout of window made, in the order it made them: not the
// parts of a date picker.
template <class T> std::vector<T*> LayoutControls(wxWindow* window)
{
    std::vector<T*> own;
    for (T* control : Controls<T>(window)) {
        wxWindow* parent = control->GetParent();
        if (!dynamic_cast<wxControl*>(parent) || dynamic_cast<wxStaticBox*>(parent))
            own.push_back(control);
    }
    return own;
}

template <class T> T* NthControl(wxWindow* window, size_t n)
{
    const std::vector<T*> found = LayoutControls<T>(window);
    return n < found.size() ? found[n] : nullptr;
}

inline wxCheckBox* CheckBoxLabelled(wxWindow* window, const wxString& label)
{
    for (wxCheckBox* box : LayoutControls<wxCheckBox>(window))
        if (box->GetLabel() == label)
            return box;
    return nullptr;
}

inline wxWindow* Button(wxDialog& dialog, int id)
{
    return dialog.FindWindow(id);
}

// The name of a test run against a family: EQUIPO_SELVIO or EQUIPO_ORVANE.
inline std::string FamilyName(const ::testing::TestParamInfo<int>& info)
{
    return info.param == EQUIPO_SELVIO ? "Selvio" : "Orvane";
}

class StationDialogTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        PrepareFolder();
        m_frame = new StationFrame;
        m_frame->Show();
        RunEvents(20);
    }

    // Puts what the window reads at start-up into the test's folder.
    virtual void PrepareFolder() {}

    // Connects to a fresh station of the family; the caller asserts the result.
    bool Connect(int family)
    {
        m_link = std::make_unique<StationLink>(family);
        return m_link->Connect(*m_frame);
    }

    // Runs f on the station's model (a SelvioModel or an OrvaneModel, both have inputs, clock,
    // cursor and records) while the server keeps off it.
    template <class F> auto WithModel(F f)
    {
        return m_link->Server().With([&f](SimStation& s) {
            if (auto* selvio = dynamic_cast<SelvioStation*>(&s.Protocol()))
                return f(selvio->Model(), s);
            return f(dynamic_cast<OrvaneStation&>(s.Protocol()).Model(), s);
        });
    }

    template <class F> auto WithFaults(F f)
    {
        return m_link->Server().With([&f](SimStation& s) { return f(s.Faults()); });
    }

    // The lines the station received that start with prefix.
    std::vector<std::string> Heard(const std::string& prefix)
    {
        std::vector<std::string> lines;
        for (const std::string& line : m_link->Heard().Commands())
            if (line.compare(0, prefix.size(), prefix) == 0)
                lines.push_back(line);
        return lines;
    }

    // Runs a menu command as a click does; returns once the command's dialog has ended.
    void Command(int id)
    {
        ASSERT_TRUE(StationLink::MenuCommand(*m_frame, id)) << "command " << id << " is disabled";
    }

    bool Logged(const wxString& line) const { return m_frame->Messages().Contains(line + "\n"); }

    StationFrame* m_frame = nullptr;
    std::unique_ptr<StationLink> m_link;
};

#endif

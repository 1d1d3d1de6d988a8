// The transfer dialogs where a simulated station cannot take them: a driver that writes more
// than the text view holds, or holds a transfer while the user closes the dialog.
#include "dtlgmanager/dtlgmanager.h"
#include "fakedatalogger.h"
#include "ids.h"
#include "stationlink.h"
#include "transfers/bytecounter.h"
#include "transfers/dlgrecuperardatos.h"
#include "transfertest.h"
#include "widgets/dlgprogramagui.h"

#include <algorithm>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/sizer.h>

namespace {

// The main window connected to a fake driver.
class FakeTransfers : public TransferTest
{
protected:
    void SetUp() override
    {
        TransferTest::SetUp();
        m_frame->m_manager = new DataloggerManager(m_frame, &m_driver);
        ASSERT_TRUE(m_frame->m_manager->Connect());
        // The manager says connected at once; the worker reaches the driver a moment later.
        ASSERT_TRUE(WaitFor([this] { return !m_driver.Calls().empty(); }));
        m_frame->ChangeConnectionState(STATE_CONNECTED);
    }
    FakeDatalogger m_driver;
};

// More text in one block than the view's ring takes: the view drops the rest, the file and the
// count take all of it.
TEST_F(FakeTransfers, TheCountTakesEveryLineAlsoWhenTheViewDropsText)
{
    std::string text = "NV500\r\n";
    for (int i = 0; text.size() < 250000; ++i)
        text += "01/01/2024 00:00:00 " + std::to_string(i) + "\n";
    const long records = static_cast<long>(std::count(text.begin(), text.end(), '\n')) - 1;
    m_driver.transferText = text;
    SetDefaultFile("def_retrieve", "retrieve_file", File("datos.dat"));
    wxString shown;
    wxTheApp->CallAfter([&] {
        DlgRecuperarDatos* dialog = ModalDialog<DlgRecuperarDatos>();
        ASSERT_NE(dialog, nullptr);
        // The view is hidden meanwhile; it still receives the text.
        wxWindow* hide = dialog->FindWindow(ID_MOSTRAR_OCULTAR);
        wxCommandEvent click(wxEVT_BUTTON, ID_MOSTRAR_OCULTAR);
        dialog->GetEventHandler()->ProcessEvent(click);
        EXPECT_EQ(hide->GetLabel(), "Mostrar >>");
        wxTextCtrl* view = dynamic_cast<wxTextCtrl*>(dialog->FindWindow("text"));
        ASSERT_NE(view, nullptr);
        EXPECT_FALSE(view->IsShown());
        ASSERT_TRUE(WaitFor([&] { return !view->IsEmpty(); }));
        dialog->GetEventHandler()->ProcessEvent(click);
        EXPECT_EQ(hide->GetLabel(), "Ocultar <<");
        EXPECT_TRUE(view->IsShown());
        RunEvents(250);
        SaveScreenshot(dialog, "data-retrieval-dialog");
        EXPECT_LT(view->GetLastPosition(), static_cast<long>(text.size())) << "the view dropped text";
        wxWindowList children = dialog->GetChildren();
        for (auto it = children.begin(); it != children.end(); ++it) {
            if ((*it)->GetLabel() == "Registros recibidos:")
                shown = (*++it)->GetLabel();
        }
        dialog->GetEventHandler()->ProcessEvent(click); // left with the view hidden
        dialog->Close();
    });
    ASSERT_TRUE(StationLink::MenuCommand(*m_frame, ID_RECUPERAR_TODO));
    EXPECT_EQ(shown, wxString::Format("%ld", records));
    EXPECT_EQ(ReadFile(File("datos.dat")), text);
    EXPECT_TRUE(Messages().EndsWith(L"Recepción terminada correctamente\n")) << Messages();
}

// The close box of a program send waits for its answer; a failure is still reported.
TEST_F(FakeTransfers, ClosingAProgramSendWaitsForItsAnswer)
{
    WriteFile(File("program.bin"), "0123456789");
    SetDefaultFile("def_loadp", "loadp_file", File("program.bin"));
    for (bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "fails" : "succeeds");
        m_driver.Fail("SendProgram", fails);
        m_driver.HoldIn("SendProgram");
        wxTheApp->CallAfter([&] {
            wxDialog* dialog = ModalDialog();
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(m_driver.WaitHeld());
            SaveScreenshot(dialog, "program-dialog-SendProgram");
            dialog->Close();
            RunEvents(50);
            EXPECT_TRUE(dialog->IsModal()) << "the dialog waits for the answer";
            m_driver.Resume();
        });
        ASSERT_TRUE(StationLink::MenuCommand(*m_frame, ID_ENVIAR_PROGRAMA));
        EXPECT_EQ(m_frame->m_manager->GetHandler(), m_frame);
        // A send the station took is still logged as such.
        const wxString last = fails ? L"ERROR en envío de programa" : L"Programa enviado correctamente";
        EXPECT_TRUE(Messages().EndsWith(last + "\n")) << Messages();
    }
}

// The close box of a program retrieval stops the driver; what came of the cut transfer is not
// kept, and the log says the retrieval was aborted.
TEST_F(FakeTransfers, ClosingAProgramRetrievalStopsIt)
{
    WriteFile(File("savep.temp"), "programa de antes");
    m_driver.HoldIn("RetrieveProgram");
    wxTheApp->CallAfter([&] {
        wxDialog* dialog = ModalDialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(m_driver.WaitHeld());
        SaveScreenshot(dialog, "program-dialog-RetrieveProgram");
        dialog->Close();
    });
    ASSERT_TRUE(StationLink::MenuCommand(*m_frame, ID_RECUPERAR_PROGRAMA));
    EXPECT_EQ(m_frame->m_manager->GetHandler(), m_frame);
    const std::vector<std::string> calls = m_driver.Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Abort(busy)"), 1);
    EXPECT_TRUE(Messages().EndsWith(L"Recuperar Programa\nRecepción de programa abortada\n")) << Messages();
    EXPECT_FALSE(wxFileExists(File("savep.temp")));
}

// A program file that is not there: a message says so, no transfer opens, nothing is sent.
TEST_F(FakeTransfers, NoSendOfAMissingProgramFile)
{
    SetDefaultFile("def_loadp", "loadp_file", File("borrado.bin"));
    const wxString before = Messages();
    AnswerNextMessageDialog(wxID_OK);
    ASSERT_TRUE(StationLink::MenuCommand(*m_frame, ID_ENVIAR_PROGRAMA));
    EXPECT_EQ(LastMessage(), "El fichero " + File("borrado.bin") + " no existe.");
    EXPECT_EQ(Messages(), before);
    EXPECT_EQ(m_driver.Calls(), std::vector<std::string>{"Connect()"});
}

TEST_F(FakeTransfers, TheByteCounterNeverPushesTheGaugeBeyondItsRange)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "counter");
    const struct
    {
        int range;
        std::vector<int> counts;
        int gauge;
        const char* label;
    } cases[] = {
        {10, {4, 25}, 10, "29 bytes"},
        {100, {30, 0, -1}, 30, "30 bytes"},
        {0, {7}, 0, "7 bytes"},
        {10, {-5}, 0, "0 bytes"},
    };
    for (const auto& c : cases) {
        wxGauge* gauge = new wxGauge(frame, wxID_ANY, c.range);
        wxStaticText* label = new wxStaticText(frame, wxID_ANY, "0");
        ByteCounter counter(gauge, label);
        for (int n : c.counts)
            counter.Count(n);
        counter.Show();
        EXPECT_EQ(gauge->GetValue(), c.gauge);
        EXPECT_EQ(label->GetLabel(), c.label);
    }
}

// A progress window whose count outgrows the room it opened with grows to show it, and cannot
// then be made smaller than it.
TEST_F(FakeTransfers, AWindowGrowsWithItsByteCount)
{
    struct Progress : DlgProgramaGui
    {
        Progress(wxWindow* parent)
            : DlgProgramaGui(parent, wxID_ANY, "progress", wxDefaultPosition, wxDefaultSize,
                             wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
        {
        }
        using DlgProgramaGui::m_bytes;
        using DlgProgramaGui::m_gauge;
    };
    Progress* window = new Progress(m_frame);
    window->Show();
    RunEvents(200);
    ByteCounter counter(window->m_gauge, window->m_bytes);
    counter.Count(1234567890);
    counter.Show();
    Shrink(window);
    const wxSize need = window->GetSizer()->GetMinSize();
    EXPECT_GE(window->GetClientSize().x, need.x);
    EXPECT_GE(window->GetClientSize().y, need.y);
    window->Destroy();
}

// "Registros recibidos" counts records: neither the header (the first line) nor the empty lines
// nor those the decoders mark as errors, which "Errores" counts.
TEST_F(FakeTransfers, TheCounterCountsRecordsAndErrorLines)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "counter");
    wxStaticText* lines = new wxStaticText(frame, wxID_ANY, "0");
    wxStaticText* errors = new wxStaticText(frame, wxID_ANY, "0");
    const struct
    {
        std::vector<std::string> blocks;
        const char* lines;
        const char* errors;
    } cases[] = {
        {{"", "abc"}, "0", "0"},
        {{"SELVIO\r\n"}, "0", "0"},
        // Selvio starts each record with its line feed, Orvane ends it with one.
        {{"SELVIO\r\n", "\n01/01/2024 1", "\n01/01/2024 2"}, "2", "0"},
        {{"NV500\r\n01/01/2024 1\n", "\nError CRC!\n", "02/01/2024 2\n"}, "2", "1"},
        {{"Memoria: 2048 bytes", "\n01/01/2024 1", "\nError - Sync\n", "\r\n"}, "1", "1"},
        // A header and a mark cut between blocks, and a record that only contains the word.
        {{"NV", "500\r", "\n01/01/2024 1\n\nErr", "or - Sync\n", "no Error\n"}, "2", "1"},
    };
    for (const auto& c : cases) {
        DlgRecuperarDatos::ActualizadorDeProgreso counter(lines, errors);
        for (const std::string& block : c.blocks)
            EXPECT_EQ(counter.Write(block.data(), static_cast<int>(block.size())),
                      static_cast<int>(block.size()));
        counter.Show();
        EXPECT_EQ(lines->GetLabel(), c.lines);
        EXPECT_EQ(errors->GetLabel(), c.errors);
    }
}

} // namespace

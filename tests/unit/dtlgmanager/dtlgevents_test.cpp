/*
 * Checks the response event classes: accessors out of range give neutral values, array getters
 * collect every value in order, GetArrayString takes a single array value as is and otherwise
 * converts each loose value while logging one error, and a clone keeps its values after the
 * original is gone. It also checks that the four event classes can be created by name and start
 * empty, and that a static event table routes each response type to its own entry. LogRecorder
 * becomes the active wxLog target when constructed and gives the previous target back when
 * destroyed, keeping only error-level messages, so it has to exist before the calls whose logging
 * is checked.
 */
#include "dtlgmanager/dtlgmanager.h"
#include "responsesink.h"

#include <gtest/gtest.h>
#include <wx/log.h>

namespace {

// Keeps the error messages logged while it is active.
class LogRecorder : public wxLog
{
public:
    // SetActiveTarget hands back the target it replaces, which is kept so the destructor can put
    // it back.
    LogRecorder() : m_previous(wxLog::SetActiveTarget(this)) {}
    // Nested recorders are destroyed in reverse order, so each one restores the target that was
    // active before it.
    ~LogRecorder() override { wxLog::SetActiveTarget(m_previous); }

    std::vector<wxString> errors;

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) override
    {
        // Only errors are kept; messages of any other level are dropped and reach no other log.
        if (level == wxLOG_Error)
            errors.push_back(msg);
    }

private:
    wxLog* m_previous;
};

class ResponseEvents : public ::testing::Test
{
protected:
    void SetUp() override { InitConsoleToolkit(); }
};

// One long value is added, so only index 0 is inside the event's values.
TEST_F(ResponseEvents, AccessorsPastTheEndGiveNeutralValues)
{
    wxDataloggerResponseEvent e(wxEVT_DATALOGGER_CURSOR);
    e.AddValue(wxVariant(42L));
    EXPECT_EQ(e.GetLong(0), 42);
    for (int i : {1, -1}) {
        EXPECT_EQ(e.GetLong(i), 0);
        EXPECT_EQ(e.GetInt(i), 0);
        EXPECT_EQ(e.GetFloat(i), 0.0f);
        EXPECT_EQ(e.GetString(i), "");
        EXPECT_FALSE(e.GetDateTime(i).IsValid());
        // An out-of-range value has an empty type name instead of failing.
        EXPECT_EQ(e.GetValueType(i), "");
    }
    // An event with no values must give empty arrays of each kind.
    wxDataloggerResponseEvent none(wxEVT_DATALOGGER_INPUT_VALUES);
    EXPECT_TRUE(none.GetArrayFloat().empty());
    EXPECT_TRUE(none.GetArrayLong().empty());
    // The recorder is created just before GetArrayString so the check proves that an empty event
    // logs no error, unlike loose strings below.
    LogRecorder log;
    EXPECT_TRUE(none.GetArrayString().empty());
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(ResponseEvents, ArraysReadEveryValueInOrder)
{
    wxDataloggerResponseEvent e(wxEVT_DATALOGGER_INPUT_VALUES);
    // 2147483648.0 lies beyond the range of a 32-bit int but is exactly 2^31, so it survives as a
    // float unchanged.
    for (double v : {1.5, -2.25, 2147483648.0})
        e.AddValue(wxVariant(v));
    EXPECT_EQ(e.GetArrayFloat(), (FloatArray{1.5f, -2.25f, 2147483648.0f}));
    wxDataloggerResponseEvent nodes(wxEVT_ORVANE_NODE_LIST);
    for (long n : {5L, 9L, 12L})
        nodes.AddValue(wxVariant(n));
    // The node list is three longs, read back by index in the order they were added.
    const wxArrayLong longs = nodes.GetArrayLong();
    ASSERT_EQ(longs.size(), 3u);
    EXPECT_EQ(longs[2], 12);
}

TEST_F(ResponseEvents, ArrayStringWantsOneArrayAndCopesWithLooseStrings)
{
    wxArrayString names;
    names.Add("T");
    names.Add("HR");
    wxDataloggerResponseEvent whole(wxEVT_DATALOGGER_INPUT_NAMES);
    // The whole array is added as a single value, which is the form GetArrayString expects.
    whole.AddValue(wxVariant(names));
    wxDataloggerResponseEvent loose(wxEVT_DATALOGGER_INPUT_NAMES);
    loose.AddValue(wxVariant("T"));
    // A loose string and a loose long, which GetArrayString has to turn into strings.
    loose.AddValue(wxVariant(3L));

    LogRecorder log;
    // The single array value is given back as is, without any logged error.
    EXPECT_EQ(whole.GetArrayString(), names);
    EXPECT_TRUE(log.errors.empty());
    const wxArrayString all = loose.GetArrayString();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], "T");
    // The long 3 is converted to the string "3", keeping its position after "T".
    EXPECT_EQ(all[1], "3");
    // Two loose values still log just one error, not one per value.
    ASSERT_EQ(log.errors.size(), 1u);
    // The exact message text is pinned.
    EXPECT_EQ(log.errors[0], wxString(L"Añadir el objeto de tipo ArrayString de una vez!"));
}

TEST_F(ResponseEvents, AResponseStaysWithItsTargetAndItsCloneOwnsItsValues)
{
    auto original = std::make_unique<wxDataloggerResponseEvent>(wxEVT_DATALOGGER_INPUT_UNIT);
    original->AddValue(wxVariant(wxString(L"\u00B0C")));
    // A response is created with id 0 and no event object, and it does not propagate to parent
    // handlers.
    EXPECT_EQ(original->GetId(), 0);
    EXPECT_EQ(original->GetEventObject(), nullptr);
    EXPECT_TRUE(original->IsAllowed());
    EXPECT_FALSE(original->ShouldPropagate());

    std::unique_ptr<wxEvent> clone(original->Clone());
    // The original is destroyed before the clone is read, so the clone must hold its own copy of
    // the string.
    original.reset();
    auto& copy = dynamic_cast<wxDataloggerResponseEvent&>(*clone);
    EXPECT_EQ(copy.GetString(0), wxString(L"\u00B0C"));
    EXPECT_FALSE(copy.ShouldPropagate());

    // The Orvane payload classes share the same rule of not propagating.
    wxOrvaneChannelInfoEvent channel(wxEVT_ORVANE_CHANNEL_INFO);
    EXPECT_FALSE(channel.ShouldPropagate());
}

TEST_F(ResponseEvents, ClassesAreKnownByNameAndStartEmpty)
{
    for (const char* name : {"wxDataloggerResponseEvent", "wxOrvaneNodeInfoEvent", "wxOrvaneChannelInfoEvent",
                             "wxOrvaneChannelCalibrationEvent"}) {
        // Creation by name works only for classes registered with wxWidgets' dynamic class
        // information; the cast below checks each one is an event.
        std::unique_ptr<wxObject> object(wxCreateDynamicObject(name));
        auto* event = dynamic_cast<wxEvent*>(object.get());
        ASSERT_NE(event, nullptr) << name;
        // Default-constructed events have no type yet.
        EXPECT_EQ(event->GetEventType(), wxEVT_NULL) << name;
    }
    wxOrvaneNodeInfoEvent node;
    EXPECT_EQ(node.m_info.m_id, 0);
    EXPECT_EQ(node.m_info.m_numChannels, 0);
    EXPECT_EQ(node.m_info.m_name, "");
    wxOrvaneChannelCalibrationEvent calibration;
    // A default calibration has no points, and its array is zeroed up to index 5 at least.
    EXPECT_EQ(calibration.m_calibration.m_numPoints, 0);
    EXPECT_EQ(calibration.m_calibration.m_y[5], 0.0f);
}

// A window that binds every response type in its static event table.
class TableWindow : public wxEvtHandler
{
public:
    std::vector<wxEventType> seen;

private:
    // Each handler records the type it received, so the test can compare the order of dispatch
    // with the order sent.
    void OnResponse(wxDataloggerResponseEvent& e) { seen.push_back(e.GetEventType()); }
    void OnNode(wxOrvaneNodeInfoEvent& e) { seen.push_back(e.GetEventType()); }
    void OnChannel(wxOrvaneChannelInfoEvent& e) { seen.push_back(e.GetEventType()); }
    void OnCalibration(wxOrvaneChannelCalibrationEvent& e) { seen.push_back(e.GetEventType()); }

    wxDECLARE_EVENT_TABLE();
};

// Each entry binds one type to a handler; node info, channel info and channel calibration need
// their own event classes, and the rest share the generic response.
wxBEGIN_EVENT_TABLE(TableWindow, wxEvtHandler)
    EVT_DATALOGGER_CONNECTED(wxID_ANY, TableWindow::OnResponse)
    EVT_DATALOGGER_DONE(wxID_ANY, TableWindow::OnResponse)
    EVT_DATALOGGER_ERROR(wxID_ANY, TableWindow::OnResponse)
    EVT_DATALOGGER_INPUT_VALUE(wxID_ANY, TableWindow::OnResponse)
    EVT_DATALOGGER_INPUT_NAME(wxID_ANY, TableWindow::OnResponse)
    EVT_DATALOGGER_INPUT_UNIT(wxID_ANY, TableWindow::OnResponse)
    EVT_DATALOGGER_NUM_INPUTS(wxID_ANY, TableWindow::OnResponse)
    EVT_DATALOGGER_INPUT_VALUES(wxID_ANY, TableWindow::OnResponse)
    EVT_DATALOGGER_INPUT_NAMES(wxID_ANY, TableWindow::OnResponse)
    EVT_DATALOGGER_INPUT_UNITS(wxID_ANY, TableWindow::OnResponse)
    EVT_DATALOGGER_PROGRAM_STATUS(wxID_ANY, TableWindow::OnResponse)
    EVT_DATALOGGER_DATE_TIME(wxID_ANY, TableWindow::OnResponse)
    EVT_DATALOGGER_DATA_RETRIEVED(wxID_ANY, TableWindow::OnResponse)
    EVT_DATALOGGER_CURSOR(wxID_ANY, TableWindow::OnResponse)
    EVT_DATALOGGER_DISCONNECTED(wxID_ANY, TableWindow::OnResponse)
    EVT_DATALOGGER_PROGRAM_SENT(wxID_ANY, TableWindow::OnResponse)
    EVT_DATALOGGER_PROGRAM_RETRIEVED(wxID_ANY, TableWindow::OnResponse)
    EVT_DATALOGGER_IDLE(wxID_ANY, TableWindow::OnResponse)
    EVT_DATALOGGER_COMMAND_EXECUTED(wxID_ANY, TableWindow::OnResponse)
    EVT_ORVANE_NODE_LIST(wxID_ANY, TableWindow::OnResponse)
    EVT_ORVANE_NODE_INFO(wxID_ANY, TableWindow::OnNode)
    EVT_ORVANE_CHANNEL_INFO(wxID_ANY, TableWindow::OnChannel)
    EVT_ORVANE_SENSORS_FOUND(wxID_ANY, TableWindow::OnResponse)
    EVT_ORVANE_CHANNEL_CALIBRATION(wxID_ANY, TableWindow::OnCalibration)
    EVT_ORVANE_MEM_DUMP_DONE(wxID_ANY, TableWindow::OnResponse)
wxEND_EVENT_TABLE()

TEST_F(ResponseEvents, EveryTypeHasItsOwnEventTableEntryInOrderOfCreation)
{
    // Within each group the type values must rise in the order listed here.
    const std::vector<wxEventType> generic = {
        wxEVT_DATALOGGER_CONNECTED,     wxEVT_DATALOGGER_DONE,          wxEVT_DATALOGGER_ERROR,
        wxEVT_DATALOGGER_INPUT_VALUE,   wxEVT_DATALOGGER_INPUT_NAME,    wxEVT_DATALOGGER_INPUT_UNIT,
        wxEVT_DATALOGGER_NUM_INPUTS,    wxEVT_DATALOGGER_INPUT_VALUES,  wxEVT_DATALOGGER_INPUT_NAMES,
        wxEVT_DATALOGGER_INPUT_UNITS,   wxEVT_DATALOGGER_PROGRAM_STATUS, wxEVT_DATALOGGER_DATE_TIME,
        wxEVT_DATALOGGER_DATA_RETRIEVED, wxEVT_DATALOGGER_CURSOR,       wxEVT_DATALOGGER_DISCONNECTED,
        wxEVT_DATALOGGER_PROGRAM_SENT,  wxEVT_DATALOGGER_PROGRAM_RETRIEVED, wxEVT_DATALOGGER_IDLE,
        wxEVT_DATALOGGER_COMMAND_EXECUTED};
    const std::vector<wxEventType> orvane = {wxEVT_ORVANE_NODE_LIST, wxEVT_ORVANE_NODE_INFO,
                                             wxEVT_ORVANE_CHANNEL_INFO, wxEVT_ORVANE_SENSORS_FOUND,
                                             wxEVT_ORVANE_CHANNEL_CALIBRATION, wxEVT_ORVANE_MEM_DUMP_DONE};
    for (const auto* types : {&generic, &orvane})
        for (size_t i = 1; i < types->size(); ++i)
            EXPECT_GT((*types)[i], (*types)[i - 1]) << i;

    // Each event is built with the class its table entry expects, so its handler receives an
    // object of the type it declares.
    TableWindow window;
    std::vector<wxEventType> sent;
    for (const auto* types : {&generic, &orvane})
        for (wxEventType type : *types) {
            std::unique_ptr<wxEvent> e;
            if (type == wxEVT_ORVANE_NODE_INFO)
                e = std::make_unique<wxOrvaneNodeInfoEvent>(type);
            else if (type == wxEVT_ORVANE_CHANNEL_INFO)
                e = std::make_unique<wxOrvaneChannelInfoEvent>(type);
            else if (type == wxEVT_ORVANE_CHANNEL_CALIBRATION)
                e = std::make_unique<wxOrvaneChannelCalibrationEvent>(type);
            else
                e = std::make_unique<wxDataloggerResponseEvent>(type);
            // ProcessEvent returns true only if some entry handled the event, so a type missing
            // from the table fails here.
            EXPECT_TRUE(window.ProcessEvent(*e));
            sent.push_back(type);
        }
    // Every type reached a handler once, in the order it was sent.
    EXPECT_EQ(window.seen, sent);
}

} // namespace

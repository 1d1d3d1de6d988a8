/*
 * Turns one queued request into a call on the manager's driver and builds the answer event for it.
 * Execute runs on the worker thread and picks the driver call by the command code. It reads the
 * call's arguments by position from the parameters the manager added, and wraps the result in a
 * wxDataloggerResponseEvent. A failing driver gives an error event with no values, except a
 * program upload, whose error carries the station's status. Text crosses between the driver's
 * CP1252 strings and wxString through the conversion helpers.
 */
#include "dtlgmanager/dtlgcommand.h"

#include "drivers/dataloggerinterface.h"
#include "dtlgmanager/dtlgevents.h"
#include "dtlgmanager/dtlgmanager.h"
#include "dtlgmanager/wallclock.h"
#include "streams/cp1252.h"

#include <string>

namespace {

// Converts each CP1252 text to a wxString, keeping order; an empty vector gives an empty array.
wxArrayString ToArray(const std::vector<std::string>& texts)
{
    wxArrayString all;
    for (const std::string& t : texts)
        all.Add(Cp1252ToWx(t));
    return all;
}

} // namespace

std::unique_ptr<wxDataloggerResponseEvent> NewResponse(wxEventType type,
                                                       std::initializer_list<wxVariant> values)
{
    auto event = std::make_unique<wxDataloggerResponseEvent>(type);
    for (const wxVariant& v : values)
        event->AddValue(v);
    return event;
}

std::unique_ptr<wxDataloggerResponseEvent> NewError()
{
    return NewResponse(wxEVT_DATALOGGER_ERROR);
}

// Only the event type depends on ok; neither outcome carries values.
std::unique_ptr<wxDataloggerResponseEvent> NewResult(bool ok, wxEventType success)
{
    return NewResponse(ok ? success : static_cast<wxEventType>(wxEVT_DATALOGGER_ERROR));
}

// The handler is fixed here, so a later SetHandler on the manager does not redirect this command;
// with a null handler the manager must not be null.
DataloggerCommand::DataloggerCommand(DataloggerManager* manager, wxEvtHandler* handler, int code)
    : m_manager(manager), m_handler(handler ? handler : manager->GetHandler()), m_code(code)
{
}

std::unique_ptr<wxEvent> DataloggerCommand::Execute()
{
    DataloggerInterface* d = m_manager->GetDatalogger();
    // With no driver set, every code, disconnect included, is answered with an error.
    if (!d)
        return NewError();

    switch (m_code) {
    case CMD_DISCONNECT:
        // Its result is ignored: the worker drops a disconnect's answer, and JoinWorker reports
        // the disconnection to the sink instead.
        d->Disconnect();
        return NewResponse(wxEVT_DATALOGGER_DISCONNECTED);
    case CMD_GET_INPUT_VALUE: {
        float value = 0;
        if (!d->GetInputValue(GetInt(0), &value))
            return NewError();
        // Widened to double for the variant; the event's GetFloat narrows it back.
        return NewResponse(wxEVT_DATALOGGER_INPUT_VALUE, {wxVariant(static_cast<double>(value))});
    }
    case CMD_GET_INPUT_NAME:
    case CMD_GET_INPUT_UNIT: {
        std::string text;
        const bool name = m_code == CMD_GET_INPUT_NAME;
        if (!(name ? d->GetInputName(GetInt(0), &text) : d->GetInputUnit(GetInt(0), &text)))
            return NewError();
        return NewResponse(name ? wxEVT_DATALOGGER_INPUT_NAME : wxEVT_DATALOGGER_INPUT_UNIT,
                           {wxVariant(Cp1252ToWx(text))});
    }
    case CMD_GET_NUM_INPUTS: {
        int count = 0;
        if (!d->GetNumInputs(&count))
            return NewError();
        return NewResponse(wxEVT_DATALOGGER_NUM_INPUTS, {wxVariant(static_cast<long>(count))});
    }
    case CMD_GET_INPUT_VALUES: {
        std::vector<float> values;
        if (!d->GetInputValues(&values))
            return NewError();
        // One double per input, in the driver's order, read back with GetArrayFloat.
        auto event = NewResponse(wxEVT_DATALOGGER_INPUT_VALUES);
        for (float v : values)
            event->AddValue(wxVariant(static_cast<double>(v)));
        return event;
    }
    case CMD_GET_INPUT_NAMES:
    case CMD_GET_INPUT_UNITS: {
        std::vector<std::string> texts;
        const bool names = m_code == CMD_GET_INPUT_NAMES;
        if (!(names ? d->GetInputNames(&texts) : d->GetInputUnits(&texts)))
            return NewError();
        // The whole list goes as one arrstring value, which GetArrayString returns directly.
        return NewResponse(names ? wxEVT_DATALOGGER_INPUT_NAMES : wxEVT_DATALOGGER_INPUT_UNITS,
                           {wxVariant(ToArray(texts))});
    }
    case CMD_GET_PROGRAM_STATUS: {
        int status = 0;
        if (!d->GetProgramStatus(&status))
            return NewError();
        return NewResponse(wxEVT_DATALOGGER_PROGRAM_STATUS, {wxVariant(static_cast<long>(status))});
    }
    case CMD_GET_DATE_TIME: {
        // A reading that is no date (month 13, 31 February, 25:00) is refused rather than
        // turned into another date.
        WallClock c;
        if (!d->GetDateTime(&c.day, &c.month, &c.year, &c.hour, &c.minute, &c.second))
            return NewError();
        const wxDateTime when = WallClockToDateTime(c);
        if (!when.IsValid())
            return NewError();
        return NewResponse(wxEVT_DATALOGGER_DATE_TIME, {wxVariant(when)});
    }
    case CMD_SET_DATE_TIME: {
        // An absent parameter reads as the invalid date, so the station is not touched.
        const wxDateTime when = GetDateTime(0);
        if (!when.IsValid())
            return NewError();
        const WallClock c = DateTimeToWallClock(when);
        return NewResult(d->SetDateTime(c.day, c.month, c.year, c.hour, c.minute, c.second),
                         wxEVT_DATALOGGER_DONE);
    }
    case CMD_RETRIEVE_DATA:
        // Parameter 0 is the output stream and parameter 1 the all flag; the format is always 1.
        return NewResult(d->RetrieveData(static_cast<OutStreamInterface*>(GetVoidPtr(0)), GetBool(1), 1),
                         wxEVT_DATALOGGER_DATA_RETRIEVED);
    case CMD_RESET:
        return NewResult(d->Reset(), wxEVT_DATALOGGER_DONE);
    case CMD_SET_NEW_DATA_CURSOR:
        return NewResult(d->SetNewDataCursor(static_cast<unsigned>(GetLong(0))), wxEVT_DATALOGGER_DONE);
    case CMD_GET_NEW_DATA_CURSOR:
    case CMD_GET_STORE_CURSOR: {
        unsigned cursor = 0;
        // Both cursors answer with the same event type, so the handler has to know which one it
        // asked for.
        if (!(m_code == CMD_GET_STORE_CURSOR ? d->GetStoreCursor(&cursor) : d->GetNewDataCursor(&cursor)))
            return NewError();
        return NewResponse(wxEVT_DATALOGGER_CURSOR, {wxVariant(static_cast<long>(cursor))});
    }
    case CMD_SEND_PROGRAM: {
        // Kept when the driver never sets the status.
        int status = UPLOAD_NO_ANSWER;
        // A failure carries the status too: the station's refusal code says why.
        if (!d->SendProgram(static_cast<InStreamInterface*>(GetVoidPtr(0)), &status))
            return NewResponse(wxEVT_DATALOGGER_ERROR, {wxVariant(static_cast<long>(status))});
        return NewResponse(wxEVT_DATALOGGER_PROGRAM_SENT, {wxVariant(static_cast<long>(status))});
    }
    case CMD_RETRIEVE_PROGRAM: {
        int status = DOWNLOAD_FAILED;
        if (!d->RetrieveProgram(static_cast<OutStreamInterface*>(GetVoidPtr(0)), &status))
            return NewError();
        return NewResponse(wxEVT_DATALOGGER_PROGRAM_RETRIEVED, {wxVariant(static_cast<long>(status))});
    }
    case CMD_ERASE:
        return NewResult(d->Erase(), wxEVT_DATALOGGER_DONE);
    case CMD_EXECUTE_COMMAND:
        // The terminal shows whatever came back, so a failure still completes the command.
        d->ExecuteCommand(WxToCp1252(GetString(0)), static_cast<OutStreamInterface*>(GetVoidPtr(1)));
        return NewResponse(wxEVT_DATALOGGER_COMMAND_EXECUTED);
    // Any other code gets an error.
    default:
        return NewError();
    }
}

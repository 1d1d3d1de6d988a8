#ifndef VEXLIB_DTLGMANAGER_DTLGCOMMAND_H
#define VEXLIB_DTLGMANAGER_DTLGCOMMAND_H

#include "dtlgmanager/valuelist.h"

#include <memory>
#include <wx/datetime.h>
#include <wx/event.h>
#include <wx/variant.h>

class DataloggerManager;

enum DataloggerCommandCode
{
    CMD_DISCONNECT = 0,
    CMD_GET_INPUT_VALUE,
    CMD_GET_INPUT_NAME,
    CMD_GET_INPUT_UNIT,
    CMD_GET_NUM_INPUTS,
    CMD_GET_INPUT_VALUES,
    CMD_GET_INPUT_NAMES,
    CMD_GET_INPUT_UNITS,
    CMD_GET_PROGRAM_STATUS,
    CMD_GET_DATE_TIME,
    CMD_SET_DATE_TIME,
    CMD_RETRIEVE_DATA,
    CMD_RESET,
    CMD_SET_NEW_DATA_CURSOR,
    CMD_GET_NEW_DATA_CURSOR,
    CMD_SEND_PROGRAM,
    CMD_RETRIEVE_PROGRAM,
    CMD_ERASE,
    CMD_GET_STORE_CURSOR,
    CMD_EXECUTE_COMMAND,
};

// One request: the operation to run on the manager's driver, its parameters, and the handler
// that receives the answer.
class DataloggerCommand
{
public:
    // A NULL handler stands for the manager's sink as it is now.
    DataloggerCommand(DataloggerManager* manager, wxEvtHandler* handler, int code);
    virtual ~DataloggerCommand() {}

    // Runs the operation (on the worker thread) and returns its answer, never NULL.
    virtual std::unique_ptr<wxEvent> Execute();
    // The command that ends the worker.
    virtual bool IsDisconnect() const { return m_code == CMD_DISCONNECT; }

    wxEvtHandler* GetHandler() const { return m_handler; }

    void AddParam(const wxVariant& param) { m_params.Add(param); }
    // A missing parameter gives 0, an empty string, the invalid date, false or NULL.
    long GetLong(int i) const { return m_params.GetLong(i); }
    int GetInt(int i) const { return static_cast<int>(GetLong(i)); }
    wxString GetString(int i) const { return m_params.GetString(i); }
    wxDateTime GetDateTime(int i) const { return m_params.GetDateTime(i); }
    bool GetBool(int i) const { return m_params.GetBool(i); }
    void* GetVoidPtr(int i) const { return m_params.GetVoidPtr(i); }

protected:
    DataloggerManager* m_manager;
    wxEvtHandler* m_handler;
    int m_code;

private:
    ValueList m_params;
};

class wxDataloggerResponseEvent;

// Answers built by the commands. A failure carries no values.
std::unique_ptr<wxDataloggerResponseEvent> NewResponse(wxEventType type,
                                                       std::initializer_list<wxVariant> values = {});
std::unique_ptr<wxDataloggerResponseEvent> NewError();
// The success type when ok, else the error.
std::unique_ptr<wxDataloggerResponseEvent> NewResult(bool ok, wxEventType success);

#endif

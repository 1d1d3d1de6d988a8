#ifndef VEXLIB_DATALOGGERORVANE_H
#define VEXLIB_DATALOGGERORVANE_H

#include "drivers/dataloggerlines.h"
#include "drivers/orvaneinterface.h"
#include "streams/timing.h"

#include <atomic>
#include <string>
#include <vector>

// The driver of the Orvane family: two command modes, normal (prompt '*') and configuration
// (prompt '#'); every operation first brings the datalogger to the mode it needs.
class DataloggerOrvane : public OrvaneInterface
{
public:
    // The port is not owned; the clock times every wait on the station.
    explicit DataloggerOrvane(ComInterface* port, Clock& clock = SystemClock());

    void Release() override { delete this; }
    ComInterface* GetPort() override { return m_port; }
    void Abort() override;
    void ClearAbort() override;
    int Connect() override;
    int Disconnect() override;

    bool GetInputValue(int input, float* value) override;
    bool GetNumInputs(int* count) override;
    bool GetProgramStatus(int* status) override;
    bool Reset() override;
    bool GetDateTime(int* day, int* month, int* year, int* hour, int* minute, int* second) override;
    bool SetDateTime(int day, int month, int year, int hour, int minute, int second) override;
    bool RetrieveData(OutStreamInterface* out, bool all, int format) override;
    bool Erase() override;
    bool SetNewDataCursor(unsigned position) override;
    bool GetNewDataCursor(unsigned* position) override;
    bool GetStoreCursor(unsigned* position) override;
    bool SendProgram(InStreamInterface* in, int* status) override;
    bool RetrieveProgram(OutStreamInterface* out, int* status) override;
    bool GetInputName(int input, std::string* name) override;
    bool GetInputUnit(int input, std::string* unit) override;
    bool GetInputValues(std::vector<float>* values) override;
    bool GetInputUnits(std::vector<std::string>* units) override;
    bool GetInputNames(std::vector<std::string>* names) override;
    bool ExecuteCommand(const std::string& text, OutStreamInterface* out) override;

    bool FindSensors(int* count) override;
    bool GetChannelInfo(int node, int channel, ChannelInfo* info) override;
    bool GetNodeInfo(int node, NodeInfo* info) override;
    bool ConnectChannel(int node, int channel, int logicalChannel) override;
    bool DisconnectChannel(int node, int channel) override;
    bool DisconnectAll() override;
    bool MemDump(OutStreamInterface* out, int format) override;
    bool RetrieveNetwork(OutStreamInterface* out) override;
    bool RetrieveDescriptors(OutStreamInterface* out) override;
    bool SetCalibration(int node, int channel, const CalibrationData* data) override;
    bool GetCalibration(int node, int channel, CalibrationData* data) override;
    bool GetLog(OutStreamInterface* out) override;
    bool GetDebugInfo(OutStreamInterface* out) override;
    bool DebugReset() override;
    bool GetNodeList(std::vector<int>* nodes) override;

    // The prompt the terminal expects is shared by every driver of the process; tests put it
    // back to normal mode so that their order does not matter.
    static void ResetTerminalPrompt() { s_terminalPrompt = kNormalPrompt; }

    // Indices into the command words.
    enum Word
    {
        W_INPUTVAL, W_INPUTNAME, W_INPUTUNIT, W_NINPUTS, W_DATE, W_TIME, W_ECHO, W_RESET, W_PROGSTAT,
        W_RETRIEVE, W_NODELIST, W_CONFIG, W_NODEINFO, W_CHINFO, W_VERBOSE, W_CONNECT, W_DISCONNECT,
        W_RETC, W_ERASE, W_STORC, W_MEMDUMP, W_RETNET, W_RETDESC, W_SETCAL, W_GETCAL, W_STORENDC,
        W_DINFO, W_DRESET, W_LOG, W_EXIT
    };

protected:
    // Destroyed only through Release.
    virtual ~DataloggerOrvane() {}

    static constexpr char kNormalPrompt = '*';
    static constexpr char kConfigPrompt = '#';

    bool SendLine(std::string text);
    bool ReadReply(std::string* reply, bool trim, int attempts);
    bool ExecCommand(int word, const std::string& args, std::string* reply, bool trim);
    char Synchronise();
    bool CheckPrompt(char expected);

private:
    // Reads byte by byte up to `end`, which is not copied; every other byte goes to out (when
    // there is one). False when the end does not come.
    bool CopyUntil(char end, OutStreamInterface* out);
    // The end of a transfer: true when it was DONE; otherwise the line is out of step.
    bool StreamCompleted(DriverLink::StreamEnd end);
    // Reads on to the prompt of `mode` that ends a transfer's answer; a line that does not come
    // to it is out of step until the next synchronisation.
    bool SettleAtPrompt(char mode);
    // A set-up command read through to its prompt; notes how long the answer took.
    bool SetUp(int word, const std::string& args);
    // The prompt of the mode, a quiet line, then the line of a transfer; false only when the
    // prompt cannot be had.
    bool BeginTransfer(char mode, const std::string& line);
    // The reply to a command word, copied up to the mode's prompt.
    bool TextUpToPrompt(char mode, int word, OutStreamInterface* out);
    void SendEscape();
    void Put(OutStreamInterface* out, const std::string& text);
    // One command whose reply is a list of lines.
    bool ListCommand(char mode, int word, const std::string& args, std::vector<std::string>* tokens);
    // One command of the mode's prompt with a trimmed reply.
    bool Command(char mode, int word, const std::string& args, std::string* reply);
    bool WaitForUploadHandshake();

    ComInterface* m_port;
    bool m_synced = false;
    std::atomic<bool> m_abort{false};
    std::vector<std::string> m_commandWords;
    DriverLink m_link;
    // The mode the station was left in while synchronised.
    char m_mode = kNormalPrompt;

    static std::atomic<char> s_terminalPrompt;
};

#endif

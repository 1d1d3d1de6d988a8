#ifndef TESTS_SUPPORT_FAKEDATALOGGER_H
#define TESTS_SUPPORT_FAKEDATALOGGER_H

#include "decoders/calibrationdata.h"
#include "decoders/netinfo_types.h"
#include "drivers/dataloggerinterface.h"
#include "drivers/orvaneinterface.h"
#include "streams/streams.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

// The bookkeeping of a fake driver: a log of the calls, the operations told to fail, and a
// one-shot hold that keeps the worker inside the next call of one operation until the test
// resumes it or aborts (or, for a driver that ignores abort, until the test resumes it; a hold
// never outlasts 30 s).
class FakeDriverCore
{
public:
    // Logs call ("Name(args)"); blocks while the test holds this operation; true unless the
    // operation is told to fail or was aborted while held.
    bool Enter(const std::string& call);

    void Fail(const std::string& op, bool fail = true);
    void HoldIn(const std::string& op, bool abortable = true);
    bool Held() const;
    bool AbortStands() const;
    // Waits until the worker is inside the held operation; false after 10 s.
    bool WaitHeld();
    void Resume();
    // Logs "Abort(busy)" when an operation is held, else "Abort", and lets it go as failed. The
    // abort stands until ClearAbortCall: every operation entered meanwhile fails.
    void AbortCall();
    void ClearAbortCall();

    std::vector<std::string> Calls() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_calls;
    std::set<std::string> m_failing;
    std::string m_hold;
    bool m_held = false;
    bool m_abortable = true;
    bool m_aborted = false;
    bool m_abortStands = false;
};

// Writes text into out, as a driver fills the stream of a transfer.
bool WriteText(OutStreamInterface* out, const std::string& text);

// The canned answers of the fake drivers.
struct FakeReadings
{
    float inputValue = 21.5f;
    std::string inputName = "Temp\xB0";
    std::string inputUnit = "\xB0" "C";
    int numInputs = 3;
    std::vector<float> inputValues{1.5f, -2.25f, NO_INPUT_VALUE};
    std::vector<std::string> inputNames{"T", "HR"};
    std::vector<std::string> inputUnits{"\xB0" "C", "%"};
    int programStatus = 2;
    int clock[6] = {29, 2, 2024, 23, 59, 58};
    unsigned newDataCursor = 1234;
    unsigned storeCursor = 5678;
    int sendStatus = UPLOAD_ACCEPTED;
    int retrieveStatus = DOWNLOAD_OK;
    std::string transferText = "bytes";
    // Orvane.
    int sensorsFound = 7;
    std::vector<int> nodes{5, 9, 12};
    std::map<int, std::string> nodeNames{{5, "Norte"}, {9, "Sur"}, {12, "Este"}};
    ChannelInfo channel = [] {
        ChannelInfo c;
        c.m_name = "Temp";
        c.m_text = "Aire \xB0" "C";
        c.m_byte40 = 40;
        c.m_channel = 1;
        c.m_logicalChannel = 4;
        c.m_byte42 = 42;
        c.m_value = 65535;
        return c;
    }();
    CalibrationData calibration = [] {
        CalibrationData c;
        for (int i = 0; i < 6; ++i) {
            c.m_x[i] = 0.5f * i;
            c.m_y[i] = 10.0f * i;
        }
        c.m_numPoints = 5;
        return c;
    }();
    std::string debugInfo = "DBG";
    std::string log = "LOG";
};

// A driver over no port at all, for the command manager's tests.
template <class Interface>
class FakeDriverOf : public Interface, public FakeDriverCore, public FakeReadings
{
public:
    void Release() override {}
    ComInterface* GetPort() override { return nullptr; }
    void Abort() override { AbortCall(); }
    void ClearAbort() override { ClearAbortCall(); }
    int Connect() override { return Enter("Connect()") ? 0 : 1; }
    int Disconnect() override
    {
        Enter("Disconnect()");
        return 1;
    }
    bool GetInputValue(int input, float* value) override
    {
        return Out(Enter("GetInputValue(" + std::to_string(input) + ")"), value, inputValue);
    }
    bool GetNumInputs(int* count) override { return Out(Enter("GetNumInputs()"), count, numInputs); }
    bool GetProgramStatus(int* status) override
    {
        return Out(Enter("GetProgramStatus()"), status, programStatus);
    }
    bool Reset() override { return Enter("Reset()"); }
    bool GetDateTime(int* day, int* month, int* year, int* hour, int* minute, int* second) override
    {
        if (!Enter("GetDateTime()"))
            return false;
        int* out[6] = {day, month, year, hour, minute, second};
        for (int i = 0; i < 6; ++i)
            *out[i] = clock[i];
        return true;
    }
    bool SetDateTime(int day, int month, int year, int hour, int minute, int second) override
    {
        return Enter("SetDateTime(" + Join({day, month, year, hour, minute, second}) + ")");
    }
    bool RetrieveData(OutStreamInterface* out, bool all, int format) override
    {
        return Enter("RetrieveData(" + Join({all, format}) + ")") && WriteText(out, transferText);
    }
    bool Erase() override { return Enter("Erase()"); }
    bool SetNewDataCursor(unsigned position) override
    {
        return Enter("SetNewDataCursor(" + std::to_string(position) + ")");
    }
    bool GetNewDataCursor(unsigned* position) override
    {
        return Out(Enter("GetNewDataCursor()"), position, newDataCursor);
    }
    bool GetStoreCursor(unsigned* position) override
    {
        return Out(Enter("GetStoreCursor()"), position, storeCursor);
    }
    bool SendProgram(InStreamInterface* in, int* status) override
    {
        char buf[16] = {};
        const int n = in ? in->Read(buf, sizeof buf) : 0;
        return Out(Enter("SendProgram(" + std::string(buf, n > 0 ? n : 0) + ")"), status, sendStatus);
    }
    bool RetrieveProgram(OutStreamInterface* out, int* status) override
    {
        return Out(Enter("RetrieveProgram()") && WriteText(out, transferText), status, retrieveStatus);
    }
    bool GetInputName(int input, std::string* name) override
    {
        return Out(Enter("GetInputName(" + std::to_string(input) + ")"), name, inputName);
    }
    bool GetInputUnit(int input, std::string* unit) override
    {
        return Out(Enter("GetInputUnit(" + std::to_string(input) + ")"), unit, inputUnit);
    }
    bool GetInputValues(std::vector<float>* values) override
    {
        return Out(Enter("GetInputValues()"), values, inputValues);
    }
    bool GetInputUnits(std::vector<std::string>* units) override
    {
        return Out(Enter("GetInputUnits()"), units, inputUnits);
    }
    bool GetInputNames(std::vector<std::string>* names) override
    {
        return Out(Enter("GetInputNames()"), names, inputNames);
    }
    bool ExecuteCommand(const std::string& text, OutStreamInterface* out) override
    {
        return Enter("ExecuteCommand(" + text + ")") && WriteText(out, transferText);
    }

protected:
    // Fills an output only on success, as the drivers do.
    template <class T, class V> static bool Out(bool ok, T* out, const V& value)
    {
        if (ok)
            *out = value;
        return ok;
    }
    static std::string Join(std::initializer_list<int> values)
    {
        std::string text;
        for (int v : values)
            text += (text.empty() ? "" : ",") + std::to_string(v);
        return text;
    }
};

// Stands for a Selvio driver: not an Orvane one.
using FakeDatalogger = FakeDriverOf<DataloggerInterface>;

class FakeOrvane : public FakeDriverOf<OrvaneInterface>
{
public:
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

    // The table the last SetCalibration received.
    CalibrationData received;
};

// A file a window hands over: keeps what it is given (up to room bytes, as a full disk would)
// and counts its releases instead of deleting itself.
class FakeFile : public OutStreamInterface
{
public:
    void Release() override { ++releases; }
    int Write(const void* data, int size) override;

    std::string text;
    size_t room = std::string::npos;
    int releases = 0;
};

#endif

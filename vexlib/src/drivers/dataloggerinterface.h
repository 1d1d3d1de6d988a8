#ifndef VEXLIB_DATALOGGERINTERFACE_H
#define VEXLIB_DATALOGGERINTERFACE_H

#include <string>
#include <vector>

class ComInterface;
class InStreamInterface;
class OutStreamInterface;

// An input the datalogger cannot give a value for.
const float NO_INPUT_VALUE = 2147483648.0f;

// Program state (GetProgramStatus), program upload (SendProgram) and program download
// (RetrieveProgram) status codes.
enum
{
    UPLOAD_ACCEPTED = 0,
    UPLOAD_NO_ANSWER = 5,
    DOWNLOAD_OK = 0,
    DOWNLOAD_NO_PROGRAM = 1,
    DOWNLOAD_FAILED = 2,
};

// The command interface of a datalogger driver. Every operation but Abort runs on the
// connection's worker thread; bool results are true on success. A driver is destroyed only
// through Release.
class DataloggerInterface
{
public:
    virtual void Release() = 0;
    virtual ComInterface* GetPort() = 0;
    // From the main thread while the worker runs an operation. The request stands until
    // ClearAbort: every wait of the driver gives up on it.
    virtual void Abort() = 0;
    // 0 connected, 1 failed.
    virtual int Connect() = 0;
    // Always 1.
    virtual int Disconnect() = 0;
    virtual bool GetInputValue(int input, float* value) = 0;
    virtual bool GetNumInputs(int* count) = 0;
    virtual bool GetProgramStatus(int* status) = 0;
    virtual bool Reset() = 0;
    virtual bool GetDateTime(int* day, int* month, int* year, int* hour, int* minute, int* second) = 0;
    virtual bool SetDateTime(int day, int month, int year, int hour, int minute, int second) = 0;
    // format 1 decoded text, 0 raw bytes.
    virtual bool RetrieveData(OutStreamInterface* out, bool all, int format) = 0;
    virtual bool Erase() = 0;
    virtual bool SetNewDataCursor(unsigned position) = 0;
    virtual bool GetNewDataCursor(unsigned* position) = 0;
    virtual bool GetStoreCursor(unsigned* position) = 0;
    virtual bool SendProgram(InStreamInterface* in, int* status) = 0;
    virtual bool RetrieveProgram(OutStreamInterface* out, int* status) = 0;
    virtual bool GetInputName(int input, std::string* name) = 0;
    virtual bool GetInputUnit(int input, std::string* unit) = 0;
    virtual bool GetInputValues(std::vector<float>* values) = 0;
    virtual bool GetInputUnits(std::vector<std::string>* units) = 0;
    virtual bool GetInputNames(std::vector<std::string>* names) = 0;
    virtual bool ExecuteCommand(const std::string& text, OutStreamInterface* out) = 0;
    // Forgets an abort, in the port too; the manager calls it when it takes a request made after
    // the abort.
    virtual void ClearAbort() = 0;

protected:
    ~DataloggerInterface() {}
};

#endif

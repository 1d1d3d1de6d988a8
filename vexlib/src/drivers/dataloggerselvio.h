#ifndef VEXLIB_DATALOGGERSELVIO_H
#define VEXLIB_DATALOGGERSELVIO_H

#include "drivers/dataloggerinterface.h"
#include "drivers/dataloggerlines.h"
#include "streams/timing.h"

#include <atomic>
#include <string>

// The Selvio driver: CR-terminated command lines, replies up to the prompt '*', the record
// stream of RETRIEVE, and the program transfers SAVEP and LOADP guarded by CRC-16.
class DataloggerSelvio : public DataloggerInterface
{
public:
    // Indexes into the command words.
    enum Word
    {
        WORD_INPUTVAL,
        WORD_INPUTNAME,
        WORD_INPUTUNIT,
        WORD_NINPUTS,
        WORD_DATE,
        WORD_TIME,
        WORD_ECHO,
        WORD_RESET,
        WORD_PROGSTAT,
        WORD_RETRIEVE,
        WORD_VERBOSE,
        WORD_ERASE,
        WORD_USER,
    };

    // The port is not owned; the clock times every wait on the station.
    explicit DataloggerSelvio(ComInterface* port, Clock& clock = SystemClock());

    void Release() override;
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

    // The line layer every command goes through.
    bool SendLine(const std::string& line);
    bool ReadReply(std::string* reply, bool trim, int retries);
    // Looks for the prompt for searchMs at most, then switches echo and verbose mode off.
    char Synchronise(int searchMs);
    bool CheckPrompt(char expected);
    bool ExecCommand(int word, const std::string& args, std::string* reply, bool trim);

protected:
    virtual ~DataloggerSelvio() {}

private:
    // One command that must be answered, after the prompt check.
    bool Command(int word, const std::string& args, std::string* reply, bool trim = true);
    bool ListCommand(int word, std::vector<std::string>* items);
    bool ReadLength(unsigned* length);
    // Reads on to the prompt that ends a transfer's answer; a line that does not come to it is
    // out of step until the next synchronisation.
    bool SettleAtPrompt();
    // The answer to a set-up line, read through to its prompt; notes how long it took. False
    // when it did not come.
    bool SetUp(const std::string& line);

    ComInterface* m_port;
    bool m_synced = false;
    // Written by the main thread while the worker reads them.
    std::atomic<bool> m_abort{false};
    std::atomic<bool> m_busy{false};
    DriverLink m_link;
};

#endif

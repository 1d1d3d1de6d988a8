#ifndef SIM_SELVIOSTATION_H
#define SIM_SELVIOSTATION_H

#include "recordstream.h"
#include "selviomodel.h"
#include "stationprotocol.h"

#include <vector>

// The Selvio wire protocol: CR-terminated command lines, answers followed by CR LF and the
// prompt '*', a bare CR answered by the prompt alone.
class SelvioStation : public StationProtocol
{
public:
    SelvioModel& Model() { return m_model; }

    void OnLine(SimStation& station, const std::string& line) override;
    void OnRawBytes(SimStation& station, const std::string& bytes) override;
    void OnEscape(SimStation& station, EscapeMode mode) override;
    bool Echo() const override { return m_model.echo; }
    std::string Frame(const std::string& text) const override;
    bool ApplyModelLine(const ModelLine& line, std::string* error) override;

private:
    // One command; the answer text, or false when the station answers in its own way.
    bool Command(SimStation& station, const std::string& word, const std::string& args, std::string* answer);
    void Retrieve(SimStation& station, bool all);
    void SendProgramImage(SimStation& station);

    SelvioModel m_model;
    RecordStream m_transfer;
};

#endif

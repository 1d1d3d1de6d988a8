#ifndef SIM_ORVANESTATION_H
#define SIM_ORVANESTATION_H

#include "orvanemodel.h"
#include "recordstream.h"
#include "stationprotocol.h"


// The Orvane wire protocol: CR-terminated command lines in two modes, normal (prompt '*') and
// configuration (prompt '#', entered with "CONFIG", left with "EXIT"); answers followed by CR LF
// and the prompt of the mode; binary streams for data, program images, the sensor network, the
// descriptors, calibrations and the flash dump.
class OrvaneStation : public StationProtocol
{
public:
    OrvaneModel& Model() { return m_model; }

    void OnLine(SimStation& station, const std::string& line) override;
    void OnRawBytes(SimStation& station, const std::string& bytes) override;
    void OnEscape(SimStation& station, EscapeMode mode) override;
    bool Echo() const override { return m_model.echo; }
    std::string Frame(const std::string& text) const override;
    bool ApplyModelLine(const ModelLine& line, std::string* error) override;

private:
    // One command of either mode; the answer text, or false when the station answers in its own way.
    bool Common(SimStation& station, const std::string& word, const std::string& args, std::string* answer);
    bool Normal(SimStation& station, const std::string& word, const std::string& args, std::string* answer);
    bool Config(SimStation& station, const std::string& word, const std::string& args, std::string* answer);
    bool Network(const std::string& word, const std::string& args, std::string* answer);
    OrvaneChannel* FindChannel(const std::string& node, const std::string& channel);
    OrvaneNode* FindNode(const std::string& node);
    void Retrieve(SimStation& station, bool all);
    void SendProgramImage(SimStation& station);
    // The upload, block by block: handshake byte, header, the rest of the image with its CRC.
    void Upload(SimStation& station, const std::string& bytes);
    void SendBulkAnswer(SimStation& station, const std::string& bytes);

    enum class Raw { None, Handshake, Header, Body, Calibration };

    OrvaneModel m_model;
    RecordStream m_transfer;
    Raw m_raw = Raw::None;
    std::string m_upload; // the image received so far
};

#endif

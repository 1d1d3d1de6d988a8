#ifndef SIM_ORVANEMODEL_H
#define SIM_ORVANEMODEL_H

#include "calendar.h"
#include "decoders/calibrationdata.h"
#include "simtime.h"
#include "stationcommon.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct OrvaneRecord
{
    int64_t time = 0; // seconds since 01/01/2001 00:00:00
    std::vector<std::optional<float>> values;
};

struct OrvaneChannel
{
    std::string name;
    std::string text;
    int logical = -1; // the logical channel it is connected to; -1 none
    unsigned value = 0;
    CalibrationData calibration;
};

struct OrvaneNode
{
    unsigned id = 0; // the number shown to the user
    int address = 0; // the number the commands take
    std::string name;
    std::vector<OrvaneChannel> channels;
    int announced = -1; // the channel count its record gives; -1 as many as it has
};

// The channel count a node's record gives.
int AnnouncedChannels(const OrvaneNode& node);

struct OrvaneDescriptor
{
    std::string name;
    std::string units;
    int kind = 0;
    std::vector<float> values; // x, y pairs
    unsigned period = 0;
    int type = 0;
};

// What a simulated Orvane station holds.
struct OrvaneModel
{
    std::string header = "NV500";
    std::vector<StationInput> inputs; // numbered from 1 on the wire
    StationClock clock;
    int yearDigits = 2; // of the DATE answer
    int programStatus = 1;
    std::vector<OrvaneRecord> records;
    unsigned cursor = 0; // index of the first new record
    std::string program; // the stored image, header included; empty when there is none
    size_t programCapacity = 65535; // the largest image an upload may bring
    std::string loadpNoise; // bytes sent before the upload handshake
    bool loadpHandshake = true; // whether the upload handshake byte comes at all
    std::vector<OrvaneNode> nodes;
    std::vector<OrvaneDescriptor> descriptors;
    SimTime findTime = SimMs(4000); // how long the bus search takes
    int erasedPages = 1; // flash pages without data after the stored records
    std::string debugText = "Reinicios: 0\r\nErrores bus: 0";
    int debugResets = 0;
    std::string log = "Arranque";
    bool echo = true;
    bool verbose = true;
    char mode = '*'; // '*' normal, '#' configuration
};

int64_t OrvaneSeconds(const CivilTime& t);
void AddGeneratedRecords(OrvaneModel* model, size_t count, int64_t interval, const CivilTime& first);
// A program image: the 10-byte header (0x54, version, the image length, the body's CRC) and the body.
std::string MakeOrvaneProgram(const std::string& body);

// The wire forms of what the station sends.
std::string EncodeOrvaneRecord(const OrvaneRecord& record);
// The flash pages: the records in their dump framing, then the erased pages.
std::vector<std::string> FlashPages(const OrvaneModel& model);
std::string NetworkStream(const OrvaneModel& model);
std::string DescriptorTable(const OrvaneModel& model);
// The GETCAL block and the SETCAL packet's calibration part.
std::string CalibrationBlock(const CalibrationData& data);
bool ReadCalibrationPacket(const std::string& packet, int* node, int* channel, CalibrationData* data);

#endif

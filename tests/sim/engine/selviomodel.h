#ifndef SIM_SELVIOMODEL_H
#define SIM_SELVIOMODEL_H

#include "calendar.h"
#include "stationcommon.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using SelvioInput = StationInput;

struct SelvioRecord
{
    int64_t time = 0; // seconds since 01/01/1993 00:00:00
    std::vector<std::optional<float>> values;
};

// What a simulated Selvio station holds.
struct SelvioModel
{
    std::string header = "SELVIO";
    std::vector<SelvioInput> inputs; // numbered from 1 on the wire
    StationClock clock;
    int yearDigits = 4; // of the DATE answer: 2 or 4
    int programStatus = 1; // the PROGSTAT answer
    std::vector<SelvioRecord> records;
    unsigned cursor = 0; // index of the first new record
    std::string program; // the stored image; empty when there is none
    size_t programSize = 1024; // the image length an upload must have
    bool echo = true;
    bool verbose = true;
};

// Seconds since 01/01/1993 of a civil time, as records carry them.
int64_t SelvioSeconds(const CivilTime& t);
// `count` records `interval` seconds apart from `first`, one value per input, varying a little
// around the input's value; inputs without a value give missing values.
void AddGeneratedRecords(SelvioModel* model, size_t count, int64_t interval, const CivilTime& first);
// The wire form of one record: 0x02, the timestamp, the values (a missing one as a NaN).
std::string EncodeSelvioRecord(const SelvioRecord& record);

#endif

#ifndef VEXLIB_ORVANEPROGPARSER_H
#define VEXLIB_ORVANEPROGPARSER_H

#include "streams/streams.h"

#include <string>
#include <vector>

// The decoded content of one sensor-descriptor record.
struct SensorDescriptorData
{
    std::string m_name;
    std::string m_units;
    int m_kind = 0;
    std::vector<float> m_values; // (x, y) pairs: values 2i and 2i+1 are point i
    int m_statisticsPeriod = 0;
    int m_statisticsType = 0;
};

// One logical channel (sensor) of the user program, as the station describes it.
class SensorDescriptor
{
public:
    // A null source gives empty texts, no values and zeros.
    explicit SensorDescriptor(const SensorDescriptorData* source);

    std::string GetName() const { return m_data.m_name; }
    std::string GetUnits() const { return m_data.m_units; }
    int GetStatisticsPeriod() const { return m_data.m_statisticsPeriod; }
    int GetStatisticsType() const { return m_data.m_statisticsType; }

    SensorDescriptorData m_data;
};

// Splits the sensor-descriptor table of an Orvane station (the answer to "RETDESC", without its
// header) into 82-byte records. Fed in chunks of any size; the bytes of an incomplete last record
// wait for the next chunk.
class OrvaneDescriptorTableParser : public OutStreamInterface
{
public:
    enum { RECORD_SIZE = 82, MAX_VALUES = 16 };

    OrvaneDescriptorTableParser() = default;
    OrvaneDescriptorTableParser(const OrvaneDescriptorTableParser&) = delete;
    OrvaneDescriptorTableParser& operator=(const OrvaneDescriptorTableParser&) = delete;

    int Write(const void* data, int size) override;

    // The descriptor is valid for the call only; the consumer copies what it keeps.
    virtual void OnDescriptor(const SensorDescriptor& descriptor) {}

    // True while the bytes of a record wait for the rest of it: a table that ends so is cut short.
    bool HasPartialRecord() const { return m_fill != 0; }

private:
    void DecodeRecord();

    int m_fill = 0;
    unsigned char m_record[RECORD_SIZE] = {};
    SensorDescriptorData m_data;
};

#endif

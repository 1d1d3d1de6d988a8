/*
 * Gathers the sensor-descriptor table into 82-byte records. Each full record is decoded into
 * m_data, and OnDescriptor gets a SensorDescriptor holding a copy of it; m_data is reused for the
 * next record.
 */
#include "decoders/orvaneprogparser.h"

#include "decoders/recordbytes.h"

#include <algorithm>
#include <cstring>

SensorDescriptor::SensorDescriptor(const SensorDescriptorData* source)
{
    if (source)
        m_data = *source;
}

int OrvaneDescriptorTableParser::Write(const void* data, int size)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    int i = 0;
    while (i < size) {
        // Takes at most what the current record still lacks, so one chunk can finish a record and
        // start the next; a chunk is always taken whole.
        int take = std::min(int(RECORD_SIZE) - m_fill, size - i);
        std::memcpy(m_record + m_fill, bytes + i, take);
        m_fill += take;
        i += take;
        if (m_fill == RECORD_SIZE) {
            m_fill = 0;
            DecodeRecord();
            OnDescriptor(SensorDescriptor(&m_data));
        }
    }
    return i;
}

void OrvaneDescriptorTableParser::DecodeRecord()
{
    const unsigned char* r = m_record;
    // Layout: name 0-7, units 8-11, kind 12, value count 13, floats from 14, statistics period
    // 78-79, statistics type 80; byte 81 is not read.
    m_data.m_name = ReadFixedText(r, 8);
    m_data.m_units = ReadFixedText(r + 8, 4);
    m_data.m_kind = r[12];
    // The record has room for 16 values; a larger count must not read past it.
    int count = std::min<int>(r[13], MAX_VALUES);
    m_data.m_values.clear();
    for (int v = 0; v < count; ++v)
        m_data.m_values.push_back(ReadLeFloat(r + 14 + 4 * v));
    m_data.m_statisticsPeriod = ReadLe16(r + 78);
    m_data.m_statisticsType = r[80];
}

/*
 * Selvio counterparts of the Orvane helpers: generated times come from SelvioSeconds, and
 * EncodeSelvioRecord cuts the time to 32 bits before writing it.
 */
#include "selviomodel.h"

#include "streambuilders.h"

int64_t SelvioSeconds(const CivilTime& t)
{
    return SecondsSinceYear(1993, t);
}

void AddGeneratedRecords(SelvioModel* model, size_t count, int64_t interval, const CivilTime& first)
{
    AppendGeneratedRecords(&model->records, model->inputs, count, interval, SelvioSeconds(first));
}

std::string EncodeSelvioRecord(const SelvioRecord& record)
{
    std::string out = "\x02" + streams::SelvioTimestamp(static_cast<uint32_t>(record.time));
    for (const std::optional<float>& v : record.values)
        out += streams::SelvioValueBits(ValueBits(v));
    return out;
}

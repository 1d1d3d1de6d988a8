#include "selviomodel.h"

#include <cstring>

namespace {

void PutItem(std::string* out, char code, uint32_t bits)
{
    *out += code;
    for (int shift = 24; shift >= 0; shift -= 8)
        *out += static_cast<char>((bits >> shift) & 0xFF);
}

} // namespace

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
    std::string out(1, '\x02');
    PutItem(&out, '\x00', static_cast<uint32_t>(record.time));
    for (const std::optional<float>& v : record.values) {
        uint32_t bits = 0x7FC00000; // a quiet NaN marks a missing value
        if (v)
            std::memcpy(&bits, &*v, sizeof bits);
        PutItem(&out, '\x01', bits);
    }
    return out;
}

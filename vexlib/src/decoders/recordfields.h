#ifndef VEXLIB_RECORDFIELDS_H
#define VEXLIB_RECORDFIELDS_H

#include <cstddef>
#include <cstdint>
#include <string>

// What the record and dump decoders of both families share: how a timestamp becomes a date and a
// time, and how four received bytes become a value.

const int kSelvioEpochYear = 1993;
const int kOrvaneEpochYear = 2001;

enum class ByteOrder { MostSignificantFirst, LeastSignificantFirst };

// bytes are in the order they arrived.
uint32_t WordFromBytes(const unsigned char bytes[4], ByteOrder order);

struct DateTimeText
{
    std::string date; // "dd/mm/yyyy"
    std::string time; // "hh:mm:ss"
};

// Seconds since 1 January of epochYear, 00:00:00. The loggers count in four-year cycles of 1461
// days whose fourth year is the leap year, with no century exception.
DateTimeText SecondsToDateTime(uint32_t seconds, int epochYear);
// The other way: the count for a date and a time of day, negative before the epoch. The date
// must be a day of the calendar.
int64_t DateTimeToSeconds(int day, int month, int year, int hour, int minute, int second, int epochYear);

// The last second each family's clock holds: Selvio counts in signed 32 bits, Orvane unsigned.
const int64_t kSelvioLastSecond = INT32_MAX;
const int64_t kOrvaneLastSecond = UINT32_MAX;

// No real header line comes near this length. The rest of a longer one (noise on the line, its
// end never coming) is dropped, so that it cannot take memory without bound.
const std::size_t kMaxHeaderLength = 16384;

inline void AddHeaderByte(std::string& header, unsigned char b)
{
    if (header.size() < kMaxHeaderLength)
        header += char(b);
}

// A single-precision value whose exponent bits are all ones (infinity or NaN) marks a missing
// measurement.
bool IsMissingValue(uint32_t bits);

// The value's text, or the empty text for a missing value.
std::string ValueText(uint32_t bits);

// Hands a complete four-byte item to the parser: OnDate and OnTime for a timestamp, OnValue for
// a value.
template <class Parser>
void ReportItem(Parser& parser, bool isTimestamp, uint32_t word, int epochYear)
{
    if (isTimestamp) {
        DateTimeText when = SecondsToDateTime(word, epochYear);
        parser.OnDate(when.date);
        parser.OnTime(when.time);
    } else {
        parser.OnValue(ValueText(word));
    }
}

#endif

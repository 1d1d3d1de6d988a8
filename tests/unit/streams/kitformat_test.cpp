#include "streams/kitformat.h"

#include <cfenv>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

TEST(FloatToString, MatchesTheDataFileFormat)
{
    struct Case { float value; const char* text; };
    const Case cases[] = {
        {0.0f, "0"},
        {100000.0f, "100000"},
        {1000000.0f, "1e+006"},
        {0.1f, "0.1"},
        {21.35f, "21.35"},
        {1234567.0f, "1.23457e+006"},
        {1e-5f, "1e-005"},
        {1e-4f, "0.0001"},
        {-2.5f, "-2.5"},
        {FLT_MAX, "3.40282e+038"},
        {FLT_TRUE_MIN, "1.4013e-045"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(float_to_string(c.value), c.text) << c.text;
}

namespace {

// printf's "%.6g" of the float as glibc writes it under the given rounding mode, with the
// exponent widened to three digits. glibc writes the exact value, correctly rounded.
std::string Printf6g(float value, int roundingMode)
{
    std::fesetround(roundingMode);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6g", static_cast<double>(value));
    std::fesetround(FE_TONEAREST);
    std::string text = buf;
    const std::string::size_type e = text.find('e');
    if (e != std::string::npos && text.size() - (e + 2) < 3)
        text.insert(e + 2, 1, '0');
    return text;
}

// Halfway between two six-digit texts: the exact decimal digits are seven and end in 5.
bool IsTie(float value)
{
    char buf[256];
    std::snprintf(buf, sizeof buf, "%.150e", static_cast<double>(std::fabs(value)));
    std::string digits(buf, std::strchr(buf, 'e'));
    digits.erase(1, 1); // the point
    return digits[6] == '5' && digits.find_first_not_of('0', 7) == std::string::npos;
}

} // namespace

TEST(FloatToString, RoundsAnExactTieAwayFromZero)
{
    struct Case { float value; const char* text; };
    const Case cases[] = {
        // ties
        {1000005.0f, "1.00001e+006"},
        {-1000005.0f, "-1.00001e+006"},
        {12345.25f, "12345.3"},
        {-12345.25f, "-12345.3"},
        {100000.5f, "100001"},
        {1.015625f, "1.01563"},
        {0.0009765625f, "0.000976563"},   // the smallest tie there is
        {-0.0009765625f, "-0.000976563"},
        {33554250.0f, "3.35543e+007"},    // among the largest
        {999999.5f, "1e+006"},            // rounding up carries into the exponent
        // the floats on either side of a tie round as before
        {1000004.9375f, "1e+006"},
        {1000005.0625f, "1.00001e+006"},
        {12345.2490234375f, "12345.2"},
        {12345.2509765625f, "12345.3"},
        {-12345.2490234375f, "-12345.2"},
        {0.0009765624417923390865f, "0.000976562"},
        {33554248.0f, "3.35542e+007"},
        // seven digits ending in 5 at first sight, not exactly
        {0.0001234565f, "0.000123456"},
        {0.1234565f, "0.123457"},
        {1.234565f, "1.23457"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(float_to_string(c.value), c.text) << c.text;
}

TEST(FloatToString, AgreesWithTheExactRoundingOverManyFloats)
{
    std::mt19937 random(20261212);
    std::vector<float> values;
    std::uniform_int_distribution<uint32_t> anyBits;
    while (values.size() < 100000) {
        const uint32_t bits = anyBits(random);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        if (std::isfinite(f))
            values.push_back(f);
    }
    // Where the ties are: whole counters, halves, fine binary fractions.
    std::uniform_int_distribution<int> counter(1000000, 40000000);
    std::uniform_int_distribution<int> fraction(1, 1 << 23);
    std::uniform_int_distribution<int> scale(1, 12);
    for (int i = 0; i < 100000; ++i) {
        const float sign = i % 2 ? -1.0f : 1.0f;
        values.push_back(sign * float(counter(random)));
        values.push_back(sign * std::ldexp(float(fraction(random)), -scale(random)));
    }
    int ties = 0;
    for (float v : values) {
        const bool tie = IsTie(v);
        ties += tie;
        const int away = v > 0 ? FE_UPWARD : FE_DOWNWARD;
        ASSERT_EQ(float_to_string(v), Printf6g(v, tie ? away : FE_TONEAREST))
            << std::hexfloat << v << (tie ? " (tie)" : "");
    }
    EXPECT_GT(ties, 1000); // the sample does hold ties
}

TEST(FloatToString, IgnoresTheProcessLocale)
{
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    std::string saved = old ? old : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "es_ES.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma installed";
    EXPECT_EQ(float_to_string(-2.5f), "-2.5");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(Dformat, FormatsDatesTimesAndLongText)
{
    EXPECT_EQ(dformat("%02d/%02d/%04d", 5, 3, 2024), "05/03/2024");
    EXPECT_EQ(dformat("%02d:%02d:%02d", 7, 0, 59), "07:00:59");
    std::string longText(1000, 'x');
    EXPECT_EQ(dformat("%s!", longText.c_str()), longText + "!");
    EXPECT_EQ(int_to_string(-42), "-42");
    EXPECT_EQ(int_to_string(0), "0");
}

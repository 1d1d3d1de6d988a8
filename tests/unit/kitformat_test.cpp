/*
 * Checks float_to_string against the data-file format, which has six significant digits,
 * three-digit exponents and a dot whatever the C locale, and checks dformat and int_to_string.
 */
#include "kitformat.h"

#include <cfloat>
#include <clocale>
#include <gtest/gtest.h>

TEST(FloatToString, MatchesTheDataFileFormat)
{
    struct Case { float value; const char* text; };
    // Plain form is kept for exponents from -4 to 5, so 100000 and 0.0001 stay plain while 1000000
    // and 1e-5 switch to exponent form.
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

TEST(FloatToString, IgnoresTheProcessLocale)
{
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // The string from setlocale may be overwritten by the next call, so it is copied before the
    // locale changes.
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
    // 1000 characters plus "!" must come back whole, so long output is not cut to a fixed size.
    EXPECT_EQ(dformat("%s!", longText.c_str()), longText + "!");
    EXPECT_EQ(int_to_string(-42), "-42");
    EXPECT_EQ(int_to_string(0), "0");
}

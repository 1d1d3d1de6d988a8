/*
 * Tests the string helpers. Trim's flag bits choose both the ends and the character classes to
 * remove. The integer readers take a leading decimal prefix and clamp to their type's range. The
 * float reader takes a decimal prefix and clamps to plus or minus FLT_MAX. None of them follows
 * the process locale.
 */
#include "streams/stringhelpers.h"

#include <cfloat>
#include <climits>
#include <clocale>
#include <cmath>
#include <gtest/gtest.h>

TEST(Trim, RemovesSelectedClassesAtSelectedEnds)
{
    struct Case { const char* text; int flags; const char* expected; };
    // Trimming stops at the first character outside the selected classes, so inner characters
    // survive. With no end bit set nothing is removed, and an empty string stays empty even with
    // every bit set.
    const Case cases[] = {
        {"\r\n", 19, ""},
        {" a ", 19, " a "},
        {"\r\n12\r3\n\r", 19, "12\r3"},
        {" \t\r\n x \r", 29, "x \r"},
        {"\t x", TRIM_LEFT | TRIM_SPACE, "\t x"},
        {"\tx\t", TRIM_LEFT | TRIM_RIGHT | TRIM_TAB, "x"},
        {"007abc42", TRIM_LEFT | TRIM_RIGHT | TRIM_DIGITS, "abc"},
        {"12345", TRIM_RIGHT | TRIM_DIGITS, ""},
        {"  a  ", TRIM_SPACE, "  a  "}, // no end selected
        {"", 0xFF, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Trim(c.text, c.flags), c.expected) << '"' << c.text << "\" " << c.flags;
    // Even with every bit set, the no-break space and the vertical tab belong to no trim class.
    EXPECT_FALSE(IsTrimChar('\xA0', 0xFF)); // a no-break space is not a blank
    EXPECT_FALSE(IsTrimChar('\v', 0xFF));
}

TEST(NumberText, PrintsPlainDecimal)
{
    EXPECT_EQ(IntToString(0), "0");
    EXPECT_EQ(IntToString(-42), "-42");
    // The extremes of both types print in full, with no digit lost.
    EXPECT_EQ(IntToString(INT_MIN), "-2147483648");
    EXPECT_EQ(IntToString(INT_MAX), "2147483647");
    EXPECT_EQ(UIntToString(0), "0");
    EXPECT_EQ(UIntToString(UINT_MAX), "4294967295");
}

TEST(NumberText, ReadsIntegerPrefixAndClamps)
{
    struct Case { const char* text; int asInt; unsigned asUInt; };
    // Leading blanks, including \v and \f but not the no-break space, are skipped, and one sign is
    // allowed. Digits are read up to the first non-digit, so a point, an exponent or a hex prefix
    // ends the number. The signed reader clamps to INT_MIN and INT_MAX. The unsigned reader clamps
    // to UINT_MAX above and gives 0 for any negative text.
    const Case cases[] = {
        {" 42abc", 42, 42},
        {"abc", 0, 0},
        {"", 0, 0},
        {" \t\r\n", 0, 0},
        {"99999999999", INT_MAX, UINT_MAX},
        {"2147483647", INT_MAX, 2147483647u},
        {"2147483648", INT_MAX, 2147483648u},
        {"-2147483648", INT_MIN, 0},
        {"-2147483649", INT_MIN, 0},
        {"-99999999999999999999999", INT_MIN, 0},
        {"4294967295", INT_MAX, UINT_MAX},
        {"4294967296", INT_MAX, UINT_MAX},
        {"-5", -5, 0},
        {"-0", 0, 0},
        {"+17", 17, 17},
        {"0007", 7, 7},
        {"3.9", 3, 3},
        {"1e5", 1, 1},
        {"- 5", 0, 0},
        {"--5", 0, 0},
        {"+-5", 0, 0},
        {"\v\f 8", 8, 8},
        {"\xA0" "8", 0, 0},
        {"0x1F", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringToInt(c.text), c.asInt) << '"' << c.text << '"';
        EXPECT_EQ(StringToUInt(c.text), c.asUInt) << '"' << c.text << '"';
    }
}

TEST(NumberText, ReadsFloatPrefixAndClamps)
{
    struct Case { const char* text; float value; };
    // At least one mantissa digit is needed. An exponent marker with no digits after it is left
    // unread, so "1e+" gives 1. Hex, inf and nan are not read, and a comma ends the number.
    // Overflow clamps to plus or minus FLT_MAX; tiny values become subnormals or a signed zero.
    const Case cases[] = {
        {"-3.5e2", -350.0f},
        {"---", 0.0f},
        {"", 0.0f},
        {"  ", 0.0f},
        {" 21.35\r", 21.35f},
        {"+.5", 0.5f},
        {"-.25e1", -2.5f},
        {"5.", 5.0f},
        {".", 0.0f},
        {"-", 0.0f},
        {"e5", 0.0f},
        {"1e", 1.0f},
        {"1e+", 1.0f},
        {"1.5E-1x", 0.15f},
        {"2e3.4", 2000.0f},
        {"1,5", 1.0f},
        {"12abc", 12.0f},
        {"0x10", 0.0f},
        {"inf", 0.0f},
        {"nan", 0.0f},
        {"2147483648.0", 2147483648.0f},
        {"1e39", FLT_MAX},
        {"-1e39", -FLT_MAX},
        {"1e99999999999999999999", FLT_MAX},
        {"123456789012345678901234567890123456789012345", FLT_MAX},
        {"1e-40", 1e-40f},
        {"1e-50", 0.0f},
        {"-1e-99999999999999999999", -0.0f},
        {"0e99999", 0.0f},
        {"0.000000000000000000000000000000000000000000000000001", 0.0f},
        {"3.4028235e38", FLT_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringToFloat(c.text), c.value) << '"' << c.text << '"';
    // Negative zero compares equal to zero, so the sign of an underflowed negative value is
    // checked separately.
    EXPECT_TRUE(std::signbit(StringToFloat("-1e-60")));
}

TEST(NumberText, IgnoresTheProcessLocale)
{
    const char* old = std::setlocale(LC_ALL, nullptr);
    std::string saved = old ? old : "C";
    // Tries two locales with a decimal comma and skips the test when neither is installed.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "es_ES.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma installed";
    EXPECT_EQ(StringToFloat("-3.5"), -3.5f);
    // Even under a comma locale, the comma still ends the number.
    EXPECT_EQ(StringToFloat("3,5"), 3.0f);
    EXPECT_EQ(IntToString(1234567), "1234567");
    // Restores the saved locale so that later tests run under the previous one.
    std::setlocale(LC_ALL, saved.c_str());
}

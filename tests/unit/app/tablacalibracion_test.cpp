// Reading the calibration rows the user typed into the table sent to the station, and the text a
// value from the station is shown with.
#include "channels/tablacalibracion.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

struct Row
{
    const char* x;
    const char* y;
};

CalibrationRows Rows(const std::vector<Row>& typed)
{
    CalibrationRows rows;
    for (size_t i = 0; i < typed.size(); ++i) {
        rows.x[i] = wxString::FromUTF8(typed[i].x);
        rows.y[i] = wxString::FromUTF8(typed[i].y);
    }
    return rows;
}

uint32_t Bits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float FromBits(uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A table without calibration whose point 0 holds 100 and 200: it fills no field.
CalibrationData Uncalibrated()
{
    CalibrationData table;
    table.m_x[0] = 100;
    table.m_y[0] = 200;
    return table;
}

// The rows as the dialog shows table.
CalibrationRows Shown(const CalibrationData& table)
{
    CalibrationRows rows;
    for (int i = 0; i < ShownRowCount(table); ++i) {
        rows.x[i] = CalibrationText(table.m_x[i]);
        rows.y[i] = CalibrationText(table.m_y[i]);
    }
    return rows;
}

void ExpectTable(const CalibrationData& got, int count, const std::vector<float>& x, const std::vector<float>& y)
{
    EXPECT_EQ(got.m_numPoints, count);
    for (int i = 0; i < CALIBRATION_ROWS; ++i) {
        EXPECT_EQ(Bits(got.m_x[i]), Bits(x[i])) << "x[" << i << "]";
        EXPECT_EQ(Bits(got.m_y[i]), Bits(y[i])) << "y[" << i << "]";
    }
}

TEST(CalibrationRowsReading, TypedRowsMakeTheTable)
{
    struct Case
    {
        const char* name;
        std::vector<Row> rows;
        int points;
        int count;
        std::vector<float> x, y;
    } cases[] = {
        {"all six", {{"1", "2"}, {"3", "4"}, {"5", "6"}, {"7", "8"}, {"9", "10"}, {"11", "12"}}, 6, 5,
         {1, 3, 5, 7, 9, 11}, {2, 4, 6, 8, 10, 12}},
        {"three rows", {{"0", "-40"}, {"0.5", "10.25"}, {"1e1", "+60"}}, 3, 2, {0, 0.5f, 10, 0, 0, 0},
         {-40, 10.25f, 60, 0, 0, 0}},
        {"blank fields count as empty", {{"1", "2"}, {"3", "4"}, {"  ", " "}}, 2, 1, {1, 3, 0, 0, 0, 0},
         {2, 4, 0, 0, 0, 0}},
        // No calibration: a single typed point is not stored; point 0 keeps what it held.
        {"one row", {{"1.5", "2.5"}}, 1, 0, {100, 0, 0, 0, 0, 0}, {200, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CalibrationReading r = ReadCalibrationRows(Rows(c.rows), Uncalibrated());
        EXPECT_EQ(r.error, wxString());
        EXPECT_TRUE(r.changed);
        EXPECT_EQ(r.points, c.points);
        ExpectTable(r.table, c.count, c.x, c.y);
    }
}

// Values "%f" would round or lose, in every class a float has; NaN and infinity as a station may
// hold them.
const float kHeld[2][CALIBRATION_ROWS] = {
    {0.00012345f, 4e-7f, -123.456f, 1e-45f /* subnormal */, FLT_MAX, 16777216.0f},
    {-0.0f, 1.0f / 3, FLT_MIN, -FLT_MAX, std::numeric_limits<float>::quiet_NaN(),
     std::numeric_limits<float>::infinity()},
};

CalibrationData Held(int count)
{
    CalibrationData table;
    for (int i = 0; i < CALIBRATION_ROWS; ++i) {
        table.m_x[i] = kHeld[0][i];
        table.m_y[i] = kHeld[1][i];
    }
    table.m_numPoints = static_cast<uint8_t>(count);
    return table;
}

// A field that still shows the station's value gives back its exact bits; nothing changed means
// nothing to send.
TEST(CalibrationRowsReading, FieldsLeftAsShownKeepTheirBits)
{
    for (int count : {1, 5, 9}) {
        SCOPED_TRACE(count);
        const CalibrationData held = Held(count);
        CalibrationRows rows = Shown(held);
        const CalibrationReading untouched = ReadCalibrationRows(rows, held);
        EXPECT_EQ(untouched.error, wxString());
        EXPECT_FALSE(untouched.changed);

        const int last = ShownRowCount(held) - 1;
        rows.y[last] = "2.5";
        const CalibrationReading edited = ReadCalibrationRows(rows, held);
        EXPECT_EQ(edited.error, wxString());
        EXPECT_TRUE(edited.changed);
        ASSERT_EQ(edited.points, last + 1);
        for (int i = 0; i <= last; ++i) {
            EXPECT_EQ(Bits(edited.table.m_x[i]), Bits(held.m_x[i])) << "x[" << i << "]";
            if (i < last) {
                EXPECT_EQ(Bits(edited.table.m_y[i]), Bits(held.m_y[i])) << "y[" << i << "]";
            }
        }
        EXPECT_EQ(edited.table.m_y[last], 2.5f);
    }
    // Typed again, a value the field showed reads to the same float.
    const CalibrationReading retyped = ReadCalibrationRows(Shown(Held(2)), Uncalibrated());
    EXPECT_TRUE(retyped.changed);
    ExpectTable(retyped.table, 2, {kHeld[0][0], kHeld[0][1], kHeld[0][2], 0, 0, 0},
                {kHeld[1][0], kHeld[1][1], kHeld[1][2], 0, 0, 0});
    // Nothing shown and nothing typed.
    EXPECT_FALSE(ReadCalibrationRows(CalibrationRows(), Uncalibrated()).changed);
}

// The table ends at its first empty row: a row with values after it is named and nothing goes,
// also when the gap is a row of the station's table the user cleared.
TEST(CalibrationRowsReading, AFilledRowAfterAnEmptyOneIsNamed)
{
    struct Case
    {
        std::vector<Row> rows;
        const char* named;
    } cases[] = {
        {{{"0", "-40"}, {"1", "2"}, {"", ""}, {"7", "8"}}, "La fila x[3], y[3] tiene valores despu\xC3\xA9s de la fila vac\xC3\xAD" "a x[2], y[2]"},
        {{{"", ""}, {"1", "2"}}, "x[1], y[1] tiene valores despu\xC3\xA9s de la fila vac\xC3\xAD" "a x[0], y[0]"},
        {{{"1", "2"}, {"3", "4"}, {" ", ""}, {"", ""}, {"", "x"}}, "x[4], y[4] tiene valores despu\xC3\xA9s de la fila vac\xC3\xAD" "a x[2], y[2]"},
    };
    for (const Case& c : cases) {
        const CalibrationReading r = ReadCalibrationRows(Rows(c.rows), Uncalibrated());
        EXPECT_NE(r.error.Find(wxString::FromUTF8(c.named)), wxNOT_FOUND) << c.named << ": " << r.error;
    }
    const CalibrationData held = Held(3);
    CalibrationRows cleared = Shown(held);
    cleared.x[1] = cleared.y[1] = "";
    EXPECT_NE(ReadCalibrationRows(cleared, held).error.Find("x[2], y[2]"), wxNOT_FOUND);
}

// A field that is no whole finite float stops everything and is named; so does a row with only
// one value.
TEST(CalibrationRowsReading, ABadFieldIsNamed)
{
    struct Case
    {
        std::vector<Row> rows;
        const char* named;
    } cases[] = {
        {{{"1", "2"}, {"1,5", "3"}}, "x[1] (\"1,5\")"},
        {{{"1", "2"}, {"1.5 ", "3"}}, "x[1] (\"1.5 \")"},
        {{{" 1", "2"}}, "x[0]"},
        {{{"1", "nan"}}, "y[0]"},
        {{{"1", "2"}, {"3", "inf"}}, "y[1]"},
        {{{"1", "2"}, {"3", "-1e39"}}, "y[1]"},
        {{{"3.4028236e38", "2"}}, "x[0]"}, // rounds past the largest float
        {{{"1e-400", "2"}}, "x[0]"},
        {{{"1e-50", "2"}}, "x[0]"}, // would become 0
        {{{"0x10", "2"}}, "x[0]"},
        {{{"++1", "2"}}, "x[0]"},
        {{{"1", "2"}, {"3", "4"}, {"5", "6"}, {"7", "8"}, {"9", "10"}, {"11", "12\xC2\xB0"}}, "y[5]"},
        {{{"1", "2"}, {"3", ""}}, "Falta el valor de y[1]"},
        {{{"", "2"}}, "Falta el valor de x[0]"},
    };
    for (const Case& c : cases) {
        const CalibrationReading r = ReadCalibrationRows(Rows(c.rows), Uncalibrated());
        EXPECT_NE(r.error.Find(wxString::FromUTF8(c.named)), wxNOT_FOUND) << c.named << ": " << r.error;
    }
}

// The text of a value read back as a typed field: the same float, bit for bit.
float ReadBack(const wxString& text)
{
    CalibrationRows rows;
    rows.x[0] = rows.y[0] = text;
    rows.x[1] = rows.y[1] = "0";
    const CalibrationReading r = ReadCalibrationRows(rows, Uncalibrated());
    EXPECT_EQ(r.error, wxString()) << text;
    return r.table.m_x[0];
}

void ExpectTextsRoundTrip()
{
    const struct
    {
        float value;
        const char* text;
    } cases[] = {
        {0.0f, "0"},
        {-0.0f, "-0"},
        {16777216.0f, "16777216"},
        {-40.0f, "-40"},
        {-40.25f, "-40.25"},
        {0.00012345f, "0.00012345"},
        {1.0f / 3, "0.33333334"},
        {4e-7f, "4e-07"},
        {1e-45f, "1e-45"},            // the smallest subnormal
        {1.1754942e-38f, "1.1754942e-38"}, // the largest subnormal
        {FLT_MIN, "1.1754944e-38"},
        {FLT_MAX, "3.4028235e+38"},
        {-FLT_MAX, "-3.4028235e+38"},
        {1e10f, "1e+10"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CalibrationText(c.value), c.text);
        EXPECT_EQ(Bits(ReadBack(c.text)), Bits(c.value)) << c.text;
    }
    // Any finite float, whatever its bits.
    std::mt19937 random(20);
    for (int i = 0; i < 20000; ++i) {
        const float value = FromBits(static_cast<uint32_t>(random()));
        if (!std::isfinite(value))
            continue;
        const wxString text = CalibrationText(value);
        ASSERT_EQ(Bits(ReadBack(text)), Bits(value)) << text;
        ASSERT_LE(text.length(), 15u) << text;
    }
}

TEST(CalibrationText, IsTheShortestThatReadsBackToTheSameFloat)
{
    ExpectTextsRoundTrip();
}

TEST(CalibrationText, IgnoresTheProcessLocale)
{
    const char* old = std::setlocale(LC_ALL, nullptr);
    const std::string saved = old ? old : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "es_ES.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma installed";
    ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
    ExpectTextsRoundTrip();
    EXPECT_NE(ReadCalibrationRows(Rows({{"1,5", "2"}, {"3", "4"}}), Uncalibrated()).error, wxString());
    std::setlocale(LC_ALL, saved.c_str());
}

} // namespace

// Reading the calibration rows the user typed into the table sent to the station, and the text a
// value from the station is shown with.
#include "tablacalibracion.h"

#include <gtest/gtest.h>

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

CalibrationData Previous()
{
    CalibrationData previous;
    for (int i = 0; i < CALIBRATION_ROWS; ++i) {
        previous.m_x[i] = 100.0f + i;
        previous.m_y[i] = 200.0f + i;
    }
    previous.m_numPoints = 5;
    return previous;
}

TEST(CalibrationRowsReading, TheTableEndsAtTheFirstEmptyRow)
{
    struct Case
    {
        const char* name;
        std::vector<Row> rows;
        int points;
        int count;
        std::vector<float> x, y;
    } cases[] = {
        {"three rows, a gap, one more",
         {{"0", "-40"}, {"0.5", "10.25"}, {"1e1", "+60"}, {"", ""}, {"7", "8"}}, 3, 2,
         {0, 0.5f, 10, 0, 0, 0}, {-40, 10.25f, 60, 0, 0, 0}},
        {"all six", {{"1", "2"}, {"3", "4"}, {"5", "6"}, {"7", "8"}, {"9", "10"}, {"11", "12"}}, 6, 5,
         {1, 3, 5, 7, 9, 11}, {2, 4, 6, 8, 10, 12}},
        {"blank fields count as empty", {{"1", "2"}, {"3", "4"}, {"  ", " "}, {"x", "y"}}, 2, 1,
         {1, 3, 0, 0, 0, 0}, {2, 4, 0, 0, 0, 0}},
        // No calibration: a single typed point is not stored; point 0 keeps what it held.
        {"one row", {{"1.5", "2.5"}}, 1, 0, {100, 0, 0, 0, 0, 0}, {200, 0, 0, 0, 0, 0}},
        {"nothing", {}, 0, 0, {100, 0, 0, 0, 0, 0}, {200, 0, 0, 0, 0, 0}},
        {"first row empty", {{"", ""}, {"1", "2"}, {"3", "4"}}, 0, 0, {100, 0, 0, 0, 0, 0},
         {200, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CalibrationReading r = ReadCalibrationRows(Rows(c.rows), Previous());
        EXPECT_EQ(r.error, wxString());
        EXPECT_EQ(r.points, c.points);
        EXPECT_EQ(r.table.m_numPoints, c.count);
        for (int i = 0; i < CALIBRATION_ROWS; ++i) {
            EXPECT_EQ(r.table.m_x[i], c.x[i]) << i;
            EXPECT_EQ(r.table.m_y[i], c.y[i]) << i;
        }
    }
}

// A field that is no whole finite float stops everything and is named; so does a row with only
// one value. Rows after the first empty one are not looked at.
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
        {{{"1e-400", "2"}}, "x[0]"},
        {{{"0x10", "2"}}, "x[0]"},
        {{{"++1", "2"}}, "x[0]"},
        {{{"1", "2"}, {"3", "4"}, {"5", "6"}, {"7", "8"}, {"9", "10"}, {"11", "12\xC2\xB0"}}, "y[5]"},
        {{{"1", "2"}, {"3", ""}}, "Falta el valor de y[1]"},
        {{{"", "2"}}, "Falta el valor de x[0]"},
    };
    for (const Case& c : cases) {
        const CalibrationReading r = ReadCalibrationRows(Rows(c.rows), Previous());
        EXPECT_NE(r.error.Find(wxString::FromUTF8(c.named)), wxNOT_FOUND) << c.named << ": " << r.error;
    }
    EXPECT_EQ(ReadCalibrationRows(Rows({{"1", "2"}, {"", ""}, {"1,5", "x"}}), Previous()).error, wxString());
}

TEST(CalibrationText, IsPrintfsFixedWithSixDecimals)
{
    EXPECT_EQ(CalibrationText(0.0f), "0.000000");
    EXPECT_EQ(CalibrationText(-40.25f), "-40.250000");
    EXPECT_EQ(CalibrationText(1.0f / 3), "0.333333");
    EXPECT_EQ(CalibrationText(1e10f), "10000000000.000000");
}

} // namespace

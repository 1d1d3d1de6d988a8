/*
 * Turns the typed texts of the calibration rows into a CalibrationData table, and a value back
 * into field text. ParseField classifies one field, FieldError words the failure, and
 * ReadCalibrationRows walks the rows in order, stopping at the first fully empty row and returning
 * at the first error.
 */
#include "tablacalibracion.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <string>

namespace {

// How one field reads: Empty when it holds only spaces and tabs, or nothing at all.
enum class Field
{
    Empty,
    Number,
    Bad,
};

Field ParseField(const wxString& text, float* value)
{
    std::string ascii;
    bool blank = true;
    for (wxUniChar c : text) {
        if (!c.IsAscii())
            return Field::Bad;
        ascii += static_cast<char>(c.GetValue());
        blank = blank && (c == ' ' || c == '\t');
    }
    // An empty text lands here too, so first below always points at a character.
    if (blank)
        return Field::Empty;
    // from_chars takes no '+' and never skips blanks: a leading '+' is allowed here, a blank not.
    const char* first = ascii.data();
    const char* const last = first + ascii.size();
    // A lone '+' stays and fails in from_chars, as do '+-1' and '++1'.
    if (*first == '+' && last - first > 1 && first[1] != '-' && first[1] != '+')
        ++first;
    double number = 0;
    const std::from_chars_result res = std::from_chars(first, last, number);
    // The whole text must parse: '1,5' stops at the comma. 1e39 fits a double but not a float, so
    // it is Bad too.
    if (res.ec != std::errc() || res.ptr != last || !std::isfinite(number) || std::fabs(number) > FLT_MAX)
        return Field::Bad;
    *value = static_cast<float>(number);
    return Field::Number;
}

wxString FieldName(char axis, int row)
{
    return wxString::Format("%c[%d]", axis, row);
}

// Why a field of a row that has begun is no number; empty when it is one.
wxString FieldError(Field field, char axis, int row, const wxString& text)
{
    if (field == Field::Empty)
        return L"Falta el valor de " + FieldName(axis, row) + ".";
    if (field == Field::Bad)
        return L"El valor de " + FieldName(axis, row) + " (\"" + text +
               L"\") no es un número válido.\nEscriba el número con punto decimal y sin espacios.";
    return wxString();
}

} // namespace

CalibrationReading ReadCalibrationRows(const CalibrationRows& rows, const CalibrationData& previous)
{
    CalibrationReading reading;
    CalibrationData typed;
    for (int i = 0; i < CALIBRATION_ROWS; ++i) {
        const Field x = ParseField(rows.x[i], &typed.m_x[i]);
        const Field y = ParseField(rows.y[i], &typed.m_y[i]);
        // Rows after the first empty one are never read, not even checked.
        if (x == Field::Empty && y == Field::Empty)
            break;
        reading.error = FieldError(x, 'x', i, rows.x[i]);
        if (reading.error.empty())
            reading.error = FieldError(y, 'y', i, rows.y[i]);
        if (!reading.error.empty())
            return reading;
        reading.points = i + 1;
    }

    CalibrationData& table = reading.table;
    if (reading.points < 2) {
        // No calibration: a single typed point is not stored.
        table.m_x[0] = previous.m_x[0];
        table.m_y[0] = previous.m_y[0];
        return reading;
    }
    for (int i = 0; i < reading.points; ++i) {
        table.m_x[i] = typed.m_x[i];
        table.m_y[i] = typed.m_y[i];
    }
    // The count stored is one less than the points: three rows give 2.
    table.m_numPoints = static_cast<uint8_t>(reading.points - 1);
    return reading;
}

wxString CalibrationText(float value)
{
    // Ample for the largest float, 47 characters in fixed with six decimals; the length comes from
    // res.ptr, as no terminator is written.
    char text[400];
    const std::to_chars_result res =
        std::to_chars(text, text + sizeof(text), static_cast<double>(value), std::chars_format::fixed, 6);
    return wxString::FromAscii(text, res.ptr - text);
}

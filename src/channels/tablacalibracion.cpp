#include "channels/tablacalibracion.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

enum class Field
{
    Empty,
    Number,
    Bad,
};

// Read straight into a float: through a double the rounding could differ from the value the
// text names.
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
    if (blank)
        return Field::Empty;
    // from_chars takes no '+' and never skips blanks: a leading '+' is allowed here, a blank not.
    const char* first = ascii.data();
    const char* const last = first + ascii.size();
    if (*first == '+' && last - first > 1 && first[1] != '-' && first[1] != '+')
        ++first;
    float number = 0;
    // Out of range also when a value too small for a float would become 0.
    const std::from_chars_result res = std::from_chars(first, last, number);
    if (res.ec != std::errc() || res.ptr != last || !std::isfinite(number))
        return Field::Bad;
    *value = number;
    return Field::Number;
}

// One field; shown is the value the table put there, null when it put none. A field that still
// shows its value gives that value's exact bits, whatever they are.
Field ReadField(const wxString& text, const float* shown, float* value, bool* changed)
{
    if (shown && text == CalibrationText(*shown)) {
        *value = *shown;
        return Field::Number;
    }
    if (!shown && text.empty())
        return Field::Empty;
    *changed = true;
    return ParseField(text, value);
}

wxString FieldName(char axis, int row)
{
    return wxString::Format("%c[%d]", axis, row);
}

wxString RowName(int row)
{
    return FieldName('x', row) + ", " + FieldName('y', row);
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

int ShownRowCount(const CalibrationData& table)
{
    return table.m_numPoints == 0 ? 0 : std::min<int>(table.m_numPoints, CALIBRATION_ROWS - 1) + 1;
}

CalibrationReading ReadCalibrationRows(const CalibrationRows& typed, const CalibrationData& shown)
{
    CalibrationReading reading;
    const int filled = ShownRowCount(shown);
    CalibrationData values;
    int firstEmpty = -1;
    for (int i = 0; i < CALIBRATION_ROWS; ++i) {
        const bool fromTable = i < filled;
        const Field x = ReadField(typed.x[i], fromTable ? &shown.m_x[i] : nullptr, &values.m_x[i], &reading.changed);
        const Field y = ReadField(typed.y[i], fromTable ? &shown.m_y[i] : nullptr, &values.m_y[i], &reading.changed);
        if (x == Field::Empty && y == Field::Empty) {
            if (firstEmpty < 0)
                firstEmpty = i;
            continue;
        }
        if (firstEmpty >= 0) {
            reading.error = L"La fila " + RowName(i) + L" tiene valores después de la fila vacía " +
                            RowName(firstEmpty) +
                            L".\nLos puntos de la calibración van seguidos: rellene la fila vacía o "
                            L"borre las que la siguen.";
            return reading;
        }
        reading.error = FieldError(x, 'x', i, typed.x[i]);
        if (reading.error.empty())
            reading.error = FieldError(y, 'y', i, typed.y[i]);
        if (!reading.error.empty())
            return reading;
        reading.points = i + 1;
    }

    CalibrationData& table = reading.table;
    if (reading.points < 2) {
        // No calibration: a single typed point is not stored.
        table.m_x[0] = shown.m_x[0];
        table.m_y[0] = shown.m_y[0];
        return reading;
    }
    for (int i = 0; i < reading.points; ++i) {
        table.m_x[i] = values.m_x[i];
        table.m_y[i] = values.m_y[i];
    }
    table.m_numPoints = static_cast<uint8_t>(reading.points - 1);
    return reading;
}

wxString CalibrationText(float value)
{
    char text[64];
    const std::to_chars_result res = std::to_chars(text, text + sizeof(text), value);
    return wxString::FromAscii(text, res.ptr - text);
}

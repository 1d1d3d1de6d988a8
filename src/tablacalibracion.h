#ifndef TARVELA_TABLACALIBRACION_H
#define TARVELA_TABLACALIBRACION_H

#include "calibrationdata.h"

#include <wx/string.h>

const int CALIBRATION_ROWS = 6;

// The texts of the calibration fields: the input value and the output value of each row.
struct CalibrationRows
{
    wxString x[CALIBRATION_ROWS];
    wxString y[CALIBRATION_ROWS];
};

// What the typed rows give.
struct CalibrationReading
{
    // Says which field is wrong and why; empty when the rows read.
    wxString error;
    // The leading rows with both values: the table ends at the first empty row.
    int points = 0;
    // The table to send: with fewer than two points it holds no calibration (count 0).
    CalibrationData table;
};

// Reads the rows into a table. A field that is not a whole finite number within a float's range
// (a comma for the decimal point, a blank after it, "nan") or a row with only one of its values
// is an error: nothing may be sent then. Point 0 of a table without calibration is kept from
// previous.
CalibrationReading ReadCalibrationRows(const CalibrationRows& rows, const CalibrationData& previous);

// A calibration value as its field shows it: printf's "%f", '.' whatever the locale.
wxString CalibrationText(float value);

#endif

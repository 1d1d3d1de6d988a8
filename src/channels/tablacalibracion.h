#ifndef TARVELA_TABLACALIBRACION_H
#define TARVELA_TABLACALIBRACION_H

#include "decoders/calibrationdata.h"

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
    // Some field differs from what the table shown put there: there is something to send.
    bool changed = false;
    // The leading rows with both values.
    int points = 0;
    // The table to send: with fewer than two points it holds no calibration (count 0).
    CalibrationData table;
};

// How many leading rows a table from the station fills: none when it holds no calibration, six
// for any count from 5 up.
int ShownRowCount(const CalibrationData& table);

// Reads the rows typed over the fields that shown filled (see ShownRowCount) into a table. A
// field that still shows its value keeps that value's exact bits; any other is read as a float.
// A field that is not a whole finite number within a float's range (a comma for the decimal
// point, a blank after it, "nan"), a row with only one of its values, or a row with values after
// an empty one is an error: nothing may be sent then. Point 0 of a table without calibration is
// kept from shown.
CalibrationReading ReadCalibrationRows(const CalibrationRows& typed, const CalibrationData& shown);

// A calibration value as its field shows it: the shortest text that reads back to the same
// float, with '.' whatever the locale.
wxString CalibrationText(float value);

#endif

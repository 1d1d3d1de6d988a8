/*
 * Fills and reads the serial settings dialog. The constructor lists the serial devices found and
 * the fixed choices for rate, data bits, stop bits, parity and flow. With PORTDLG_LOAD it also
 * shows the group's stored settings. SetSettings maps the flag bits onto the combo texts and
 * GetSettings maps the texts back, so the Spanish item texts here must match the ones both compare
 * against. Store saves what GetSettings reads under the dialog's group.
 */
#include "connection/dlgcomportsettings.h"

#include "connection/linksettings.h"
#include "connection/serialdevices.h"
#include "streams/cp1252.h"

namespace {

// Rates are kept as text because the combo shows them as items, and GetSettings parses the shown
// text back with ToLong.
const char* const kRates[] = {"150",   "300",   "600",    "1200",   "2400",   "4800",   "9600",
                              "19200", "38400", "57600",  "115200", "230400", "460800", "921600"};
const char* const kDataBits[] = {"7", "8"};
const char* const kStopBits[] = {"1", "2"};
const char* const kParities[] = {"Ninguna", "Par", "Impar"};
const char* const kFlows[] = {"Ninguno", "Xon/Xoff", "Hardware"};

template <size_t N> void AppendAll(wxComboBox* box, const char* const (&items)[N])
{
    for (const char* item : items)
        box->Append(item);
}

// Selects the item that reads text, ignoring case; one is added when there is none.
void SelectOrAdd(wxComboBox* box, const wxString& text)
{
    // Case is ignored so a stored value differing only in case selects the listed item. A stored
    // rate such as 250000, not in kRates, is appended and selected instead.
    for (unsigned i = 0; i < box->GetCount(); ++i) {
        if (box->GetString(i).CmpNoCase(text) == 0) {
            box->SetSelection(i);
            return;
        }
    }
    // Append returns the position of the new item, which is then selected.
    box->SetSelection(box->Append(text));
}

} // namespace

DlgComPortSettings::DlgComPortSettings(wxWindow* parent, wxWindowID id, const wxString& title,
                                       int flags, const wxString& group,
                                       const SerialSettings& defaults)
    : PortSettingsDialog(parent, id, title, flags, group)
{
    for (const wxString& device : ListSerialDevices())
        m_comboPuerto->Append(device);
    AppendAll(m_comboBps, kRates);
    AppendAll(m_comboBitsDatos, kDataBits);
    AppendAll(m_comboBitsParada, kStopBits);
    AppendAll(m_comboParidad, kParities);
    AppendAll(m_comboFlujo, kFlows);
    if (flags & PORTDLG_LOAD)
        SetSettings(LoadComPortSettings(group, defaults));
    ApplyFlags();
}

void DlgComPortSettings::SetSettings(const SerialSettings& settings)
{
    wxString device = Cp1252ToWx(settings.m_device);
    // "com3" is shown as COM3; a device path keeps its case.
    if (!device.StartsWith("/"))
        device.MakeUpper();
    SelectOrAdd(m_comboPuerto, device);
    SelectOrAdd(m_comboBps, wxString::Format("%d", settings.m_baud));
    // Only the seven-bit flag shows 7; without it the line is shown as eight data bits.
    SelectOrAdd(m_comboBitsDatos, (settings.m_flags & SERIAL_SEVEN_DATA_BITS) ? "7" : "8");
    SelectOrAdd(m_comboBitsParada, (settings.m_flags & SERIAL_TWO_STOP_BITS) ? "2" : "1");
    const int parity = settings.m_flags & SERIAL_PARITY_MASK;
    // Parity and flow are masked out of the flags first; any masked value other than the two named
    // ones shows the first choice.
    SelectOrAdd(m_comboParidad, parity == SERIAL_PARITY_ODD ? "Impar" : parity == SERIAL_PARITY_EVEN ? "Par" : "Ninguna");
    const int flow = settings.m_flags & SERIAL_FLOW_MASK;
    SelectOrAdd(m_comboFlujo, flow == SERIAL_FLOW_RTSCTS ? "Hardware" : flow == SERIAL_FLOW_XONXOFF ? "Xon/Xoff" : "Ninguno");
}

SerialSettings DlgComPortSettings::GetSettings()
{
    SerialSettings settings;
    // The device is stored as it reads in the box, so a COM port keeps the upper case SetSettings
    // gave it.
    settings.m_device = WxToCp1252(m_comboPuerto->GetValue());
    long baud = 0;
    // A rate text that does not parse leaves m_baud at the value a default SerialSettings holds.
    if (m_comboBps->GetValue().ToLong(&baud))
        settings.m_baud = static_cast<int>(baud);
    // Flags start from zero, so each combo only adds bits; 8 data bits, 1 stop bit, Ninguna and
    // Ninguno add none.
    settings.m_flags = 0;
    if (m_comboBitsDatos->GetValue() == "7")
        settings.m_flags |= SERIAL_SEVEN_DATA_BITS;
    if (m_comboBitsParada->GetValue() == "2")
        settings.m_flags |= SERIAL_TWO_STOP_BITS;
    const wxString parity = m_comboParidad->GetValue();
    if (parity == "Impar")
        settings.m_flags |= SERIAL_PARITY_ODD;
    else if (parity == "Par")
        settings.m_flags |= SERIAL_PARITY_EVEN;
    const wxString flow = m_comboFlujo->GetValue();
    if (flow == "Xon/Xoff")
        settings.m_flags |= SERIAL_FLOW_XONXOFF;
    else if (flow == "Hardware")
        settings.m_flags |= SERIAL_FLOW_RTSCTS;
    return settings;
}

bool DlgComPortSettings::Store()
{
    SaveComPortSettings(GetSettings(), m_group);
    // Always reports success.
    return true;
}

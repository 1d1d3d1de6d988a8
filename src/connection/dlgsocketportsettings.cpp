/*
 * Edits a family's TCP host and port. The constructor can fill the controls from the stored
 * settings, GetSettings reads the controls back into a record, and Store checks the host text and
 * the port before saving the record under m_group. The host passes through the CP1252 conversions
 * in both directions.
 */
#include "connection/dlgsocketportsettings.h"

#include "connection/linksettings.h"
#include "modalwindows.h"
#include "streams/cp1252.h"


DlgSocketPortSettings::DlgSocketPortSettings(wxWindow* parent, wxWindowID id, const wxString& title,
                                             int flags, const wxString& group)
    : PortSettingsDialog(parent, id, title, flags, group)
{
    // Without PORTDLG_LOAD the controls keep the layout's starting text.
    if (flags & PORTDLG_LOAD)
        SetSettings(LoadSocketPortSettings(group, DefaultSocketSettings()));
    ApplyFlags();
}

void DlgSocketPortSettings::SetSettings(const SocketSettings& settings)
{
    m_textDireccion->ChangeValue(Cp1252ToWx(settings.m_host));
    m_textPuerto->ChangeValue(wxString::Format("%d", settings.m_port));
}

SocketSettings DlgSocketPortSettings::GetSettings()
{
    SocketSettings settings = DefaultSocketSettings();
    settings.m_host = WxToCp1252(m_textDireccion->GetValue());
    // Anything but a port number reads as 0, which Store refuses; a number too large for the
    // record must not wrap into a port.
    long port = 0;
    // Example: "23" gives 23, while "70000" parses but lies above 65535 and "abc" fails to parse;
    // both of those give 0.
    if (!m_textPuerto->GetValue().ToLong(&port) || port < 1 || port > 65535)
        port = 0;
    settings.m_port = static_cast<int>(port);
    return settings;
}

namespace {

// Blanks (also the no-break space) and control characters: no host name or address has them.
bool HasBlanksOrControls(const wxString& host)
{
    for (wxUniChar c : host) {
        const wxUint32 code = c.GetValue();
        // A tab, a trailing space or a no-break space is refused here rather than trimmed away.
        if (code <= ' ' || code == 0x7F || (code >= 0x80 && code <= 0xA0))
            return true;
    }
    return false;
}

} // namespace

bool DlgSocketPortSettings::Store()
{
    const SocketSettings settings = GetSettings();
    const wxString host = m_textDireccion->GetValue();
    wxString problem;
    // The checks run in order and only the first problem is shown. The emptiness test trims, so a
    // host made only of blanks reports as missing, not as holding blanks.
    if (wxString(host).Trim(true).Trim(false).empty())
        problem = L"Falta la dirección IP.";
    else if (HasBlanksOrControls(host))
        problem = L"La dirección IP no puede llevar espacios ni caracteres de control.";
    else if (settings.m_port == 0)
        problem = L"El puerto TCP debe ser un número entre 1 y 65535.";
    if (!problem.empty()) {
        ShowMessageBox(this, problem, GetTitle(), wxOK | wxICON_ERROR);
        return false;
    }
    // Reached only when all three checks pass; a refused input stores nothing.
    SaveSocketPortSettings(settings, m_group);
    return true;
}

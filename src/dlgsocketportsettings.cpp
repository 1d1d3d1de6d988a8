/*
 * Edits a TCP host and port. The values are loaded from the settings group when PORTDLG_LOAD is
 * set, and Store saves them to the group only when they pass its checks. The host is stored in
 * CP1252 and converted for display; the port is edited as text.
 */
#include "dlgsocketportsettings.h"

#include "cp1252.h"
#include "linksettings.h"

#include <wx/msgdlg.h>

DlgSocketPortSettings::DlgSocketPortSettings(wxWindow* parent, wxWindowID id, const wxString& title,
                                             int flags, const wxString& group)
    : PortSettingsDialog(parent, id, title, flags, group)
{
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
    long port = 0;
    // Text that does not parse as a number gives port 0, which Store then rejects.
    settings.m_port = m_textPuerto->GetValue().ToLong(&port) ? static_cast<int>(port) : 0;
    return settings;
}

bool DlgSocketPortSettings::Store()
{
    const SocketSettings settings = GetSettings();
    wxString problem;
    // A host of blanks only counts as missing, but a host that passes is saved as typed, blanks
    // included.
    if (wxString(m_textDireccion->GetValue()).Trim(true).Trim(false).empty())
        problem = L"Falta la dirección IP.";
    else if (settings.m_port < 1 || settings.m_port > 65535)
        problem = L"El puerto TCP debe ser un número entre 1 y 65535.";
    if (!problem.empty()) {
        wxMessageBox(problem, GetTitle(), wxOK | wxICON_ERROR, this);
        return false;
    }
    SaveSocketPortSettings(settings, m_group);
    return true;
}

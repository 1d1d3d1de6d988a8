/*
 * Moves the modem strings between a ModemDescription and the text fields, one index from 0 to
 * MODEM_STRING_COUNT at a time, through GetModemString and SetModemString. Control characters are
 * escaped into their typed form for display and unescaped when read back. Store saves the fields
 * under the dialog's group.
 */
#include "connection/dlgcustommodemsettings.h"

#include "connection/linksettings.h"
#include "streams/cp1252.h"

DlgCustomModemSettings::DlgCustomModemSettings(wxWindow* parent, wxWindowID id,
                                               const wxString& title, int flags,
                                               const wxString& group)
    : PortSettingsDialog(parent, id, title, flags, group, wxSize(449, 408))
{
    // On load, a default ModemDescription supplies what the group has no stored value for.
    if (flags & PORTDLG_LOAD)
        SetSettings(LoadModemSettings(group, ModemDescription()));
    ApplyFlags(100);
}

void DlgCustomModemSettings::SetSettings(const ModemDescription& settings)
{
    for (int i = 0; i < MODEM_STRING_COUNT; ++i) {
        std::string value;
        // Only strings GetModemString yields are shown; the other fields keep their empty text.
        if (GetModemString(settings, i, &value))
            m_fields[i]->ChangeValue(EscapeControlChars(Cp1252ToWx(value)));
    }
}

ModemDescription DlgCustomModemSettings::GetSettings()
{
    ModemDescription settings;
    // The three lists start empty so they hold only the entries typed in the fields, not what a
    // default description carries.
    settings.m_init.clear();
    settings.m_hangup.clear();
    settings.m_answer.clear();
    for (int i = 0; i < MODEM_STRING_COUNT; ++i) {
        // The field text is unescaped before it is kept, so a typed "<cr>" is stored as the
        // control character.
        const std::string value = UnescapeControlChars(m_fields[i]->GetValue());
        // Plain strings are always set. An empty list entry is left out, and an entry after it
        // still keeps its own place (so its own key).
        std::string plain;
        if (!value.empty() || GetModemString(settings, i, &plain))
            SetModemString(settings, i, value);
    }
    return settings;
}

bool DlgCustomModemSettings::Store()
{
    SaveModemSettings(GetSettings(), m_group);
    return true;
}

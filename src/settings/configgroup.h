#ifndef TARVELA_CONFIGGROUP_H
#define TARVELA_CONFIGGROUP_H

#include <wx/config.h>

// Selects a group of the process-wide configuration for as long as it lives.
class ConfigGroup
{
public:
    explicit ConfigGroup(const wxString& name) : m_config(wxConfigBase::Get())
    {
        m_config->SetPath(name);
    }
    ~ConfigGroup() { m_config->SetPath(".."); }
    ConfigGroup(const ConfigGroup&) = delete;
    ConfigGroup& operator=(const ConfigGroup&) = delete;

    wxConfigBase* operator->() const { return m_config; }
    wxConfigBase* Get() const { return m_config; }

private:
    wxConfigBase* m_config;
};

#endif

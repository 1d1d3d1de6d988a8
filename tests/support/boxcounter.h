#ifndef TESTS_SUPPORT_BOXCOUNTER_H
#define TESTS_SUPPORT_BOXCOUNTER_H

#include <wx/log.h>

// While it lives, counts what the toolkit would have shown the user in an error or warning box.
class BoxCounter : public wxLog
{
public:
    BoxCounter() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~BoxCounter() override { wxLog::SetActiveTarget(m_previous); }
    int boxes = 0;

protected:
    void DoLogRecord(wxLogLevel level, const wxString&, const wxLogRecordInfo&) override
    {
        if (level <= wxLOG_Warning)
            ++boxes;
    }

private:
    wxLog* m_previous;
};

#endif

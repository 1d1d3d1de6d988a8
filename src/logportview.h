#ifndef TARVELA_LOGPORTVIEW_H
#define TARVELA_LOGPORTVIEW_H

#include "ports/logport.h"

#include <boost/shared_ptr.hpp>
#include <memory>
#include <wx/bitmap.h>
#include <wx/timer.h>
#include <wx/window.h>

// The raw traffic of the current link as it happens: received bytes dark red, sent bytes dark
// blue, newest at the bottom. Merges the capture every 100 ms and redraws when anything came.
class wxLogPortView : public wxWindow
{
public:
    wxLogPortView(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                  long style);
    ~wxLogPortView() override;

    // The capture of the current link; the main frame assigns it when it builds a connection.
    boost::shared_ptr<LogPortData> m_logData;

protected:
    wxSize DoGetBestSize() const override { return wxDefaultSize; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnTimer(wxTimerEvent& event);
    void Draw(wxDC& dc);

    wxTimer m_timer;
    std::unique_ptr<wxBitmap> m_bitmap;
    bool m_dirty;

    wxDECLARE_ABSTRACT_CLASS(wxLogPortView);
    wxDECLARE_EVENT_TABLE();
};

#endif

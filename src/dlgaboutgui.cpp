/*
 * Builds the About box's widgets: a painted picture of a weather station on the left, and beside
 * it a column with the version label, a separator, the program's description and a grey build
 * line, with a separator and an OK button below. StationPicture paints the picture once into a
 * bitmap through a memory DC. m_version and m_build start empty, and the derived dialog fills
 * them. The closing Fit sizes the dialog to its contents.
 */
#include "dlgaboutgui.h"

#include "widgets/fonts.h"

#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>

namespace {

// A weather station on its mast, under the sky.
wxBitmap StationPicture()
{
    // The bitmap is 150 by 275 pixels; the rows from 222 down are ground and the rows above it are
    // sky.
    const wxSize size(150, 275);
    const int ground = 222;
    wxBitmap picture(size);
    wxMemoryDC dc(picture);
    // wxSOUTH puts the first colour at the top and the second at the ground line.
    dc.GradientFillLinear(wxRect(0, 0, size.x, ground), wxColour(58, 123, 213),
                          wxColour(191, 227, 255), wxSOUTH);
    // With a transparent pen, the ground and the sun are filled with no outline.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(86, 150, 60)));
    dc.DrawRectangle(0, ground, size.x, size.y - ground);
    dc.SetBrush(wxBrush(wxColour(255, 214, 64)));
    dc.DrawCircle(122, 30, 13);

    const wxColour steel(90, 96, 104);
    dc.SetBrush(wxBrush(steel));
    // A height of ground - 52 + 8 runs the mast from y 52 to y 230, 8 pixels into the ground.
    dc.DrawRectangle(72, 52, 6, ground - 52 + 8); // mast
    dc.DrawRectangle(36, 60, 78, 4);              // cross arm
    dc.DrawRectangle(41, 42, 3, 18);              // anemometer spindle
    dc.DrawRectangle(106, 42, 3, 18);             // vane spindle

    // Anemometer cups and wind vane.
    dc.SetPen(wxPen(steel, 2));
    dc.DrawLine(28, 42, 58, 42);
    dc.SetBrush(*wxWHITE_BRUSH);
    // The cups get the white brush and the 2-pixel steel pen set just above.
    dc.DrawEllipse(22, 37, 10, 9);
    dc.DrawEllipse(53, 37, 10, 9);
    dc.DrawLine(96, 42, 124, 42);
    const wxPoint tail[] = {wxPoint(120, 34), wxPoint(128, 34), wxPoint(128, 50), wxPoint(120, 50)};
    dc.DrawPolygon(4, tail);
    const wxPoint head[] = {wxPoint(90, 42), wxPoint(98, 37), wxPoint(98, 47)};
    // The tail was filled white; only the head gets the steel brush.
    dc.SetBrush(wxBrush(steel));
    dc.DrawPolygon(3, head);

    // Radiation shield for the temperature sensor.
    dc.SetPen(wxPen(wxColour(150, 150, 150)));
    dc.SetBrush(*wxWHITE_BRUSH);
    // Five shield plates, at y 92, 97, 102, 107 and 112.
    for (int y = 92; y <= 112; y += 5)
        dc.DrawEllipse(84, y, 22, 6);

    // Solar panel.
    const wxPoint panel[] = {wxPoint(34, 124), wxPoint(70, 114), wxPoint(70, 144), wxPoint(34, 154)};
    dc.SetPen(wxPen(wxColour(30, 30, 30)));
    dc.SetBrush(wxBrush(wxColour(28, 54, 120)));
    dc.DrawPolygon(4, panel);
    dc.SetPen(wxPen(wxColour(110, 140, 200)));
    dc.DrawLine(52, 119, 52, 149);
    dc.DrawLine(34, 139, 70, 129);

    // The datalogger in its box.
    dc.SetPen(wxPen(wxColour(40, 40, 40)));
    dc.SetBrush(wxBrush(wxColour(225, 225, 220)));
    dc.DrawRoundedRectangle(80, 156, 34, 40, 3);
    dc.SetBrush(wxBrush(wxColour(40, 60, 50)));
    dc.DrawRectangle(86, 162, 22, 12);
    dc.SetBrush(wxBrush(wxColour(40, 200, 60)));
    dc.DrawCircle(90, 186, 3);
    // The bitmap is deselected from the DC before it is returned, because wxWidgets needs a bitmap
    // out of its memory DC before it can be used elsewhere.
    dc.SelectObject(wxNullBitmap);
    return picture;
}

} // namespace

DlgAboutGui::DlgAboutGui(wxWindow* parent, wxWindowID id, const wxString& title,
                         const wxPoint& pos, const wxSize& size, long style)
    : WholeDialog(parent, id, title, pos, size, style, "dialog")
{
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    wxPanel* panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    // With proportion 0 the picture keeps its size, and the text column gets the row's spare
    // width.
    row->Add(new wxStaticBitmap(panel, wxID_ANY, StationPicture(), wxDefaultPosition,
                                wxDefaultSize, wxSTATIC_BORDER),
             0, wxALL, 5);

    wxBoxSizer* texts = new wxBoxSizer(wxVERTICAL);
    m_version = new wxStaticText(panel, wxID_ANY, wxEmptyString);
    m_version->SetFont(MakeFont(14, wxFONTFAMILY_SWISS, wxFONTWEIGHT_BOLD, "Arial"));
    texts->Add(m_version, 0, wxALL, 5);
    texts->Add(new wxStaticLine(panel, wxID_ANY), 0, wxEXPAND | wxALL, 5);
    wxStaticText* maker = new wxStaticText(
        panel, wxID_ANY,
        L"Tarvela\n\nHerramienta de servicio para los dataloggers\nde estaciones meteorológicas "
        L"NV500 y Selvio.\n\nConexión directa, GSM, TCP/IP y GPRS.");
    // With proportion 1 the description takes the column's spare height, which pushes the build
    // line to the bottom.
    texts->Add(maker, 1, wxALL, 5);

    const wxColour grey(128, 128, 128);
    wxBoxSizer* build = new wxBoxSizer(wxHORIZONTAL);
    wxStaticText* buildLabel = new wxStaticText(panel, wxID_ANY, "Build:");
    buildLabel->SetForegroundColour(grey);
    build->Add(buildLabel, 0, wxALL, 5);
    m_build = new wxStaticText(panel, wxID_ANY, wxEmptyString);
    m_build->SetForegroundColour(grey);
    build->Add(m_build, 0, wxALL, 5);
    // The build line is right-aligned in the column.
    texts->Add(build, 0, wxALIGN_RIGHT, 0);

    row->Add(texts, 1, wxEXPAND, 0);
    panel->SetSizer(row);
    sizer->Add(panel, 1, wxEXPAND | wxALL, 5);

    sizer->Add(new wxStaticLine(this, wxID_ANY), 0, wxEXPAND | wxALL, 5);
    // With wxID_OK, the dialog's default button handling ends the modal run, so no handler is
    // needed.
    sizer->Add(new wxButton(this, wxID_OK, "&OK"), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    SetSizer(sizer);
    Layout();
    // Fit makes the dialog as large as the sizer's minimum size.
    sizer->Fit(this);
}

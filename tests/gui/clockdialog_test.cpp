#include "ids.h"
#include "localzone.h"
#include "stationdialogs.h"
#include "testdisplay.h"

#include <clocale>
#include <cstdio>
#include <functional>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/calctrl.h>
#include <wx/uiaction.h>

namespace {

struct ClockControls
{
    explicit ClockControls(wxDialog& d)
        : pcDate(NthControl<DatePicker>(&d, 0)), pcTime(NthControl<wxTextCtrl>(&d, 0)),
          date(NthControl<DatePicker>(&d, 1)), time(NthControl<wxTextCtrl>(&d, 1)),
          refresh(CheckBoxLabelled(&d, "Activar refresco")), utc(CheckBoxLabelled(&d, "Sincronizar con hora UTC")),
          sync(Button(d, ID_SINCRONIZAR)), aceptar(Button(d, ID_ACEPTAR)), cancelar(Button(d, ID_CANCELAR))
    {
    }

    // Until the station's clock has been read and shown.
    bool WaitForReading() { return WaitFor([this] { return !time->GetValue().empty(); }); }

    wxString Date() const { return date->GetDate().Format("%d/%m/%Y"); }

    DatePicker* pcDate;
    wxTextCtrl* pcTime;
    DatePicker* date;
    wxTextCtrl* time;
    wxCheckBox* refresh;
    wxCheckBox* utc;
    wxWindow* sync;
    wxWindow* aceptar;
    wxWindow* cancelar;
};

class ClockDialog : public StationDialogTest, public ::testing::WithParamInterface<int>
{
protected:
    void SetStationClock(const CivilTime& t)
    {
        WithModel([&t](auto& m, SimStation& s) { m.clock.Set(t, s.Now()); });
    }
    CivilTime StationClock()
    {
        return WithModel([](auto& m, SimStation& s) { return m.clock.Get(s.Now()); });
    }
    // The dialog left by the technician, the station's clock untouched.
    void ExpectLeftWithNothingSent()
    {
        EXPECT_EQ(LastDialogResult(), 2);
        EXPECT_FALSE(Logged("Fecha modificada"));
        EXPECT_EQ(Heard("DATE ").size(), 0u);
        EXPECT_EQ(Heard("TIME ").size(), 0u);
    }
};

TEST_P(ClockDialog, ReadsTheStationClockAndRunsItOnEverySecond)
{
    ASSERT_TRUE(Connect(GetParam()));
    SetStationClock({2024, 3, 5, 9, 5, 0});
    WhileNextDialogRuns([this](wxDialog& d) {
        ClockControls c(d);
        EXPECT_EQ(d.GetTitle(), "Fecha y Hora");
        EXPECT_TRUE(c.refresh->IsChecked());
        EXPECT_TRUE(c.utc->IsChecked());
        EXPECT_FALSE(c.pcDate->IsEnabled());
        EXPECT_FALSE(c.pcTime->IsEnabled());
        EXPECT_EQ(c.sync->GetToolTipText(), "Modifica la fecha y la hora si hay un desfase mayor de 5 segundos");
        ASSERT_TRUE(c.WaitForReading());
        EXPECT_EQ(c.Date(), "05/03/2024");
        const wxString shown = c.time->GetValue();
        EXPECT_TRUE(shown.StartsWith("09:05:0")) << shown;
        SaveScreenshot(&d, wxString("clock-") + (GetParam() == EQUIPO_SELVIO ? "selvio" : "orvane"));
        EXPECT_TRUE(WaitFor([&] { return c.time->GetValue() != shown; }, 2500));

        // Without the refresh the station's fields stand still; the PC's go on.
        c.refresh->SetValue(false);
        const wxString frozen = c.time->GetValue(), pc = c.pcTime->GetValue();
        EXPECT_TRUE(WaitFor([&] { return c.pcTime->GetValue() != pc; }, 2500));
        EXPECT_EQ(c.time->GetValue(), frozen);
        Click(c.cancelar);
    });
    Command(ID_FECHA_HORA);
    EXPECT_EQ(LastDialogResult(), 2);
    EXPECT_FALSE(Logged("Fecha modificada"));
    EXPECT_EQ(Heard("DATE ").size(), 0u);
}

// Types text from the keyboard over what field holds, as the technician does.
void TypeOver(wxTextCtrl* field, const wxString& text)
{
    field->SetFocus();
    // The text of a date picker gives the focus to the picker.
    wxWindow* owner = dynamic_cast<DatePicker*>(field->GetParent()) ? field->GetParent() : field;
    ASSERT_TRUE(WaitFor([owner] { return owner->HasFocus(); }, 2000)) << "no focus for " << text;
    wxUIActionSimulator keyboard;
    // Without a window manager the keyboard follows the pointer.
    keyboard.MouseMove(field->GetScreenRect().GetPosition() + wxPoint(5, 5));
    field->SelectAll();
    keyboard.Text(text.utf8_str());
    EXPECT_TRUE(WaitFor([&] { return field->GetValue() == text; }, 2000)) << field->GetValue();
}

// A day picked in the drop-down calendar, as a click on it delivers it.
void PickDay(DatePicker* picker, const wxDateTime& day)
{
    picker->ShowPopup();
    wxCalendarCtrl* calendar = dynamic_cast<wxCalendarCtrl*>(picker->GetPopupControl()->GetControl());
    ASSERT_NE(calendar, nullptr);
    calendar->SetDate(day);
    wxCalendarEvent picked(calendar, day, wxEVT_CALENDAR_SEL_CHANGED);
    calendar->GetEventHandler()->ProcessEvent(picked);
}

// With the refresh on, a date typed or picked and a time typed stay as entered, also once the
// focus has left them and the refresh has ticked, and they are what the station gets.
TEST_P(ClockDialog, WhatIsEnteredWithTheRefreshOnIsWhatTheStationGets)
{
    ASSERT_TRUE(Connect(GetParam()));
    const struct
    {
        const char* how;
        std::function<void(DatePicker*)> enterDate;
    } ways[] = {
        {"typed", [](DatePicker* p) { TypeOver(p->GetTextCtrl(), "10/06/2031"); }},
        {"picked", [](DatePicker* p) { PickDay(p, wxDateTime(10, wxDateTime::Jun, 2031, 12)); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        SetStationClock({2024, 3, 5, 9, 5, 0});
        WhileNextDialogRuns([&way](wxDialog& d) {
            ClockControls c(d);
            ASSERT_TRUE(c.WaitForReading());
            ASSERT_TRUE(c.refresh->IsChecked());
            way.enterDate(c.date);
            TypeOver(c.time, "07:05:00");
            c.aceptar->SetFocus();
            // Two ticks of the refresh with the focus away from both fields.
            for (int tick = 0; tick < 2; ++tick) {
                const wxString pc = c.pcTime->GetValue();
                EXPECT_TRUE(WaitFor([&] { return c.pcTime->GetValue() != pc; }, 2500));
            }
            EXPECT_EQ(c.date->GetValue(), "10/06/2031");
            EXPECT_EQ(c.time->GetValue(), "07:05:00");
            Click(c.aceptar);
        });
        Command(ID_FECHA_HORA);
        EXPECT_EQ(LastDialogResult(), 0);
        EXPECT_EQ(Heard("DATE ").back(), "DATE 10/6/2031");
        EXPECT_EQ(Heard("TIME ").back(), "TIME 7:5:0");
        const CivilTime held = StationClock();
        EXPECT_EQ(std::vector<int>({held.day, held.month, held.year, held.hour, held.minute}),
                  std::vector<int>({10, 6, 2031, 7, 5}));
    }
}

TEST_P(ClockDialog, SetsTheStationClockToATypedTimeOnThePickedDay)
{
    ASSERT_TRUE(Connect(GetParam()));
    WhileNextDialogRuns([](wxDialog& d) {
        ClockControls c(d);
        ASSERT_TRUE(c.WaitForReading());
        c.refresh->SetValue(false);
        c.date->SetDate(wxDateTime(10, wxDateTime::Jun, 2024, 12));
        c.time->ChangeValue("07:05:00");
        Click(c.aceptar);
    });
    Command(ID_FECHA_HORA);
    EXPECT_EQ(LastDialogResult(), 0);
    EXPECT_TRUE(Logged("Fecha modificada"));
    EXPECT_EQ(Heard("DATE "), std::vector<std::string>{"DATE 10/6/2024"});
    EXPECT_EQ(Heard("TIME "), std::vector<std::string>{"TIME 7:5:0"});
    const CivilTime held = StationClock();
    EXPECT_EQ(std::vector<int>({held.day, held.month, held.year, held.hour, held.minute}),
              std::vector<int>({10, 6, 2024, 7, 5}));
    EXPECT_LE(held.second, 3);
}

// A time that is no whole time of day, a date that is no whole day of the calendar with a
// four-digit year, or a moment the family's clock cannot hold (seconds from its records' epoch:
// Selvio signed, Orvane unsigned) is refused in a box of the dialog's own, the time first; nothing
// is sent and the dialog stays as it was.
TEST_P(ClockDialog, RefusesWhatIsNoWholeTimeOrDateTheStationCanHold)
{
    ASSERT_TRUE(Connect(GetParam()));
    const bool orvane = GetParam() == EQUIPO_ORVANE;
    const struct
    {
        const char* date;
        const char* time;
        const char* message;
    } refused[] = {
        {"10/06/2031", "24:00:00", "Hora no valida"},
        {"10/06/2031", "07:60:00", "Hora no valida"},
        {"10/06/2031", "07:05", "Hora no valida"},
        {"10/06/2031", "ab:cd:ef", "Hora no valida"},
        {"10/06/2031", "07:05:00x", "Hora no valida"},
        {"10/06/2031", "07:05:00 ", "Hora no valida"},
        {"10/06/2031", "", "Hora no valida"},
        {"31/02/2031", "24:00:00", "Hora no valida"},
        {"10/06/24", "07:05:00", "Fecha no valida"},
        {"10/06/202", "07:05:00", "Fecha no valida"},
        {"31/02/2031", "07:05:00", "Fecha no valida"},
        {"10/06/20311", "07:05:00", "Fecha no valida"},
        {"10/6", "07:05:00", "Fecha no valida"},
        {"", "07:05:00", "Fecha no valida"},
        {orvane ? "31/12/2000" : "31/12/1992", "23:59:59", "Fecha no valida"},
        {orvane ? "06/02/2137" : "19/01/2061", orvane ? "06:28:16" : "03:14:08", "Fecha no valida"},
        {orvane ? "01/01/2138" : "01/01/2062", "00:00:00", "Fecha no valida"},
    };
    WhileNextDialogRuns([&](wxDialog& d) {
        ClockControls c(d);
        ASSERT_TRUE(c.WaitForReading());
        for (const auto& k : refused) {
            SCOPED_TRACE(std::string(k.date) + " " + k.time);
            AnswerNextMessageDialog(wxID_OK);
            c.date->GetTextCtrl()->SetValue(k.date);
            c.time->ChangeValue(k.time);
            Click(c.aceptar);
            EXPECT_EQ(LastMessage(), k.message);
            EXPECT_EQ(LastMessageOwner(), &d);
            EXPECT_TRUE(d.IsModal());
            EXPECT_TRUE(c.aceptar->IsEnabled());
            EXPECT_EQ(c.date->GetValue(), k.date);
            EXPECT_EQ(c.time->GetValue(), k.time);
        }
        Click(c.cancelar);
    });
    Command(ID_FECHA_HORA);
    ExpectLeftWithNothingSent();
}

// Escape does what the close box does, whatever has been typed: the dialog ends and the station
// gets nothing. With the calendar dropped down, Escape first closes the calendar alone.
TEST_P(ClockDialog, EscapeClosesTheDialogAndSendsNothing)
{
    ASSERT_TRUE(Connect(GetParam()));
    WhileNextDialogRuns([](wxDialog& d) {
        ClockControls c(d);
        ASSERT_TRUE(c.WaitForReading());
        c.time->ChangeValue("07:05:00");
        c.date->ShowPopup();
        ASSERT_TRUE(WaitFor([&] { return c.date->IsPopupShown(); }));
        PressKey(c.date->GetPopupControl()->GetControl(), WXK_ESCAPE);
        EXPECT_TRUE(WaitFor([&] { return !c.date->IsPopupShown(); }, 2000));
        EXPECT_TRUE(d.IsModal());
        PressKey(c.time, WXK_ESCAPE);
        if (!WaitFor([&d] { return !d.IsModal(); }, 2000)) {
            ADD_FAILURE() << "Escape left the dialog open";
            Click(c.cancelar);
        }
    });
    Command(ID_FECHA_HORA);
    ExpectLeftWithNothingSent();
}

// The station gets the PC's wall clock, or UTC's, on both sides of each change of summer time,
// and shows its new time once it has been read back.
TEST_P(ClockDialog, SynchronisesWithThePcClockAcrossSummerTime)
{
    LocalZone zone(kCentralEurope);
    ASSERT_TRUE(Connect(GetParam()));
    struct Case
    {
        WallClock utcNow;
        bool utc;
        const char* date;
        const char* time;
    };
    const Case cases[] = {
        {{31, 3, 2024, 0, 59, 59}, false, "DATE 31/3/2024", "TIME 1:59:59"},
        {{31, 3, 2024, 0, 59, 59}, true, "DATE 31/3/2024", "TIME 0:59:59"},
        {{31, 3, 2024, 1, 0, 0}, false, "DATE 31/3/2024", "TIME 3:0:0"},
        {{31, 3, 2024, 1, 0, 0}, true, "DATE 31/3/2024", "TIME 1:0:0"},
        {{30, 3, 2024, 23, 30, 0}, false, "DATE 31/3/2024", "TIME 0:30:0"},
        {{30, 3, 2024, 23, 30, 0}, true, "DATE 30/3/2024", "TIME 23:30:0"},
        // The hour the PC repeats in autumn, first in summer time and then in winter time.
        {{27, 10, 2024, 0, 30, 0}, false, "DATE 27/10/2024", "TIME 2:30:0"},
        {{27, 10, 2024, 0, 30, 0}, true, "DATE 27/10/2024", "TIME 0:30:0"},
        {{27, 10, 2024, 1, 30, 0}, false, "DATE 27/10/2024", "TIME 2:30:0"},
        {{27, 10, 2024, 1, 30, 0}, true, "DATE 27/10/2024", "TIME 1:30:0"},
        {{27, 10, 2024, 2, 0, 0}, false, "DATE 27/10/2024", "TIME 3:0:0"},
        {{27, 10, 2024, 2, 0, 0}, true, "DATE 27/10/2024", "TIME 2:0:0"},
    };
    WhileNextDialogRuns([&](wxDialog& d) {
        ClockControls c(d);
        ASSERT_TRUE(c.WaitForReading());
        m_frame->m_pcNow = WallClockToDateTime({31, 3, 2024, 1, 0, 0});
        EXPECT_TRUE(WaitFor([&] { return c.pcTime->GetValue() == "03:00:00"; }, 2500)) << c.pcTime->GetValue();
        size_t sets = 0;
        for (const Case& k : cases) {
            const std::string what = std::string(k.time) + (k.utc ? " UTC" : " local");
            m_frame->m_pcNow = WallClockToDateTime(k.utcNow);
            c.utc->SetValue(k.utc);
            Click(c.sync);
            ++sets;
            ASSERT_TRUE(WaitFor([&] { return Heard("TIME ").size() == sets && c.sync->IsEnabled(); })) << what;
            EXPECT_EQ(Heard("DATE ").back(), k.date) << what;
            EXPECT_EQ(Heard("TIME ").back(), k.time) << what;
            // Read back: the dialog stays open and shows the station's new time.
            EXPECT_TRUE(d.IsModal());
            int h = 0, m = 0, s = 0, sh = 0, sm = 0, ss = 0;
            ASSERT_EQ(sscanf(k.time, "TIME %d:%d:%d", &h, &m, &s), 3);
            const wxString shown = c.time->GetValue();
            ASSERT_EQ(sscanf(shown.utf8_str(), "%d:%d:%d", &sh, &sm, &ss), 3) << shown;
            const int ahead = ((sh - h) * 3600 + (sm - m) * 60 + (ss - s) + 86400) % 86400;
            EXPECT_LE(ahead, 5) << what << ": " << shown;
        }
        Click(c.cancelar);
    });
    Command(ID_FECHA_HORA);
    EXPECT_EQ(LastDialogResult(), 2);
}

// A station keeps no summer time: a clock in the hour the PC skips is shown and set as it is.
TEST_P(ClockDialog, ShowsAndSetsAStationClockInTheHourThePcSkips)
{
    LocalZone zone(kCentralEurope);
    ASSERT_TRUE(Connect(GetParam()));
    SetStationClock({2024, 3, 31, 2, 30, 0});
    WhileNextDialogRuns([](wxDialog& d) {
        ClockControls c(d);
        ASSERT_TRUE(c.WaitForReading());
        EXPECT_EQ(c.Date(), "31/03/2024");
        EXPECT_TRUE(c.time->GetValue().StartsWith("02:30:0")) << c.time->GetValue();
        c.refresh->SetValue(false);
        c.time->ChangeValue("02:45:00");
        Click(c.aceptar);
    });
    Command(ID_FECHA_HORA);
    EXPECT_EQ(LastDialogResult(), 0);
    EXPECT_EQ(Heard("DATE "), std::vector<std::string>{"DATE 31/3/2024"});
    EXPECT_EQ(Heard("TIME "), std::vector<std::string>{"TIME 2:45:0"});
}

// Run on second by second in the dialog, the station's clock goes through the PC's changes of
// summer time as the station counts: one second after 01:59:59 comes 02:00:00.
TEST_P(ClockDialog, RunsTheStationClockOnThroughThePcsChangesOfSummerTime)
{
    LocalZone zone(kCentralEurope);
    ASSERT_TRUE(Connect(GetParam()));
    const struct
    {
        CivilTime station;
        const char* date;
        const char* after;
    } cases[] = {
        {{2024, 3, 31, 1, 59, 58}, "31/03/2024", "02:00:0"},
        {{2024, 10, 27, 2, 59, 58}, "27/10/2024", "03:00:0"},
    };
    for (const auto& k : cases) {
        SetStationClock(k.station);
        WhileNextDialogRuns([&k](wxDialog& d) {
            ClockControls c(d);
            ASSERT_TRUE(c.WaitForReading());
            EXPECT_TRUE(WaitFor([&] { return c.time->GetValue().StartsWith(k.after); }, 4000))
                << k.after << " shown as " << c.time->GetValue();
            EXPECT_EQ(c.Date(), k.date);
            Click(c.cancelar);
        });
        Command(ID_FECHA_HORA);
        EXPECT_EQ(LastDialogResult(), 2);
    }
}

// The station refuses the date sent, by "&Aceptar" or by "Sincronizar con hora actual": the log
// says so in red, never that the clock was changed.
TEST_P(ClockDialog, AClockTheStationRefusesIsLoggedAsAFailure)
{
    ASSERT_TRUE(Connect(GetParam()));
    for (const bool sync : {false, true}) {
        SCOPED_TRACE(sync ? "Sincronizar con hora actual" : "Aceptar");
        WhileNextDialogRuns([&](wxDialog& d) {
            ClockControls c(d);
            ASSERT_TRUE(c.WaitForReading());
            WithFaults([](StationFaults& f) { f.replies["DATE"] = std::string("ERROR"); });
            c.refresh->SetValue(false);
            c.time->ChangeValue("07:05:00");
            Click(sync ? c.sync : c.aceptar);
        });
        Command(ID_FECHA_HORA);
        WithFaults([](StationFaults& f) { f.replies.clear(); });
        EXPECT_EQ(LastDialogResult(), 1);
        EXPECT_FALSE(Logged("Fecha modificada"));
        EXPECT_TRUE(m_frame->Messages().EndsWith("ERROR en fecha y hora\n")) << m_frame->Messages();
        EXPECT_EQ(m_frame->LogColour("ERROR en fecha y hora"), wxColour(255, 0, 0));
    }
}

INSTANTIATE_TEST_SUITE_P(Families, ClockDialog, ::testing::Values(EQUIPO_SELVIO, EQUIPO_ORVANE),
                         FamilyName);

class ClockDates : public ClockDialog
{
};

// The date fields read day/month/year under any locale, and a date typed that way is the one
// sent; the locale's own order (month first in C and en_US) plays no part.
TEST_F(ClockDates, ReadDayMonthYearWhateverTheLocale)
{
    ASSERT_TRUE(Connect(EQUIPO_SELVIO));
    const std::string before = std::setlocale(LC_ALL, nullptr);
    for (const char* locale : {"C", "en_US.UTF-8", "es_ES.UTF-8"}) {
        SCOPED_TRACE(locale);
        ASSERT_TRUE(std::setlocale(LC_ALL, locale)) << "the build generates it under its locale folder; ctest gives its LOCPATH";
        SetStationClock({2024, 3, 5, 9, 5, 0});
        m_frame->m_pcNow = WallClockToDateTime({7, 11, 2025, 12, 0, 0});
        WhileNextDialogRuns([](wxDialog& d) {
            ClockControls c(d);
            ASSERT_TRUE(c.WaitForReading());
            EXPECT_EQ(c.date->GetValue(), "05/03/2024");
            EXPECT_EQ(c.pcDate->GetValue(), "07/11/2025");
            c.refresh->SetValue(false);
            c.date->GetTextCtrl()->SetValue("10/06/2024"); // as typed
            c.time->ChangeValue("07:05:00");
            Click(c.aceptar);
        });
        Command(ID_FECHA_HORA);
        EXPECT_EQ(LastDialogResult(), 0);
        EXPECT_EQ(Heard("DATE ").back(), "DATE 10/6/2024");
    }
    std::setlocale(LC_ALL, before.c_str());
}

// Under a window manager the "Fecha no valida" box opens on top of the dialog and centred on it.
TEST_F(ClockDates, TheDateBoxIsCentredOnTheDialogUnderAWindowManager)
{
    WindowManager manager;
    ASSERT_TRUE(manager.Running());
    ASSERT_TRUE(Connect(EQUIPO_ORVANE));
    WhileNextDialogRuns([](wxDialog& d) {
        ClockControls c(d);
        ASSERT_TRUE(c.WaitForReading());
        c.date->GetTextCtrl()->SetValue("31/02/2031");
        ExpectBoxCentredOn(d, [&] { Click(c.aceptar); });
        EXPECT_EQ(LastMessage(), "Fecha no valida");
        Click(c.cancelar);
    });
    Command(ID_FECHA_HORA);
    ExpectLeftWithNothingSent();
}

using ClockDialogFailures = StationDialogTest;

// "&Aceptar" whose set fails (the link drops) ends with an error, also with the cancel pressed
// meanwhile, and the window reports the failure, never the clock as changed.
TEST_F(ClockDialogFailures, AcceptAnsweredWithAnErrorEndsWithoutChangingAnything)
{
    for (const bool cancelMeanwhile : {false, true}) {
        ASSERT_TRUE(Connect(EQUIPO_ORVANE));
        WhileNextDialogRuns([&](wxDialog& d) {
            ClockControls c(d);
            ASSERT_TRUE(c.WaitForReading());
            m_link->Server().With([](SimStation& s) { s.Faults().dropAfter = s.Sent(); });
            c.refresh->SetValue(false);
            c.time->ChangeValue("07:05:00");
            Click(c.aceptar);
            EXPECT_FALSE(c.aceptar->IsEnabled());
            EXPECT_FALSE(c.sync->IsEnabled());
            if (cancelMeanwhile) {
                Click(c.cancelar);
                EXPECT_TRUE(d.IsModal());
            }
        });
        Command(ID_FECHA_HORA);
        EXPECT_EQ(LastDialogResult(), 1);
        EXPECT_FALSE(Logged("Fecha modificada"));
        EXPECT_TRUE(Logged("ERROR en fecha y hora"));
        // The window then notices the lost link.
        EXPECT_TRUE(WaitFor([this] { return !m_frame->CheckConnection(); }));
    }
}

TEST_F(ClockDialogFailures, RefusedRequestsEndTheDialogWithAnError)
{
    ASSERT_TRUE(Connect(EQUIPO_SELVIO));
    // The set of "&Aceptar" refused.
    WhileNextDialogRuns([this](wxDialog& d) {
        ClockControls c(d);
        ASSERT_TRUE(c.WaitForReading());
        m_frame->LoseWorker();
        c.refresh->SetValue(false);
        c.time->ChangeValue("07:05:00");
        Click(c.aceptar);
    });
    Command(ID_FECHA_HORA);
    EXPECT_EQ(LastDialogResult(), 1);

    // The first reading refused: the dialog ends before it is used.
    Command(ID_FECHA_HORA);
    EXPECT_EQ(LastDialogResult(), 1);
    EXPECT_FALSE(Logged("Fecha modificada"));
    EXPECT_EQ(Heard("TIME ").size(), 0u);
}

} // namespace

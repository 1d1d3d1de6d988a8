// A full-speed data retrieval from the simulated Selvio station over loopback TCP, through the
// real data-retrieval dialog (its file, its text view and its line counter), and through the
// driver alone: into a file as the program wrote one before (a system call per field), and into
// nothing, for its own speed. Goals: through the dialog at most 10% fewer records per second than
// the driver alone into a file, and the main loop, which also draws the view, late by under
// 100 ms at the 99th percentile meanwhile. Each runs at two sizes: the difference between them
// gives the rate without the fixed costs of a retrieval (the prompt, the dialog coming up).
// Runs under a display: xvfb-run -a build/release/bench/dialog_retrieval_bench
#include "appconfig.h"
#include "dataloggerselvio.h"
#include "dlgrecuperardatos.h"
#include "dtlgmanager/dtlgmanager.h"
#include "filestreams.h"
#include "ids.h"
#include "mainframe.h"
#include "selviostation.h"
#include "socketport.h"
#include "stationserver.h"
#include "transferfile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdlib.h>
#include <unistd.h>
#include <vector>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/eventfilter.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/timer.h>

namespace {

using Clock = std::chrono::steady_clock;

const char kFile[] = "bench.dat";

double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

long LinesIn(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return static_cast<long>(std::count(std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>(), '\n'));
}

// A station with four inputs and `records` records, served on loopback TCP without pacing.
struct Station
{
    explicit Station(int64_t records) : station(std::make_unique<SelvioStation>()), server(station)
    {
        SelvioModel& m = static_cast<SelvioStation&>(station.Protocol()).Model();
        m.inputs = {{"T", "C", 12.5f}, {"H", "%", 70.0f}, {"P", "hPa", 1013.0f}, {"V", "m/s", 3.5f}};
        AddGeneratedRecords(&m, static_cast<size_t>(records), 600, {2020, 1, 1, 0, 0, 0});
        std::string error;
        serving = server.ServeTcp(0, &error);
    }
    SimStation station;
    StationServer server;
    bool serving = false;
};

// How late the main loop runs a 10 ms timer, each time it fires.
class LoopLatency : public wxTimer
{
public:
    explicit LoopLatency(std::vector<double>* lateMs) : m_lateMs(lateMs) { Start(kPeriodMs); }
    void Notify() override
    {
        const auto now = Clock::now();
        if (m_last != Clock::time_point()) {
            const double late = std::chrono::duration<double, std::milli>(now - m_last).count() - kPeriodMs;
            m_lateMs->push_back(std::max(late, 0.0));
        }
        m_last = now;
    }

private:
    static const int kPeriodMs = 10;
    Clock::time_point m_last;
    std::vector<double>* m_lateMs;
};

double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(p * values.size()))];
}

// Sees the answer to the dialog's request, then leaves the dialog as the user would.
class LeaveAfterAnswer : public wxEventFilter
{
public:
    LeaveAfterAnswer() { wxEvtHandler::AddFilter(this); }
    ~LeaveAfterAnswer() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override
    {
        const wxEventType type = event.GetEventType();
        if (type != wxEVT_DATALOGGER_DATA_RETRIEVED && type != wxEVT_DATALOGGER_ERROR)
            return Event_Skip;
        answered = Clock::now();
        ok = type == wxEVT_DATALOGGER_DATA_RETRIEVED;
        wxTheApp->CallAfter([] {
            for (wxWindow* w : wxTopLevelWindows) {
                if (DlgRecuperarDatos* d = dynamic_cast<DlgRecuperarDatos*>(w)) {
                    if (d->IsModal())
                        d->Close();
                }
            }
        });
        return Event_Skip;
    }
    Clock::time_point answered;
    bool ok = false;
};

// Counts the lines and keeps nothing: the driver at its own speed.
class LineCounter : public OutStreamInterface
{
public:
    int Write(const void* data, int size) override
    {
        const char* p = static_cast<const char*>(data);
        lines += std::count(p, p + size, '\n');
        return size;
    }
    long lines = 0;
};

// The driver alone, into a file or into nothing but a line count.
void BM_DriverAlone(benchmark::State& state, bool intoFile)
{
    Station s(state.range(0));
    if (!s.serving) {
        state.SkipWithError("no loopback server");
        return;
    }
    SocketPort port("127.0.0.1", s.server.Port());
    DataloggerSelvio* driver = new DataloggerSelvio(&port);
    if (driver->Connect() != 0) {
        state.SkipWithError("no connection");
        driver->Release();
        return;
    }
    double seconds = 0;
    long lines = 0;
    for (auto _ : state) {
        FileOutStream file(kFile);
        LineCounter counter;
        OutStreamInterface* sink = intoFile ? static_cast<OutStreamInterface*>(&file) : &counter;
        const auto start = Clock::now();
        if (!driver->RetrieveData(sink, true, 1))
            state.SkipWithError("retrieval failed");
        seconds += Seconds(start);
        lines = counter.lines;
    }
    driver->Disconnect();
    driver->Release();
    if (intoFile)
        lines = LinesIn(kFile);
    state.counters["records_per_s"] = lines / (seconds / state.iterations());
    state.counters["retrieval_s"] = seconds / state.iterations();
}
BENCHMARK_CAPTURE(BM_DriverAlone, into_a_file, true)->Arg(20000)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_DriverAlone, into_nothing, false)->Arg(20000)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ThroughTheDialog(benchmark::State& state)
{
    Station s(state.range(0));
    if (!s.serving) {
        state.SkipWithError("no loopback server");
        return;
    }
    MainFrame* frame = new MainFrame(nullptr, wxID_ANY);
    frame->Show();
    SocketPort port("127.0.0.1", s.server.Port());
    DataloggerSelvio* driver = new DataloggerSelvio(&port);
    frame->m_manager = new DataloggerManager(frame, driver);
    frame->m_manager->Connect();
    for (int i = 0; i < 500 && !frame->CheckConnection(); ++i)
        wxMilliSleep(10);
    double seconds = 0;
    std::vector<double> lateMs;
    for (auto _ : state) {
        LoopLatency latency(&lateMs);
        LeaveAfterAnswer leave;
        DlgRecuperarDatos* dialog =
            new DlgRecuperarDatos(frame, wxID_ANY, frame->m_manager, false, new TransferFile(kFile),
                                  false, wxDefaultPosition, wxDefaultSize);
        const auto start = Clock::now();
        dialog->ShowModal();
        seconds += std::chrono::duration<double>(leave.answered - start).count();
        latency.Stop();
        if (!leave.ok)
            state.SkipWithError("retrieval failed");
        dialog->Destroy();
        wxTheApp->ProcessIdle();
    }
    delete frame; // disconnects and ends the worker
    driver->Release();
    state.counters["records_per_s"] = LinesIn(kFile) / (seconds / state.iterations());
    state.counters["retrieval_s"] = seconds / state.iterations();
    state.counters["loop_late_p50_ms"] = Percentile(lateMs, 0.50);
    state.counters["loop_late_p99_ms"] = Percentile(lateMs, 0.99);
    state.counters["loop_late_max_ms"] = Percentile(lateMs, 1.0);
    state.counters["loop_samples"] = static_cast<double>(lateMs.size());
}
BENCHMARK(BM_ThroughTheDialog)->Arg(20000)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

class BenchApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    char folder[] = "/tmp/tarvela-bench-XXXXXX";
    if (!mkdtemp(folder) || chdir(folder) != 0)
        return 1;
    setenv("NO_AT_BRIDGE", "1", 0);
    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "this benchmark needs a display (run it under xvfb-run)\n");
        return 1;
    }
    wxTheApp->CallOnInit();
    wxLog::SetActiveTarget(new wxLogStderr);
    InstallConfig(wxFileName(folder, "tarvela.ini").GetFullPath());
    {
        wxGUIEventLoop loop;
        wxEventLoopActivator active(&loop);
        benchmark::RunSpecifiedBenchmarks();
    }
    RemoveConfig();
    wxTheApp->OnExit();
    wxEntryCleanup();
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    return 0;
}

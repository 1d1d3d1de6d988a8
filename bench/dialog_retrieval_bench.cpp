// A station's whole memory retrieved through the real main window, against the driver alone.
//
// The station is tarvela-sim in a process of its own (a Selvio model with generated records), so
// that the memory figures are the program's alone.
//   BM_DriverIntoATransferFile: the driver alone, over loopback TCP at full speed, writes the
//     records into the same buffered transfer file the dialog writes.
//   BM_ThroughTheWindow/records/link/linger: "&Recuperar Todo" from the main window's menu with a
//     default data file, over loopback TCP at full speed (link 0) or over a pseudo-terminal at
//     921600 baud (link 1); "&Salir" is pressed `linger` ms after the last record is in the file
//     (0: at once; within 100 ms over the pseudo-terminal).
// Figures of the window runs:
//   retrieval_s       from the command to the transfer's answer, handled by the dialog
//   answer_ms         the answer handled, after the last record reached the file (when "&Salir"
//                     came first, the answer to the abort it asked for)
//   closed_ms         the dialog gone, after "&Salir" was pressed
//   loop_late_p99_ms, loop_late_max_ms   how late a 10 ms timer of the main loop fired
//   late_share_pct    share of the wall time during which the main loop was more than 50 ms late
//                     (time-weighted: a long busy stretch counts for all its length)
//   rss_growth_mb     peak resident memory during the retrieval, less what it was before
//   link_mb           the bytes the link carried, which the traffic capture keeps until exit
// Goals: retrieval_s at most 1.1 x the driver's at 1,000,000 records; late_share_pct at most 1;
// rss_growth_mb at most link_mb + 20, also at 300,000 records over the pseudo-terminal.
// Runs under a display: xvfb-run -a build/release/bench/dialog_retrieval_bench
#include "connection/linksettings.h"
#include "decoders/selviobinparser.h"
#include "drivers/dataloggerselvio.h"
#include "dtlgmanager/dtlgmanager.h"
#include "ids.h"
#include "mainframe.h"
#include "menucommand.h"
#include "modelfile.h"
#include "ports/logport.h"
#include "ports/socketport.h"
#include "selviostation.h"
#include "settings/appconfig.h"
#include "settings/configgroup.h"
#include "stringstreams.h"
#include "transfers/dlgrecuperardatos.h"
#include "transfers/transferfile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <wx/app.h>
#include <wx/eventfilter.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/timer.h>

namespace {

using Clock = std::chrono::steady_clock;

const char kFile[] = "bench.dat";
// Where the window's retrieval writes the records while they come; the data file takes its place
// once the answer is in.
const char kTemporaryFile[] = "data.temp";
const int kPtyBaud = 921600;
// The new records of the model: "&Recuperar Nuevo" brings them once, before the measure, so that
// the window has laid out such a retrieval once already.
const long kWarmUpRecords = 2000;

enum Link { TCP = 0, PTY = 1 };

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Kilobytes of a line of /proc/self/status ("VmRSS", "VmHWM").
long StatusKb(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, key.size() + 1, key + ":") == 0)
            return std::atol(line.c_str() + key.size() + 1);
    }
    return 0;
}

// From now on VmHWM is the peak since this call.
void ResetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

std::string ModelFile(long records)
{
    const std::string path = "bench_" + std::to_string(records) + ".txt";
    std::ofstream(path) << "family selvio\n"
                           "header \"SELVIO BANCO\"\n"
                           "clock 01/01/2020 00:00:00\n"
                           "input T C 12.5\n"
                           "input H % 70\n"
                           "input P hPa 1013\n"
                           "input V m/s 3.5\n"
                           "records "
                        << records << " 600 01/01/2020 00:00:00\n"
                        << "cursor " << records - kWarmUpRecords << "\n";
    return path;
}

// The size of the text a retrieval of the model's records writes, decoded here.
long ExpectedTextSize(const std::string& model)
{
    CountingOutStream counter;
    {
        std::string error;
        std::unique_ptr<SimStation> station = LoadStation(model, &error);
        const SelvioModel& m = static_cast<SelvioStation&>(station->Protocol()).Model();
        SelvioBinToAsciiFilter filter(&counter);
        const std::string head = "\r" + m.header + "\r";
        filter.Write(head.data(), static_cast<int>(head.size()));
        for (const SelvioRecord& r : m.records) {
            const std::string wire = EncodeSelvioRecord(r);
            filter.Write(wire.data(), static_cast<int>(wire.size()));
        }
        filter.Write("\x03", 1);
    }
    malloc_trim(0); // the model's records are no part of the figures
    return static_cast<long>(counter.bytes);
}

// tarvela-sim serving a model, until destroyed.
class SimProcess
{
public:
    SimProcess(const std::string& model, Link link)
    {
        int out[2];
        if (pipe(out) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            dup2(out[1], 1);
            close(out[0]);
            close(out[1]);
            const std::string baud = std::to_string(kPtyBaud);
            if (link == TCP)
                execl(TARVELA_SIM, "tarvela-sim", model.c_str(), "--tcp", "0", (char*)nullptr);
            else
                execl(TARVELA_SIM, "tarvela-sim", model.c_str(), "--pty", "--baud", baud.c_str(),
                      (char*)nullptr);
            _exit(127);
        }
        close(out[1]);
        m_out = out[0];
        std::string line;
        char c;
        while (read(m_out, &c, 1) == 1 && c != '\n')
            line += c;
        const std::string tcp = "listening on 127.0.0.1:", pty = "serial device ";
        if (line.compare(0, tcp.size(), tcp) == 0)
            port = std::atoi(line.c_str() + tcp.size());
        else if (line.compare(0, pty.size(), pty) == 0)
            device = line.substr(pty.size());
    }
    ~SimProcess()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGINT);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_out >= 0)
            close(m_out);
    }
    bool Serving() const { return port > 0 || !device.empty(); }

    int port = 0;
    std::string device;

private:
    pid_t m_pid = -1;
    int m_out = -1;
};

// How late the main loop runs a 10 ms timer, each time it fires.
class LoopLatency : public wxTimer
{
public:
    LoopLatency() : m_start(Clock::now()), m_last(m_start) { Start(kPeriodMs); }
    void Notify() override { Sample(Clock::now()); }
    // Ends the measure; the stretch since the last firing counts too.
    void Finish()
    {
        Stop();
        Sample(Clock::now());
    }

    double Percentile(double p) const
    {
        if (m_lateMs.empty())
            return 0;
        std::vector<double> sorted = m_lateMs;
        std::sort(sorted.begin(), sorted.end());
        return sorted[std::min(sorted.size() - 1, static_cast<size_t>(p * sorted.size()))];
    }
    // Share of the time with the loop more than 50 ms late.
    double LateShare() const { return m_lateMsOver50 / Ms(m_last - m_start); }

private:
    static const int kPeriodMs = 10;

    void Sample(Clock::time_point now)
    {
        const double late = std::max(Ms(now - m_last) - kPeriodMs, 0.0);
        m_lateMs.push_back(late);
        m_lateMsOver50 += std::max(late - 50, 0.0);
        m_last = now;
    }

    Clock::time_point m_start, m_last;
    std::vector<double> m_lateMs;
    double m_lateMsOver50 = 0;
};

// "&Salir" of the data-retrieval dialog, when one is open.
void PressSalir()
{
    for (wxWindow* w : wxTopLevelWindows) {
        DlgRecuperarDatos* d = dynamic_cast<DlgRecuperarDatos*>(w);
        if (d && d->IsModal()) {
            wxCommandEvent click(wxEVT_BUTTON, ID_CANCELAR);
            d->GetEventHandler()->ProcessEvent(click);
        }
    }
}

// Notes when the dialog handles the answer to its transfer; `leave`: then presses "&Salir".
class AnswerTime : public wxEventFilter
{
public:
    explicit AnswerTime(bool leave = false) : m_leave(leave) { wxEvtHandler::AddFilter(this); }
    ~AnswerTime() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override
    {
        const wxEventType type = event.GetEventType();
        if (type == wxEVT_DATALOGGER_DATA_RETRIEVED || type == wxEVT_DATALOGGER_ERROR) {
            at = Clock::now();
            if (m_leave)
                wxTheApp->CallAfter([] { PressSalir(); });
        }
        return Event_Skip;
    }
    Clock::time_point at;

private:
    const bool m_leave;
};

// The bytes of the records on the disk: in the temporary file while they come, in the data file
// once it has taken its place.
long BytesWritten()
{
    struct stat st;
    if (stat(kTemporaryFile, &st) == 0 || stat(kFile, &st) == 0)
        return static_cast<long>(st.st_size);
    return 0;
}

// Watches the records reach the disk from a thread of its own. Notes when the last record is
// there, and presses "&Salir" as the user would `linger` after that. The file holds back its last
// block, less than 4096 bytes, until it is closed: `block` is how long the link takes to bring
// that much.
class LeaveAfterTheLastRecord
{
public:
    LeaveAfterTheLastRecord(long size, Clock::duration block, Clock::duration linger)
        : m_thread([this, size, block, linger] {
              while (!m_stop && BytesWritten() < size - 4096)
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              std::this_thread::sleep_for(block);
              lastRecord = Clock::now();
              while (!m_stop && Clock::now() < lastRecord + linger)
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              if (m_stop)
                  return;
              pressed = Clock::now();
              wxTheApp->CallAfter([] { PressSalir(); });
          })
    {
    }
    ~LeaveAfterTheLastRecord() { Finish(); }
    // The times below may be read once this has returned.
    void Finish()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    Clock::time_point lastRecord, pressed;

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

class BenchFrame : public MainFrame
{
public:
    BenchFrame() : MainFrame(nullptr, wxID_ANY) {}
    // Bytes in the traffic capture of the link.
    long Captured()
    {
        if (!m_logPort)
            return 0;
        LogPortData& data = *m_logPort->GetData();
        data.Merge();
        long bytes = 0;
        for (const LogPortData::PacketPtr& p : data.m_merged)
            bytes += p->m_length;
        return bytes;
    }
};

// Connects the window as a technician does: the link settings stored, "Datalogger &Selvio"
// picked, the connection command chosen.
bool Connect(MainFrame& frame, const SimProcess& sim, Link link)
{
    if (!MenuCommand(frame, ID_EQUIPO_SELVIO))
        return false;
    if (link == TCP) {
        SocketSettings socket;
        socket.m_host = "127.0.0.1";
        socket.m_port = sim.port;
        SaveSocketPortSettings(socket, frame.GetEquipoName());
    } else {
        SerialSettings serial = frame.GetDefaultSerialSettings();
        serial.m_device = sim.device;
        serial.m_baud = kPtyBaud;
        SaveComPortSettings(serial, frame.GetEquipoName());
    }
    MenuCommand(frame, link == TCP ? ID_CONEXION_TCPIP : ID_CONEXION_DIRECTA);
    return frame.CheckConnection();
}

void BM_DriverIntoATransferFile(benchmark::State& state)
{
    const std::string model = ModelFile(state.range(0));
    SimProcess sim(model, TCP);
    if (!sim.Serving()) {
        state.SkipWithError("no simulated station");
        return;
    }
    SocketPort port("127.0.0.1", sim.port);
    DataloggerSelvio* driver = new DataloggerSelvio(&port);
    if (driver->Connect() != 0) {
        state.SkipWithError("no connection");
        driver->Release();
        return;
    }
    double seconds = 0;
    for (auto _ : state) {
        TransferFile file(kFile);
        const auto start = Clock::now();
        if (!driver->RetrieveData(&file, true, 1) || !file.Close())
            state.SkipWithError("retrieval failed");
        seconds += Seconds(Clock::now() - start);
    }
    driver->Disconnect();
    driver->Release();
    state.counters["retrieval_s"] = seconds / state.iterations();
}
BENCHMARK(BM_DriverIntoATransferFile)->Arg(1000000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_ThroughTheWindow(benchmark::State& state)
{
    const Link link = static_cast<Link>(state.range(1));
    const std::string model = ModelFile(state.range(0));
    const long expected = ExpectedTextSize(model);
    SimProcess sim(model, link);
    if (!sim.Serving()) {
        state.SkipWithError("no simulated station");
        return;
    }
    BenchFrame* frame = new BenchFrame;
    frame->Show();
    if (!Connect(*frame, sim, link)) {
        state.SkipWithError("no connection");
        delete frame;
        return;
    }
    {
        ConfigGroup options("console_settings");
        options->Write("def_retrieve", true);
        options->Write("retrieve_file", wxFileName(kFile).GetAbsolutePath());
    }
    {
        AnswerTime leave(true);
        MenuCommand(*frame, ID_RECUPERAR_NUEVO);
    }
    for (auto _ : state) {
        unlink(kFile);
        const long rssBefore = StatusKb("VmRSS");
        const long capturedBefore = frame->Captured();
        ResetPeakMemory();
        AnswerTime answer;
        LoopLatency latency;
        Clock::time_point lastRecord, pressed;
        const auto start = Clock::now();
        {
            // 4096 bytes of text are about 2700 on the wire: 30 ms at 921600 baud.
            LeaveAfterTheLastRecord leave(expected, std::chrono::milliseconds(link == TCP ? 0 : 100),
                                          std::chrono::milliseconds(state.range(2)));
            MenuCommand(*frame, ID_RECUPERAR_TODO);
            leave.Finish();
            lastRecord = leave.lastRecord;
            pressed = leave.pressed;
        }
        const auto closed = Clock::now();
        latency.Finish();
        const long peak = StatusKb("VmHWM");
        struct stat st;
        if (pressed == Clock::time_point() || stat(kFile, &st) != 0 || st.st_size != expected) {
            std::fprintf(stderr, "%s holds %ld bytes of %ld\n", kFile, static_cast<long>(st.st_size), expected);
            state.SkipWithError("the file is not complete");
        }
        state.counters["retrieval_s"] = Seconds(answer.at - start);
        state.counters["answer_ms"] = Ms(answer.at - lastRecord);
        state.counters["closed_ms"] = Ms(closed - pressed);
        state.counters["loop_late_p99_ms"] = latency.Percentile(0.99);
        state.counters["loop_late_max_ms"] = latency.Percentile(1.0);
        state.counters["late_share_pct"] = 100 * latency.LateShare();
        state.counters["rss_growth_mb"] = (peak - rssBefore) / 1024.0;
        state.counters["link_mb"] = (frame->Captured() - capturedBefore) / 1048576.0;
        wxTheApp->ProcessIdle(); // the dialog goes
    }
    delete frame; // disconnects and ends the worker
}
BENCHMARK(BM_ThroughTheWindow)
    ->Args({1000000, TCP, 0})
    ->Args({1000000, TCP, 3000})
    ->Args({300000, PTY, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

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

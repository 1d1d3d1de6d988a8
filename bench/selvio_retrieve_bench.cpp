// Data retrieval from the simulated Selvio station over the real ports: how close a paced serial
// line comes to its own speed, and how fast loopback TCP goes without pacing.
#include "drivers/dataloggerselvio.h"
#include "ports/comport.h"
#include "ports/socketport.h"
#include "selviostation.h"
#include "stationserver.h"
#include "streams/streams.h"
#include "stringstreams.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

const int kLineBaud = 115200;

using CountingSink = CountingOutStream;

// A station holding about `bytes` of records: four values each, 26 bytes a record.
std::unique_ptr<SimStation> StationWith(int64_t bytes)
{
    auto station = std::make_unique<SimStation>(std::make_unique<SelvioStation>());
    SelvioModel& m = static_cast<SelvioStation&>(station->Protocol()).Model();
    m.inputs = {{"T", "C", 12.5f}, {"H", "%", 70.0f}, {"P", "hPa", 1013.0f}, {"V", "m/s", 3.5f}};
    AddGeneratedRecords(&m, static_cast<size_t>(bytes / 26), 600, {2020, 1, 1, 0, 0, 0});
    return station;
}

int64_t StreamBytes(SimStation& station)
{
    SelvioModel& m = static_cast<SelvioStation&>(station.Protocol()).Model();
    return static_cast<int64_t>(m.header.size() + 3 + m.records.size() * 26);
}

// Times RetrieveData of every record; counters: the stream size and the wall time.
void Retrieve(benchmark::State& state, ComInterface& port, SimStation& station, double* seconds)
{
    DataloggerSelvio* driver = new DataloggerSelvio(&port);
    if (driver->Connect() != 0) {
        state.SkipWithError("no connection to the simulated station");
        driver->Release();
        return;
    }
    *seconds = 0;
    for (auto _ : state) {
        CountingSink sink;
        auto start = std::chrono::steady_clock::now();
        if (!driver->RetrieveData(&sink, true, 1))
            state.SkipWithError("retrieval failed");
        *seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    driver->Disconnect();
    driver->Release();
    state.counters["stream_bytes"] = static_cast<double>(StreamBytes(station));
    state.counters["wall_s"] = *seconds / state.iterations();
}

// Goal: the wall time at most 1.05 times the time the bytes need on the line.
void BM_RetrieveOverPacedPty(benchmark::State& state)
{
    auto station = StationWith(state.range(0));
    station->SetBaud(kLineBaud);
    StationServer server(*station);
    std::string error;
    if (!server.ServePty(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    SerialSettings settings(server.SlaveName(), 0);
    settings.m_baud = kLineBaud;
    settings.m_timeout = 1500;
    ComPort port(settings);
    double seconds = 0;
    Retrieve(state, port, *station, &seconds);
    double lineSeconds = StreamBytes(*station) * 10.0 / kLineBaud;
    state.counters["line_s"] = lineSeconds;
    state.counters["wall_over_line"] = seconds / state.iterations() / lineSeconds;
}
BENCHMARK(BM_RetrieveOverPacedPty)->Arg(1 << 20)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// Goal: at least 2 MB/s.
void BM_RetrieveOverLoopbackTcp(benchmark::State& state)
{
    auto station = StationWith(state.range(0));
    StationServer server(*station);
    std::string error;
    if (!server.ServeTcp(0, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    SocketPort port("127.0.0.1", server.Port());
    double seconds = 0;
    Retrieve(state, port, *station, &seconds);
    state.counters["MB_per_s"] = StreamBytes(*station) / 1e6 / (seconds / state.iterations());
}
BENCHMARK(BM_RetrieveOverLoopbackTcp)->Arg(1 << 20)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

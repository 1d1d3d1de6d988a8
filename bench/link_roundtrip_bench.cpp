// What a live link costs the technician: connecting, one command's round trip and disconnecting,
// for both families, against the simulated station over loopback TCP (it answers at once).
// Goals: connect under 0.5 s; a command no slower than the prompt check and its own answer need.
// Connecting over a slow link, answers 0, 300, 1000 and 2000 ms late, as a network delays them
// (every byte alike) and as a busy station gives them (one line after another): under 10 s at
// 2000 ms.
// Its time is reported whether the connect succeeded or not; "connected" is the share that did.
#include "drivers/dataloggerorvane.h"
#include "drivers/dataloggerselvio.h"
#include "orvanestation.h"
#include "ports/socketport.h"
#include "selviostation.h"
#include "stationserver.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

using Seconds = std::chrono::duration<double>;

template <class Station> std::unique_ptr<SimStation> StockedStation()
{
    auto station = std::make_unique<SimStation>(std::make_unique<Station>());
    auto& m = static_cast<Station&>(station->Protocol()).Model();
    m.inputs = {{"T", "C", 12.5f}, {"H", "%", 70.0f}};
    return station;
}

DataloggerInterface* NewSelvio(ComInterface* port)
{
    return new DataloggerSelvio(port);
}

DataloggerInterface* NewOrvane(ComInterface* port)
{
    return new DataloggerOrvane(port);
}

// Serves the station over loopback TCP; false, with the benchmark skipped, when it cannot.
bool Serve(benchmark::State& state, StationServer& server)
{
    std::string error;
    if (server.ServeTcp(0, &error))
        return true;
    state.SkipWithError(error.c_str());
    return false;
}

enum Phase { COMMAND, DISCONNECT };

// Times one phase of a session per iteration; the other phases run untimed around it.
void Session(benchmark::State& state, Phase phase, std::unique_ptr<SimStation> station,
             DataloggerInterface* (*newDriver)(ComInterface*))
{
    StationServer server(*station);
    if (!Serve(state, server))
        return;
    SocketPort port("127.0.0.1", server.Port());
    DataloggerInterface* driver = newDriver(&port);
    bool connected = false;
    for (auto _ : state) {
        double timed = 0;
        if (!connected)
            connected = driver->Connect() == 0;
        if (!connected) {
            state.SkipWithError("no connection to the simulated station");
            break;
        }
        if (phase == COMMAND) {
            int count = 0;
            const auto start = std::chrono::steady_clock::now();
            if (!driver->GetNumInputs(&count) || count != 2)
                state.SkipWithError("NINPUTS gave a wrong answer");
            timed = Seconds(std::chrono::steady_clock::now() - start).count();
        }
        if (phase == DISCONNECT) {
            const auto start = std::chrono::steady_clock::now();
            driver->Disconnect();
            connected = false;
            timed = Seconds(std::chrono::steady_clock::now() - start).count();
        }
        state.SetIterationTime(timed);
    }
    if (connected)
        driver->Disconnect();
    driver->Release();
}

// Args: how late the answers are (ms), and 1 for a busy station, 0 for a network. Each connect
// finds the station as it starts, echoing.
template <class Station, class Driver> void SlowConnect(benchmark::State& state)
{
    std::unique_ptr<SimStation> station = StockedStation<Station>();
    station->Faults().latency = SimMs(state.range(0));
    station->Faults().busy = state.range(1) != 0;
    StationServer server(*station);
    if (!Serve(state, server))
        return;
    SocketPort port("127.0.0.1", server.Port());
    Driver* driver = new Driver(&port);
    int connected = 0;
    for (auto _ : state) {
        server.With([](SimStation& s) {
            auto& m = static_cast<Station&>(s.Protocol()).Model();
            m.echo = m.verbose = true;
        });
        const auto start = std::chrono::steady_clock::now();
        const bool ok = driver->Connect() == 0;
        state.SetIterationTime(Seconds(std::chrono::steady_clock::now() - start).count());
        connected += ok;
        if (ok)
            driver->Disconnect();
    }
    driver->Release();
    state.counters["connected"] = benchmark::Counter(connected, benchmark::Counter::kAvgIterations);
}

void BM_SelvioConnect(benchmark::State& s) { SlowConnect<SelvioStation, DataloggerSelvio>(s); }
void BM_OrvaneConnect(benchmark::State& s) { SlowConnect<OrvaneStation, DataloggerOrvane>(s); }

void SlowLinks(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"late_ms", "busy"});
    for (int busy : {0, 1})
        for (int late : {0, 300, 1000, 2000})
            b->Args({late, busy});
}

void BM_SelvioCommand(benchmark::State& s) { Session(s, COMMAND, StockedStation<SelvioStation>(), NewSelvio); }
void BM_SelvioDisconnect(benchmark::State& s) { Session(s, DISCONNECT, StockedStation<SelvioStation>(), NewSelvio); }
void BM_OrvaneCommand(benchmark::State& s) { Session(s, COMMAND, StockedStation<OrvaneStation>(), NewOrvane); }
void BM_OrvaneDisconnect(benchmark::State& s) { Session(s, DISCONNECT, StockedStation<OrvaneStation>(), NewOrvane); }

BENCHMARK(BM_SelvioConnect)->Apply(SlowLinks)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrvaneConnect)->Apply(SlowLinks)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelvioCommand)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelvioDisconnect)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrvaneCommand)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrvaneDisconnect)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

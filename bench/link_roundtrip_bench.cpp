// What a live link costs the technician: connecting, one command's round trip and disconnecting,
// for both families, against the simulated station over loopback TCP (it answers at once).
// Goals: connect under 0.5 s; a command no slower than the prompt check and its own answer need.
#include "dataloggerorvane.h"
#include "dataloggerselvio.h"
#include "orvanestation.h"
#include "selviostation.h"
#include "socketport.h"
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

enum Phase { CONNECT, COMMAND, DISCONNECT };

// Times one phase of a session per iteration; the other phases run untimed around it.
void Session(benchmark::State& state, Phase phase, std::unique_ptr<SimStation> station,
             DataloggerInterface* (*newDriver)(ComInterface*))
{
    StationServer server(*station);
    std::string error;
    if (!server.ServeTcp(0, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    SocketPort port("127.0.0.1", server.Port());
    DataloggerInterface* driver = newDriver(&port);
    bool connected = false;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        double timed = 0;
        if (!connected) {
            connected = driver->Connect() == 0;
            if (phase == CONNECT)
                timed = Seconds(std::chrono::steady_clock::now() - start).count();
        }
        if (!connected) {
            state.SkipWithError("no connection to the simulated station");
            break;
        }
        if (phase == COMMAND) {
            int count = 0;
            start = std::chrono::steady_clock::now();
            if (!driver->GetNumInputs(&count) || count != 2)
                state.SkipWithError("NINPUTS gave a wrong answer");
            timed = Seconds(std::chrono::steady_clock::now() - start).count();
        }
        if (phase != COMMAND) {
            start = std::chrono::steady_clock::now();
            driver->Disconnect();
            connected = false;
            if (phase == DISCONNECT)
                timed = Seconds(std::chrono::steady_clock::now() - start).count();
        }
        state.SetIterationTime(timed);
    }
    if (connected)
        driver->Disconnect();
    driver->Release();
}

void BM_SelvioConnect(benchmark::State& s) { Session(s, CONNECT, StockedStation<SelvioStation>(), NewSelvio); }
void BM_SelvioCommand(benchmark::State& s) { Session(s, COMMAND, StockedStation<SelvioStation>(), NewSelvio); }
void BM_SelvioDisconnect(benchmark::State& s) { Session(s, DISCONNECT, StockedStation<SelvioStation>(), NewSelvio); }
void BM_OrvaneConnect(benchmark::State& s) { Session(s, CONNECT, StockedStation<OrvaneStation>(), NewOrvane); }
void BM_OrvaneCommand(benchmark::State& s) { Session(s, COMMAND, StockedStation<OrvaneStation>(), NewOrvane); }
void BM_OrvaneDisconnect(benchmark::State& s) { Session(s, DISCONNECT, StockedStation<OrvaneStation>(), NewOrvane); }

BENCHMARK(BM_SelvioConnect)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelvioCommand)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelvioDisconnect)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrvaneConnect)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrvaneCommand)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrvaneDisconnect)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

#ifndef SIM_SIMTIME_H
#define SIM_SIMTIME_H

#include <cstdint>
#include <limits>

// Station time in microseconds since the station was started. Tests drive it by hand (virtual
// time); the pty and TCP servers feed it from a steady clock.
using SimTime = int64_t;

const SimTime kSimNever = std::numeric_limits<SimTime>::max();

inline SimTime SimMs(int64_t ms) { return ms * 1000; }

#endif

/*
 * Runs one port transfer while an abort arrives either before it starts or from a second thread
 * 100 ms into it, and reports the bytes moved and the time spent waiting. Each helper starts its
 * side thread with Later and joins it before returning, so a port reference captured by a lambda
 * outlives every use of it.
 */
#include "abortedtransfer.h"

#include "ports/cominterface.h"

#include <chrono>
#include <string>
#include <thread>

namespace {

// Runs action on a thread of its own 100 ms from now.
std::thread Later(const std::function<void()>& action)
{
    // The lambda holds its own copy of action, so the caller's function object may go out of scope
    // while the thread sleeps.
    return std::thread([action] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        action();
    });
}

} // namespace

const std::vector<AbortedTransferCase>& AbortedTransferCases()
{
    static const std::vector<AbortedTransferCase> cases = {
        {"Readv, abort during the wait", PortTransfer::Readv, false},
        {"Readv, abort before the wait", PortTransfer::Readv, true},
        {"Writev, abort during the wait", PortTransfer::Writev, false},
        {"Writev, abort before the wait", PortTransfer::Writev, true},
        {"Write, abort during the wait", PortTransfer::Write, false},
    };
    return cases;
}

int AbortedTransfer(ComInterface& port, const AbortedTransferCase& c, long long* waitedMs)
{
    using namespace std::chrono;
    // The buffer is built once and reused across cases. It holds 8 << 20 = 8388608 bytes of 'w'.
    static const std::string block(kBlockedBytes, 'w');
    std::thread user;
    if (c.abortFirst)
        port.Abort();
    else
        user = Later([&port] { port.Abort(); });
    char buf[4];
    // The clock starts after any up-front Abort, so *waitedMs measures only the transfer itself.
    const auto start = steady_clock::now();
    const int moved = c.transfer == PortTransfer::Readv    ? port.Readv(buf, 4)
                      : c.transfer == PortTransfer::Writev ? port.Writev(block.data(), kBlockedBytes)
                                                           : port.Write(block.data(), kBlockedBytes);
    *waitedMs = duration_cast<milliseconds>(steady_clock::now() - start).count();
    // user is only joinable in the during-the-wait case. Joining it before returning keeps port,
    // which the thread holds by reference, alive until Abort has run.
    if (user.joinable())
        user.join();
    return moved;
}

int ReadvOfLateBytes(ComInterface& port, const std::function<void()>& sendLate)
{
    std::thread sender = Later(sendLate);
    char buf[4];
    const int n = port.Readv(buf, 4);
    // Joined before returning so that sendLate never runs after the caller's objects are gone.
    sender.join();
    return n;
}

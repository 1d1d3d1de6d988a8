#ifndef TESTS_ABORTEDTRANSFER_H
#define TESTS_ABORTEDTRANSFER_H

#include <functional>
#include <vector>

class ComInterface;

// A transfer that cannot end by itself on a silent peer that reads nothing: a Readv of 4 bytes,
// or a Writev or Write of kBlockedBytes, more than any line or socket buffer holds.
enum class PortTransfer { Readv, Writev, Write };
const int kBlockedBytes = 8 << 20;

struct AbortedTransferCase
{
    const char* name;
    PortTransfer transfer;
    bool abortFirst; // before the transfer begins, else from another thread 100 ms into it
};

// Every transfer that waits, with the abort before it and during it.
const std::vector<AbortedTransferCase>& AbortedTransferCases();

// Runs the transfer on the open port while the user aborts. Gives the bytes moved and, in
// *waitedMs, the real time taken.
int AbortedTransfer(ComInterface& port, const AbortedTransferCase& c, long long* waitedMs);

// A Readv of 4 bytes that sendLate delivers 100 ms after it began: 4 when an earlier abort
// ended its own wait only.
int ReadvOfLateBytes(ComInterface& port, const std::function<void()>& sendLate);

#endif

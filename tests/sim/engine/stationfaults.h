#ifndef SIM_STATIONFAULTS_H
#define SIM_STATIONFAULTS_H

#include "simtime.h"

#include <map>
#include <optional>
#include <string>

// What a station does with an ESC that arrives while it streams a transfer.
enum class EscapeMode
{
    EndTransfer, // finishes the record on the line and ends the stream properly
    FallSilent,  // stops sending at once, without an end mark
    Ignore,      // streams on to the end
};

// Misbehaviour a simulated station can be told to play.
struct StationFaults
{
    bool silent = false;       // answers nothing at all
    SimTime latency = 0;       // every answer starts this late
    // How the answers are late. A network (false) delays every byte alike. A busy station (true)
    // works off one line after another, each answer starting `latency` after the last one
    // started (or after its line came, when the station was idle); it echoes each line, the CR
    // of an empty one too, as it takes it up.
    bool busy = false;
    int noiseBeforePrompt = 0; // stray bytes before each prompt that answers an empty line
    // Above 0: from the moment it is set, the station sends this many stray bytes a second for
    // ever (never a prompt, a line end or an end mark) in place of any answer.
    int babble = 0;
    // Replaces the answer to a command word; no value means no answer at all.
    std::map<std::string, std::optional<std::string>> replies;
    // Whole command lines the station refuses: it does nothing and answers this (no value: nothing).
    std::map<std::string, std::optional<std::string>> refusals;
    int64_t truncateAfter = -1; // a bulk stream stops for good after this many bytes
    int64_t damageAt = -1;      // this byte of a bulk stream goes out inverted
    int64_t dropAfter = -1;     // the link drops once the station has sent this many bytes
    EscapeMode onEscape = EscapeMode::EndTransfer;
};

#endif

#ifndef VEXLIB_DATALOGGERLINES_H
#define VEXLIB_DATALOGGERLINES_H

#include <string>
#include <vector>

class ComInterface;

// Line-level rules that the drivers of both datalogger families share.

// The text and a CR, in one timed write; true when every byte went out.
bool SendCommandLine(ComInterface* port, const std::string& text);
// Throws away what the datalogger sent and nobody read: a pause, then byte by byte until the
// line is quiet.
void DrainPort(ComInterface* port);
// The lines of a list reply: split at CR, empty ones skipped, each trimmed of CR and LF.
std::vector<std::string> ReplyTokens(const std::string& reply);
// The program state of a PROGSTAT reply: "0" 2, "1" 1, "2" 3, anything else 0.
int ProgramStatusFromReply(const std::string& reply);
// "integer, one separator character, integer, one separator character, integer" (a date or a
// time), blanks before each number allowed; from the first item that is not a number on, the
// items are 0.
void ReadNumberTriple(const std::string& text, int items[3]);
// Whether a clock reading can exist (Gregorian calendar).
bool ValidDate(int day, int month, int year);
bool ValidTime(int hour, int minute, int second);

#endif

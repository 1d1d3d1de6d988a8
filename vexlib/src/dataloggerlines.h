#ifndef VEXLIB_DATALOGGERLINES_H
#define VEXLIB_DATALOGGERLINES_H

#include "crc16.h"

#include <string>
#include <vector>

class ComInterface;
class InStreamInterface;
class OutStreamInterface;

// Line-level rules that the drivers of both datalogger families share.

// A bulk transfer gives up after this many empty non-blocking reads in a row, POLL_PAUSE_MS apart.
const int MAX_EMPTY_POLLS = 500;
const int POLL_PAUSE_MS = 10;

// The text and a CR, in one timed write; true when every byte went out.
bool SendCommandLine(ComInterface* port, const std::string& text);
// Throws away what the datalogger sent and nobody read: a pause, then byte by byte until the
// line is quiet.
void DrainPort(ComInterface* port);
// The lines of a list reply: split at CR, empty ones skipped, each trimmed of CR and LF.
std::vector<std::string> ReplyTokens(const std::string& reply);
// The program state of a PROGSTAT reply: "0" 2, "1" 1, "2" 3, anything else 0.
int ProgramStatusFromReply(const std::string& reply);
// A DATE reply read as "integer, one separator character, integer, one separator character,
// integer" (blanks before each number allowed; from the first item that is not a number on, the
// items are 0) into day, month and year; `completeYear` then makes the year a full one. False,
// with the outputs untouched, when that date cannot exist (Gregorian calendar).
bool ReadDateReply(const std::string& reply, void (*completeYear)(int date[3]), int* day, int* month, int* year);
// A TIME reply read the same way into hour, minute and second; false, with the outputs
// untouched, when that time cannot exist.
bool ReadTimeReply(const std::string& reply, int* hour, int* minute, int* second);
// A program image in blocks of 10 bytes, 10 ms apart, then its CRC-16, high byte first.
void SendImageWithCrc(ComInterface* port, InStreamInterface* in);
// Reads the two CRC-16 bytes that follow a received image; true when they check against `crc`,
// the CRC of the image.
bool CrcTrailerChecks(ComInterface* port, Crc16 crc);
// Copies the reply to a terminal command byte by byte up to and including `prompt`. The copy
// ends at the empty read that follows `tolerance` empty reads in a row; a prompt that comes only
// after `tolerance` of them still comes too late. True when the prompt came in time.
bool CopyTerminalReply(ComInterface* port, char prompt, int tolerance, OutStreamInterface* out);

#endif

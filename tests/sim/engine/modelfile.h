#ifndef SIM_MODELFILE_H
#define SIM_MODELFILE_H

#include "simstation.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One line of a station model file: a key and its arguments. Blanks separate the arguments,
// double quotes keep blanks inside one, '#' outside quotes starts a comment.
struct ModelLine
{
    int number = 0;
    std::string key;
    std::vector<std::string> args;
    std::string dir; // the model file's folder, for file names in arguments
};

// Whole decimal numbers only.
bool ParseWholeNumber(const std::string& text, int64_t* value);
// "line N: message" for a line that could not be taken.
std::string ModelError(const ModelLine& line, const std::string& message);

// The protocol of a family by the name a model file gives it ("selvio"); null when unknown.
std::unique_ptr<StationProtocol> MakeStationProtocol(const std::string& family);

// Builds a station from a model file: "family NAME" first, then fault lines and the family's
// model lines. Null with a message when the file cannot be used.
std::unique_ptr<SimStation> LoadStation(const std::string& path, std::string* error);

#endif

#ifndef SIM_MODELARGS_H
#define SIM_MODELARGS_H

#include "calendar.h"
#include "modelfile.h"

#include <cstdint>
#include <optional>
#include <string>

// Readers of the arguments of a model-file line; on failure *error names the line.
namespace modelargs {

bool Fail(const ModelLine& line, const std::string& message, std::string* error);
bool Count(const ModelLine& line, size_t low, size_t high, std::string* error);
bool Number(const ModelLine& line, size_t i, int64_t low, int64_t high, int64_t* value, std::string* error);
// A number, or "---" for none.
bool Value(const ModelLine& line, size_t i, std::optional<float>* value, std::string* error);
// Arguments i and i + 1: a date DD/MM/YYYY and a time HH:MM:SS.
bool When(const ModelLine& line, size_t i, CivilTime* t, std::string* error);
bool OnOff(const ModelLine& line, bool* on, std::string* error);
// The contents of the file argument i names (relative to the model file's folder).
bool FileArg(const ModelLine& line, size_t i, std::string* bytes, std::string* error);

} // namespace modelargs

#endif

#ifndef TARVELA_INIFILE_H
#define TARVELA_INIFILE_H

#include <string>

// The lines of an ini text that the file configuration reads as settings: blank lines,
// comments, "[group]" headers and "key=value" entries with a key, each ended by "\n"; of a key
// given twice in a group only the last is kept, as the configuration would use it. dropped
// counts the other lines, which it would reject (with an error box) or trip over.
std::string CleanIniText(const std::string& text, int* dropped);

#endif

#ifndef TARVELA_INIFILE_H
#define TARVELA_INIFILE_H

#include <string>
#include <vector>

// The lines of an ini text that the file configuration reads as settings: blank lines,
// comments, "[group]" headers and "key=value" entries with a key, each ended by "\n"; of a key
// given twice in a group only the last is read, as the configuration would use it. Each other
// line, which it would reject (with an error box) or trip over, gives way to a comment that
// stands in for it; dropped holds those lines, in order.
std::string CleanIniText(const std::string& text, std::vector<std::string>* dropped);

// The text with every stand-in comment back as the line it stands for, so that a file written
// from it keeps the lines the configuration did not read where they were.
std::string RestoreIniText(const std::string& text, const std::vector<std::string>& dropped);

#endif

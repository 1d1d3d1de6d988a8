#ifndef VEXLIB_TOKENIZER_H
#define VEXLIB_TOKENIZER_H

#include <string>

enum
{
    TOKENIZER_KEEP_EMPTY = 0x02,
};

// Splits a datalogger reply at a separator. Blanks, tabs, CR and LF are dropped at the start of
// each token (so "\r\n" line ends split cleanly at "\r"); empty tokens are skipped unless
// TOKENIZER_KEEP_EMPTY is given. Use: while (t.HasToken()) use(t.GetToken());
class Tokenizer
{
public:
    Tokenizer(const std::string& text, const std::string& separator, int flags = 0);

    bool HasToken() const { return m_hasToken; }
    // The current token (empty when there is none); moves on to the next one.
    std::string GetToken();

private:
    bool NextToken();
    void Advance();

    int m_flags;
    std::string m_rest;
    std::string m_separator;
    std::string m_token;
    bool m_hasToken = false;
};

#endif

/*
 * Keeps one token ready ahead: the constructor and each GetToken fetch the next one into m_token,
 * so HasToken always tells whether GetToken has one to give.
 */
#include "streams/tokenizer.h"

#include "streams/stringhelpers.h"

Tokenizer::Tokenizer(const std::string& text, const std::string& separator, int flags)
    : m_flags(flags), m_rest(text), m_separator(separator)
{
    Advance();
}

std::string Tokenizer::GetToken()
{
    std::string token;
    token.swap(m_token);
    Advance();
    return token;
}

bool Tokenizer::NextToken()
{
    m_token.clear();
    m_rest = Trim(m_rest, TRIM_LEFT | TRIM_SPACE | TRIM_TAB | TRIM_CRLF);
    // Only leading blanks are dropped, and text left empty ends the tokens, so "a," gives no
    // trailing empty token even with TOKENIZER_KEEP_EMPTY.
    if (m_rest.empty())
        return false;
    // An empty separator would match at once forever: the whole text is then one token.
    std::string::size_type p = m_separator.empty() ? std::string::npos : m_rest.find(m_separator);
    if (p == std::string::npos) {
        m_token.swap(m_rest);
        m_rest.clear();
    } else {
        m_token = m_rest.substr(0, p);
        m_rest.erase(0, p + m_separator.size());
    }
    return true;
}

void Tokenizer::Advance()
{
    m_hasToken = NextToken();
    if (!(m_flags & TOKENIZER_KEEP_EMPTY)) {
        // With separator ",", "a,,b" gives "a" then "b"; the empty token between them is kept only
        // under TOKENIZER_KEEP_EMPTY.
        while (m_hasToken && m_token.empty())
            m_hasToken = NextToken();
    }
}

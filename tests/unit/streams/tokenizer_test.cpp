/*
 * Tests Tokenizer on reply texts. It splits at a separator string and drops leading blanks, tabs,
 * CR and LF from each token. Empty tokens are skipped unless TOKENIZER_KEEP_EMPTY is set. An empty
 * separator returns the whole text, trimmed at its start only, as one token.
 */
#include "streams/tokenizer.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Drains the tokenizer, then checks that past the end GetToken gives an empty string and HasToken
// stays false.
std::vector<std::string> Split(const std::string& text, const std::string& separator, int flags)
{
    std::vector<std::string> tokens;
    Tokenizer t(text, separator, flags);
    while (t.HasToken())
        tokens.push_back(t.GetToken());
    EXPECT_EQ(t.GetToken(), "");
    EXPECT_FALSE(t.HasToken());
    return tokens;
}

} // namespace

TEST(Tokenizer, SplitsRepliesAsTheDriversReadThem)
{
    using Tokens = std::vector<std::string>;
    struct Case { std::string text; std::string separator; int flags; Tokens expected; };
    // Even with TOKENIZER_KEEP_EMPTY, a trailing separator yields no final empty token, while a
    // leading one does. A multi-character separator must match whole.
    const Case cases[] = {
        {"12\r\n-3.5\r\r\n7", "\r", 0, {"12", "-3.5", "7"}},
        // CR and LF are dropped at the start of a token, so "\r" never yields an empty one.
        {"12\r\n-3.5\r\r\n7", "\r", TOKENIZER_KEEP_EMPTY, {"12", "-3.5", "7"}},
        {"", "\r", 0, {}},
        {"", "\r", TOKENIZER_KEEP_EMPTY, {}},
        {" \r\r \t\n\r", "\r", 0, {}},
        {" \r\r \t\n\r", "\r", TOKENIZER_KEEP_EMPTY, {}},
        {"a b", "\r", 0, {"a b"}},
        {"a b \r", "\r", 0, {"a b "}},
        {"\r\nOK\r\n", "\r", 0, {"OK"}},
        {"x=1;; y=2;", ";", 0, {"x=1", "y=2"}},
        {"x=1;; y=2;", ";", TOKENIZER_KEEP_EMPTY, {"x=1", "", "y=2"}},
        {";a", ";", TOKENIZER_KEEP_EMPTY, {"", "a"}},
        {"one<>two<>", "<>", 0, {"one", "two"}},
        {"one<two", "<>", 0, {"one<two"}},
        {"  whole text\r", "", 0, {"whole text\r"}},
        {"", "", 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Split(c.text, c.separator, c.flags), c.expected)
            << testing::PrintToString(c.text) << " at " << testing::PrintToString(c.separator);
}

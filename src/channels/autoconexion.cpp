/*
 * Connects each logical channel by matching its lower-cased name against the nodes and their
 * physical channels. The part before the first underscore chooses the nodes and letters, and the
 * number after it chooses which match in walk order is taken.
 */
#include "channels/autoconexion.h"

#include "channels/red_nodos.h"

#include <climits>
#include <string>

namespace {

std::wstring LowerAscii(const wxString& text)
{
    std::wstring out = text.ToStdWstring();
    for (wchar_t& c : out)
        if (c >= L'A' && c <= L'Z')
            c = c - L'A' + L'a';
    return out;
}

// The suffix's number: 0 when it is empty or not all digits; -1 when it is too large to count.
long SuffixNumber(const std::wstring& suffix)
{
    long n = 0;
    for (wchar_t c : suffix) {
        if (c < L'0' || c > L'9')
            return 0;
        // Checked before multiplying so n never passes INT_MAX: with n = 214748364 and digit 8 the
        // bound is (2147483647 - 8) / 10 = 214748363, so the suffix gives -1.
        if (n > (INT_MAX - (c - L'0')) / 10)
            return -1;
        n = n * 10 + (c - L'0');
    }
    return n;
}

bool NodeMatches(const std::wstring& prefix, const Nodo& nodo)
{
    // A node without channels never matches and adds nothing to the count.
    if (nodo.m_canales.empty())
        return false;
    const std::wstring name = LowerAscii(nodo.m_nombre);
    // An empty prefix comes from a logical name that is empty or starts with '_'.
    if (prefix.empty())
        return name.empty();
    return !name.empty() && name[0] == prefix[0];
}

bool ChannelMatches(const std::wstring& letters, const CanalFisico& canal)
{
    std::wstring c = LowerAscii(canal.m_nombre);
    for (wchar_t& ch : c)
        if (ch == L' ')
            ch = L'_';
    // With no letters, the channel name loses its first character and the rest must hold no
    // underscore: "ab" matches, "a_b" does not.
    if (letters.empty()) {
        if (c.empty())
            return false;
        c.erase(0, 1);
    }
    // Each letter may skip ahead by one word at most. Letters "a" on "temp_air": 't' is not 'a',
    // so "temp_" is dropped, 'a' matches and "ir" is left with no underscore, a match; on
    // "air_temp" the remainder "ir_temp" fails.
    for (wchar_t t : letters) {
        if (c.empty() || c[0] != t) {
            const size_t word = c.find(L'_');
            if (word != std::wstring::npos)
                c.erase(0, word + 1);
        }
        if (c.empty() || c[0] != t)
            return false;
        c.erase(0, 1);
    }
    return c.find(L'_') == std::wstring::npos;
}

void ConnectByName(DatosRed& red, int index)
{
    const std::wstring name = LowerAscii(red.m_canalesLogicos[index]->m_nombre);
    const size_t split = name.find(L'_');
    const std::wstring prefix = name.substr(0, split);
    // A name without an underscore takes the first match.
    const long n = split == std::wstring::npos ? 0 : SuffixNumber(name.substr(split + 1));
    if (n < 0)
        return;
    const std::wstring letters = prefix.empty() ? std::wstring() : prefix.substr(1);
    // m counts matches over all nodes in order, not per node.
    long m = 0;
    for (const boost::shared_ptr<Nodo>& nodo : red.m_nodos) {
        if (!NodeMatches(prefix, *nodo))
            continue;
        for (const boost::shared_ptr<CanalFisico>& canal : nodo->m_canales) {
            if (!ChannelMatches(letters, *canal))
                continue;
            // Only the n-th match, counted from zero, is connected; with fewer matches the logical
            // channel stays unconnected.
            if (m == n) {
                red.Connect(canal, index);
                return;
            }
            ++m;
        }
    }
}

} // namespace

void AutoConectar(DatosRed& red)
{
    red.DisconnectAll();
    for (int i = 0; i < red.GetNumCanalesLogicos(); ++i)
        ConnectByName(red, i);
}

#ifndef VEXLIB_CP1252_H
#define VEXLIB_CP1252_H

#include <string>
#include <wx/strconv.h>
#include <wx/string.h>

// Windows-1252, the code page of the datalogger texts and of the ini file. The five bytes it
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the code points of the same value, so
// every byte survives a round trip; a character with no Windows-1252 byte becomes '?'.

wchar_t Cp1252ToUnicode(unsigned char byte);
char UnicodeToCp1252(wchar_t ch);

wxString Cp1252ToWx(const std::string& bytes);
std::string WxToCp1252(const wxString& text);

// The same table as a toolkit conversion, for the ini file.
class Cp1252Conv : public wxMBConv
{
public:
    size_t ToWChar(wchar_t* dst, size_t dstLen, const char* src,
                   size_t srcLen = wxNO_LEN) const override;
    size_t FromWChar(char* dst, size_t dstLen, const wchar_t* src,
                     size_t srcLen = wxNO_LEN) const override;
    size_t GetMBNulLen() const override { return 1; }
    wxMBConv* Clone() const override { return new Cp1252Conv; }
};

#endif

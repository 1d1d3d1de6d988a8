#include "language.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <string>
#include <wx/intl.h>
#include <wx/translation.h>

namespace {

bool IsSpanish(const std::string& locale)
{
    return locale.compare(0, 2, "es") == 0 && (locale.size() == 2 || locale.find_first_of("_.@") == 2);
}

// The locale GTK's texts are looked up under: the user's own when it is Spanish, else a Spanish
// one the system has, else any but C, under which the C library translates nothing.
std::string MessagesLocale()
{
    const char* own = std::setlocale(LC_MESSAGES, "");
    const std::string user = own ? own : "C";
    if (IsSpanish(user))
        return user;
    for (const char* name : {"es_ES.UTF-8", "es_ES.utf8", "es_ES@euro", "es_ES"})
        if (std::setlocale(LC_MESSAGES, name))
            return name;
    return user == "C" || user == "POSIX" ? "C.UTF-8" : user;
}

} // namespace

void UseSpanish()
{
    const std::string messages = MessagesLocale();
    std::setlocale(LC_MESSAGES, messages.c_str());
    // The calendar's month and day names follow the time locale (dates are written day/month/year
    // by the program itself), and GLib reads them in the character locale's charset: the two go
    // together.
    if (IsSpanish(messages)) {
        std::setlocale(LC_TIME, messages.c_str());
        std::setlocale(LC_CTYPE, messages.c_str());
    }
    // The C library writes the letters of its Spanish texts that the character set lacks as '?'
    // ("s?lo lectura"): a user's ASCII locale (C, POSIX) reads them through its UTF-8 twin.
    if (std::strcmp(nl_langinfo(CODESET), "ANSI_X3.4-1968") == 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");
    // Spanish first, whichever locale the messages are looked up under.
    setenv("LANGUAGE", "es", 1);

    // The toolkit's own catalog, for the texts wxWidgets writes itself.
    wxTranslations* translations = new wxTranslations;
    translations->SetLanguage(wxLANGUAGE_SPANISH);
    translations->AddStdCatalog();
    wxTranslations::Set(translations);
}

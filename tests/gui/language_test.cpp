// The toolkit's own texts in the program's language, Spanish, as the user sees them: the words
// GTK draws on the standard buttons and in the file dialog.
#include "guitest.h"
#include "language.h"

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <dlfcn.h>
#include <wx/log.h>
#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/stockitem.h>
#include <wx/textdlg.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The texts of every label GTK draws inside widget, reached through GTK itself (loaded with the
// toolkit), since the standard buttons and the file dialog are GTK's own.
class GtkLabels
{
public:
    GtkLabels()
    {
        Find(m_children, "gtk_container_get_children");
        Find(m_free, "g_list_free");
        Find(m_text, "gtk_label_get_text");
        Find(m_isA, "g_type_check_instance_is_a");
        Find(m_labelType, "gtk_label_get_type");
        Find(m_containerType, "gtk_container_get_type");
    }

    std::set<wxString> In(void* widget) const
    {
        std::set<wxString> texts;
        Collect(widget, texts);
        return texts;
    }

private:
    struct List
    {
        void* data;
        List* next;
        List* prev;
    };

    template <class F> void Find(F& function, const char* name)
    {
        function = reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
        if (!function)
            ADD_FAILURE() << name << " not found";
    }

    void Collect(void* widget, std::set<wxString>& texts) const
    {
        if (m_isA(widget, m_labelType()))
            texts.insert(wxString::FromUTF8(m_text(widget)));
        if (!m_isA(widget, m_containerType()))
            return;
        List* children = m_children(widget);
        for (List* c = children; c; c = c->next)
            Collect(c->data, texts);
        m_free(children);
    }

    List* (*m_children)(void*) = nullptr;
    void (*m_free)(List*) = nullptr;
    const char* (*m_text)(void*) = nullptr;
    int (*m_isA)(void*, unsigned long) = nullptr;
    unsigned long (*m_labelType)() = nullptr;
    unsigned long (*m_containerType)() = nullptr;
};

class Language : public GuiTest
{
};

TEST_F(Language, StandardButtonsAndFileDialogsAreSpanish)
{
    const GtkLabels labels;
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Tarvela");
    frame->Show();

    // As the GSM connection asks for the number.
    wxTextEntryDialog prompt(frame, "Introduce número de teléfono", "Conexión GSM");
    EXPECT_EQ(labels.In(prompt.FindWindow(wxID_OK)->GetHandle()), std::set<wxString>{"Aceptar"});
    EXPECT_EQ(labels.In(prompt.FindWindow(wxID_CANCEL)->GetHandle()), std::set<wxString>{"Cancelar"});
    wxButton help(frame, wxID_HELP);
    EXPECT_EQ(labels.In(help.GetHandle()), std::set<wxString>{"Ayuda"});
    // The toolkit's own catalog, for the texts wxWidgets writes itself.
    EXPECT_EQ(wxGetStockLabel(wxID_CANCEL), "&Cancelar");

    // As every transfer asks where to save.
    wxFileDialog save(frame, "Guardar datos", wxString(), "datos.dat", "*.dat", wxFD_SAVE);
    const std::set<wxString> shown = labels.In(save.GetHandle());
    for (const char* text : {"Guardar", "Cancelar", "Nombre:", "Otras ubicaciones"})
        EXPECT_EQ(shown.count(wxString::FromUTF8(text)), 1u) << text;
}

// The environment a user starts the program with, put back once the test is done.
class StartEnvironment
{
public:
    StartEnvironment()
    {
        for (const char* name : kNames)
            if (const char* value = getenv(name))
                m_kept.emplace_back(name, value);
    }
    ~StartEnvironment()
    {
        Set({});
        for (const auto& kept : m_kept)
            setenv(kept.first, kept.second.c_str(), 1);
        std::setlocale(LC_ALL, "");
        UseSpanish();
    }
    // Starts the program's language as under the given variables, the others unset.
    void Set(std::initializer_list<std::pair<const char*, const char*>> variables)
    {
        for (const char* name : kNames)
            unsetenv(name);
        for (const auto& v : variables)
            setenv(v.first, v.second, 1);
        std::setlocale(LC_ALL, "");
        UseSpanish();
    }

private:
    static constexpr const char* kNames[] = {"LANG", "LC_ALL", "LC_MESSAGES", "LC_CTYPE", "LANGUAGE",
                                             "LOCPATH"};
    std::vector<std::pair<const char*, std::string>> m_kept;
};

// A system's reason for a failure reads right whatever the user's locale: also where no Spanish
// locale exists and the user's has the ASCII character set.
TEST_F(Language, SystemErrorTextsReadRightUnderAnyLocale)
{
    const std::string noLocales = m_folder.ToStdString();
    const char* spanishLocales = getenv("LOCPATH");
    StartEnvironment start;
    struct Case
    {
        const char* lang;
        const char* locpath;
    } cases[] = {{"C", noLocales.c_str()}, {"POSIX", noLocales.c_str()}, {"C.UTF-8", noLocales.c_str()},
                 {"C", spanishLocales}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " " + (c.locpath ? c.locpath : "(system)"));
        if (c.locpath)
            start.Set({{"LANG", c.lang}, {"LOCPATH", c.locpath}});
        else
            start.Set({{"LANG", c.lang}});
        EXPECT_EQ(wxSysErrorMsgStr(EROFS), wxString::FromUTF8("Sistema de ficheros de sólo lectura"));
        EXPECT_EQ(wxSysErrorMsgStr(EACCES), wxString::FromUTF8("Permiso denegado"));
    }
}

} // namespace

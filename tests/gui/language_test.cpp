// The toolkit's own texts in the program's language, Spanish, as the user sees them: the words
// GTK draws on the standard buttons and in the file dialog.
#include "guitest.h"

#include <dlfcn.h>
#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/stockitem.h>
#include <wx/textdlg.h>

#include <set>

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

} // namespace

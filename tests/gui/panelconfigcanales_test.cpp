// The channel-configuration panel on a known network: what its tree, list and labels show, and
// what its buttons do to the connections.
#include "channels/panelconfigcanales.h"
#include "channels/red_nodos.h"
#include "decoders/netinfo_types.h"
#include "decoders/orvaneprogparser.h"
#include "guitest.h"
#include "ids.h"

#include <boost/make_shared.hpp>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/treectrl.h>

namespace {

// A node record with its channel records: each channel's name and logical index.
struct NodeCase
{
    // Sets the node record's name field.
    const char* name;
    int id;
    // Each pair is a channel name and its logical index, with -1 for a channel that is not
    // connected; a channel's physical number is its position in this list.
    std::vector<std::pair<const char*, int>> channels;
    int announced = -1; // -1: as many channels as there are
};

// A retrieval of those nodes.
void Retrieve(DatosRed& red, const std::vector<NodeCase>& nodes)
{
    // The records go in between BeginConstruction and EndConstruction, as a single retrieval.
    red.BeginConstruction();
    for (const NodeCase& n : nodes) {
        NodeInfo info;
        info.m_name = n.name;
        info.m_id = n.id;
        // Example: {"Corto", 1, {{"Uno", -1}}, 3} records three channels while adding only one.
        info.m_numChannels = n.announced < 0 ? static_cast<int>(n.channels.size()) : n.announced;
        boost::shared_ptr<Nodo> nodo = red.AddNodo(info);
        for (size_t k = 0; k < n.channels.size(); ++k) {
            ChannelInfo channel;
            channel.m_name = n.channels[k].first;
            // Physical numbers count from 0 within each node, so 'Humedad Relativa' is channel 1
            // of 'Termo'.
            channel.m_channel = static_cast<int>(k);
            channel.m_logicalChannel = n.channels[k].second;
            red.AddCanalFisico(nodo, channel);
        }
    }
    red.EndConstruction();
}

// Nodes 'Termo' (number 7) with 'Temperatura aire' on logical channel 0 and 'Humedad Relativa'
// free, and 'Tension' (number 17) with 'Aire', which names logical channel 5 of a program that
// has three: 'TA_0', 'TA_1', 'THR_0'.
void AddProgram(DatosRed& red)
{
    // The logical channels are added in this order, so TA_0, TA_1 and THR_0 get positions 0, 1 and
    // 2 in the list.
    for (const char* name : {"TA_0", "TA_1", "THR_0"}) {
        SensorDescriptorData data;
        data.m_name = name;
        red.AddCanalLogico(SensorDescriptor(&data));
    }
}

boost::shared_ptr<DatosRed> KnownNetwork()
{
    auto red = boost::make_shared<DatosRed>();
    // 'Aire' points at logical channel 5, past the three the program has, which lets tests check a
    // link the program cannot fulfil.
    Retrieve(*red, {{"Termo", 7, {{"Temperatura aire", 0}, {"Humedad Relativa", -1}}}, {"Tension", 17, {{"Aire", 5}}}});
    AddProgram(*red);
    return red;
}

// Each test gets a fresh frame holding a panel built on KnownNetwork, with the panel's tree and
// list found by their window names.
class ChannelPanel : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // A fixed size makes the screenshots comparable between runs.
        m_frame = new wxFrame(nullptr, wxID_ANY, "panel", wxDefaultPosition, wxSize(900, 500));
        m_red = KnownNetwork();
        m_panel = new PanelConfigCanales(m_frame, wxID_ANY, m_red, wxDefaultPosition, wxDefaultSize);
        m_frame->Show();
        // The casts assume that the windows named "treeCtrl" and "listCtrl" are the panel's tree
        // and list.
        m_tree = static_cast<wxTreeCtrl*>(wxWindow::FindWindowByName("treeCtrl", m_panel));
        m_list = static_cast<wxListCtrl*>(wxWindow::FindWindowByName("listCtrl", m_panel));
    }
    void TearDown() override
    {
        // Destroying the frame also takes the panel and its controls, which are children of the
        // frame.
        m_frame->Destroy();
        GuiTest::TearDown();
    }

    // The panel's text button with that label.
    wxButton* Button(const wxString& label)
    {
        // Bitmap buttons are wxButtons too and can share an id with a text button, so they are
        // skipped; when two labels match, the last one visited wins.
        wxButton* found = nullptr;
        Visit(m_panel, [&](wxWindow* w) {
            wxButton* b = dynamic_cast<wxButton*>(w);
            if (b && !dynamic_cast<wxBitmapButton*>(w) && b->GetLabel() == label)
                found = b;
        });
        EXPECT_TRUE(found) << label;
        return found;
    }
    void Press(const wxString& label)
    {
        wxButton* b = Button(label);
        // The event goes straight to the button's handlers; the button's enabled state is not
        // checked.
        wxCommandEvent click(wxEVT_BUTTON, b->GetId());
        click.SetEventObject(b);
        b->ProcessWindowEvent(click);
    }
    static void Visit(wxWindow* w, const std::function<void(wxWindow*)>& f)
    {
        // Visits depth first, the window before its children, the window itself included.
        f(w);
        for (wxWindow* c : w->GetChildren())
            Visit(c, f);
    }

    wxTreeItemId Item(const wxString& startsWith)
    {
        // The last match in pre-order wins, and a failed search leaves the id invalid and records
        // a test failure.
        wxTreeItemId found;
        Walk(m_tree->GetRootItem(), [&](const wxTreeItemId& item) {
            if (m_tree->GetItemText(item).StartsWith(startsWith))
                found = item;
        });
        EXPECT_TRUE(found.IsOk()) << startsWith;
        return found;
    }
    void Walk(const wxTreeItemId& item, const std::function<void(const wxTreeItemId&)>& f)
    {
        f(item);
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = m_tree->GetFirstChild(item, cookie); c.IsOk();
             c = m_tree->GetNextChild(item, cookie))
            Walk(c, f);
    }
    // Each item as "text [picture]", children indented.
    std::vector<std::string> Tree()
    {
        std::vector<std::string> out;
        std::function<void(const wxTreeItemId&, int)> add = [&](const wxTreeItemId& item, int depth) {
            out.push_back(std::string(2 * depth, ' ') + m_tree->GetItemText(item).ToStdString() + " [" +
                          std::to_string(m_tree->GetItemImage(item)) + "]");
            wxTreeItemIdValue cookie;
            for (wxTreeItemId c = m_tree->GetFirstChild(item, cookie); c.IsOk();
                 c = m_tree->GetNextChild(item, cookie))
                add(c, depth + 1);
        };
        add(m_tree->GetRootItem(), 0);
        return out;
    }
    std::vector<std::string> Rows()
    {
        // One string per list row, joining position, logical name and physical channel with " | ".
        std::vector<std::string> rows;
        for (int i = 0; i < m_list->GetItemCount(); ++i)
            rows.push_back((m_list->GetItemText(i, 0) + " | " + m_list->GetItemText(i, 1) + " | " +
                            m_list->GetItemText(i, 2)).ToStdString());
        return rows;
    }
    wxString SensorLabel()
    {
        // "?" stands for a panel that has no "Sensor:" label.
        wxString label = "?";
        Visit(m_panel, [&](wxWindow* w) {
            if (auto* t = dynamic_cast<wxStaticText*>(w))
                if (t->GetLabel().StartsWith("Sensor:"))
                    label = t->GetLabel();
        });
        return label;
    }
    void SelectRow(long row)
    {
        // Selecting through the list control triggers the panel's own selection handling, which
        // updates the model's selected logical channel.
        m_list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }

    wxFrame* m_frame;
    boost::shared_ptr<DatosRed> m_red;
    PanelConfigCanales* m_panel;
    wxTreeCtrl* m_tree;
    wxListCtrl* m_list;
};

TEST_F(ChannelPanel, ControlsAndWhatActivateEnables)
{
    // These buttons start disabled and are enabled by Activate; the labels are UTF-8 bytes
    // converted with FromUTF8.
    const char* const switched[] = {"Buscar Sensores", "Actualizar \xC3\x81rbol", "Conectar", "Desconectar",
                                    "Programar"};
    // These stay enabled both before and after activation.
    const char* const untouched[] = {"Auto Conectar", "Desconectar Todo", "Salir"};
    // The first pass checks the panel as built, and the second checks it after Activate.
    for (bool active : {false, true}) {
        SCOPED_TRACE(active ? "active" : "built");
        if (active) {
            EXPECT_TRUE(m_panel->Activate());
        }
        for (const char* label : switched)
            EXPECT_EQ(active, Button(wxString::FromUTF8(label))->IsEnabled()) << label;
        EXPECT_EQ(active, m_tree->IsEnabled());
        EXPECT_EQ(active, m_list->IsEnabled());
        for (const char* label : untouched)
            EXPECT_TRUE(Button(label)->IsEnabled()) << label;
        // Picture buttons are enabled in both states.
        Visit(m_panel, [](wxWindow* w) {
            if (dynamic_cast<wxBitmapButton*>(w)) {
                EXPECT_TRUE(w->IsEnabled());
            }
        });
    }

    const struct
    {
        const char* label;
        int id;
    } ids[] = {{"Buscar Sensores", ID_BUSCAR_SENSORES}, {"Actualizar \xC3\x81rbol", ID_ACTUALIZAR_ARBOL},
               {"Conectar", 1010}, {"Auto Conectar", 1044}, {"Desconectar", 1014},
               {"Desconectar Todo", 1045}, {"Programar", ID_PROGRAMAR}, {"Salir", ID_SALIR}};
    for (const auto& b : ids)
        EXPECT_EQ(b.id, Button(wxString::FromUTF8(b.label))->GetId()) << b.label;
    std::vector<int> pictureIds;
    Visit(m_panel, [&](wxWindow* w) {
        if (dynamic_cast<wxBitmapButton*>(w))
            pictureIds.push_back(w->GetId());
    });
    // There are exactly two picture buttons, and they share their ids with the text buttons
    // 'Actualizar Árbol' and 'Programar'.
    EXPECT_EQ((std::vector<int>{ID_ACTUALIZAR_ARBOL, ID_PROGRAMAR}), pictureIds);
    EXPECT_EQ(ID_ARBOL, m_tree->GetId());
    EXPECT_EQ(wxString::FromUTF8("Conecta el f\xC3\xADsico y l\xC3\xB3gico seleccionados"),
              Button("Conectar")->GetToolTipText());

    wxListItem column;
    column.SetMask(wxLIST_MASK_TEXT);
    std::vector<wxString> headings;
    for (int i = 0; i < m_list->GetColumnCount(); ++i) {
        m_list->GetColumn(i, column);
        headings.push_back(column.GetText());
    }
    EXPECT_EQ((std::vector<wxString>{"Posicion", "Nombre", wxString::FromUTF8("Canal F\xC3\xADsico")}), headings);
    // Before any selection the label holds only its prefix and two trailing spaces.
    EXPECT_EQ("Sensor:  ", SensorLabel());
    EXPECT_EQ((std::vector<std::string>{"Bus [0]"}), Tree()) << "the root only until the first rebuild";
}

TEST_F(ChannelPanel, TreeAndListShowTheModel)
{
    m_panel->Activate();
    // Image indices seen here: 0 for the bus, 1 for a node, 2 for a channel with a logical index,
    // even one past the program's end, and 3 for a free channel; a linked channel's text adds the
    // logical name and position.
    m_panel->RebuildTree();
    EXPECT_EQ((std::vector<std::string>{"Bus [0]", "  Termo [1]", "    Temperatura aire <-> TA_0 (0) [2]",
                                        "    Humedad Relativa [3]", "  Tension [1]",
                                        "    Aire [2]"}), // names a logical channel the program lacks
              Tree());
    // After a rebuild, every item that has children is expanded.
    Walk(m_tree->GetRootItem(), [this](const wxTreeItemId& item) {
        if (m_tree->ItemHasChildren(item)) {
            EXPECT_TRUE(m_tree->IsExpanded(item)) << m_tree->GetItemText(item);
        }
    });
    // The third column names the physical end of the link, with the node number padded to five
    // digits (7 becomes 00007); a logical channel that nothing points to shows "<no conectado>".
    EXPECT_EQ((std::vector<std::string>{"0 | TA_0 | Nodo: 00007 Canal: 0", "1 | TA_1 | <no conectado>",
                                        "2 | THR_0 | <no conectado>"}),
              Rows());

    // Only channel items count as channels; the root and node items do not, and they give no
    // physical channel.
    EXPECT_FALSE(m_panel->IsCanalItem(m_tree->GetRootItem()));
    EXPECT_FALSE(m_panel->IsCanalItem(Item("Termo")));
    EXPECT_TRUE(m_panel->IsCanalItem(Item("Aire")));
    EXPECT_FALSE(m_panel->GetCanalFisico(m_tree->GetRootItem()));
    EXPECT_FALSE(m_panel->GetCanalFisico(Item("Termo")));
    // 'Aire' resolves to channel 0 of node 1, 'Tension', the second node retrieved.
    EXPECT_EQ(m_red->GetNodo(1)->GetCanal(0), m_panel->GetCanalFisico(Item("Aire")));
    SaveScreenshot(m_frame, "channel-panel");
}

// A node whose record announces more channels than the station sent, and one that announces fewer.
TEST_F(ChannelPanel, TreeShowsTheChannelsTheStationSent)
{
    // This retrieval replaces the known nodes, so the tree shows only these two. The tree follows
    // the channels actually added, not the counts announced: one under 'Corto', which announced
    // three, and two under 'Largo', which announced one.
    Retrieve(*m_red, {{"Corto", 1, {{"Uno", -1}}, 3}, {"Largo", 2, {{"Uno", -1}, {"Dos", -1}}, 1}});
    m_panel->Activate();
    m_panel->RebuildTree();
    EXPECT_EQ((std::vector<std::string>{"Bus [0]", "  Corto [1]", "    Uno [3]", "  Largo [1]", "    Uno [3]",
                                        "    Dos [3]"}),
              Tree());
}

// Each case starts from the known network, shown, with row r selected and the tree item named
// selected after it, then presses one button.
TEST_F(ChannelPanel, Buttons)
{
    struct Case
    {
        const char* name;
        long row;            // -1: none
        const char* channel; // tree item to select, nullptr: none
        const char* button;
        std::vector<std::string> rows;
        std::vector<std::string> tree;
    } cases[] = {
        {"Conectar moves a channel to the selected row", 2, "Temperatura", "Conectar",
         {"0 | TA_0 | <no conectado>", "1 | TA_1 | <no conectado>", "2 | THR_0 | Nodo: 00007 Canal: 0"},
         {"Bus [0]", "  Termo [1]", "    Temperatura aire <-> THR_0 (2) [2]", "    Humedad Relativa [3]",
          "  Tension [1]", "    Aire [2]"}},
        {"Conectar with a node selected changes nothing", 1, "Termo", "Conectar",
         {"0 | TA_0 | Nodo: 00007 Canal: 0", "1 | TA_1 | <no conectado>", "2 | THR_0 | <no conectado>"},
         {"Bus [0]", "  Termo [1]", "    Temperatura aire <-> TA_0 (0) [2]", "    Humedad Relativa [3]",
          "  Tension [1]", "    Aire [2]"}},
        {"Conectar with no row changes nothing", -1, "Humedad", "Conectar",
         {"0 | TA_0 | Nodo: 00007 Canal: 0", "1 | TA_1 | <no conectado>", "2 | THR_0 | <no conectado>"},
         {"Bus [0]", "  Termo [1]", "    Temperatura aire <-> TA_0 (0) [2]", "    Humedad Relativa [3]",
          "  Tension [1]", "    Aire [2]"}},
        {"Desconectar the selected row", 0, nullptr, "Desconectar",
         {"0 | TA_0 | <no conectado>", "1 | TA_1 | <no conectado>", "2 | THR_0 | <no conectado>"},
         {"Bus [0]", "  Termo [1]", "    Temperatura aire [3]", "    Humedad Relativa [3]", "  Tension [1]",
          "    Aire [2]"}},
        {"Desconectar Todo leaves no channel showing a link", -1, nullptr, "Desconectar Todo",
         {"0 | TA_0 | <no conectado>", "1 | TA_1 | <no conectado>", "2 | THR_0 | <no conectado>"},
         {"Bus [0]", "  Termo [1]", "    Temperatura aire [3]", "    Humedad Relativa [3]", "  Tension [1]",
          "    Aire [3]"}},
        {"Auto Conectar by name", -1, nullptr, "Auto Conectar",
         {"0 | TA_0 | Nodo: 00007 Canal: 0", "1 | TA_1 | Nodo: 00017 Canal: 0", "2 | THR_0 | Nodo: 00007 Canal: 1"},
         {"Bus [0]", "  Termo [1]", "    Temperatura aire <-> TA_0 (0) [2]",
          "    Humedad Relativa <-> THR_0 (2) [2]", "  Tension [1]", "    Aire <-> TA_1 (1) [2]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a fresh network and panel, so no case sees another's links or selection.
        m_red = KnownNetwork();
        m_panel->Destroy();
        m_panel = new PanelConfigCanales(m_frame, wxID_ANY, m_red, wxDefaultPosition, wxDefaultSize);
        m_tree = static_cast<wxTreeCtrl*>(wxWindow::FindWindowByName("treeCtrl", m_panel));
        m_list = static_cast<wxListCtrl*>(wxWindow::FindWindowByName("listCtrl", m_panel));
        m_panel->Activate();
        m_panel->RebuildTree();
        if (c.row >= 0)
            SelectRow(c.row);
        // Selecting a list row sets the model's selected logical channel, and it stays -1 when no
        // row is picked.
        EXPECT_EQ(c.row, m_red->m_canalLogicoSeleccionado);
        if (c.channel)
            m_tree->SelectItem(Item(c.channel));
        Press(c.button);
        EXPECT_EQ(c.rows, Rows());
        EXPECT_EQ(c.tree, Tree());
    }
}

// The buttons act on the row shown selected: the selection stays on its row when the list is
// rebuilt, and goes when its row goes.
TEST_F(ChannelPanel, TheSelectedLogicalChannelIsTheRowShownSelected)
{
    // The first row the list shows as selected, or -1 when there is none.
    auto shownRow = [this] { return m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); };
    m_panel->Activate();
    m_panel->RebuildTree();
    SelectRow(2);
    m_tree->SelectItem(Item("Humedad"));
    Press("Conectar");
    // Connecting keeps both the shown selection and the model's selection on row 2.
    EXPECT_EQ(shownRow(), 2);
    EXPECT_EQ(m_red->m_canalLogicoSeleccionado, 2);
    Press("Desconectar");
    EXPECT_EQ(Rows().at(2), "2 | THR_0 | <no conectado>");
    EXPECT_EQ(shownRow(), 2);

    // A click beside the rows leaves none selected.
    SelectRow(0);
    // Clearing the row's selected state, as a click beside the rows does, must also clear the
    // model's selection, so the following Desconectar leaves row 0 linked.
    m_list->SetItemState(0, 0, wxLIST_STATE_SELECTED);
    EXPECT_EQ(shownRow(), -1);
    Press("Desconectar");
    EXPECT_EQ(Rows().at(0), "0 | TA_0 | Nodo: 00007 Canal: 0");

    // A bus search leaves the model without its logical channels until the next reading.
    m_red->ClearCanalesLogicos();
    m_panel->RefreshCanalLogicoList();
    EXPECT_EQ(m_red->m_canalLogicoSeleccionado, -1);
    AddProgram(*m_red);
    m_panel->RefreshCanalLogicoList();
    // Bringing the program back selects no row, so neither button below changes any link.
    EXPECT_EQ(shownRow(), -1);
    m_tree->SelectItem(Item("Aire"));
    for (const char* button : {"Desconectar", "Conectar"})
        Press(button);
    EXPECT_EQ((std::vector<std::string>{"0 | TA_0 | Nodo: 00007 Canal: 0", "1 | TA_1 | <no conectado>",
                                        "2 | THR_0 | <no conectado>"}),
              Rows());
}

TEST_F(ChannelPanel, SensorLabel)
{
    m_panel->Activate();
    m_panel->RebuildTree();
    m_tree->SelectItem(Item("Aire"));
    // The label names the node of the selected channel and its number.
    EXPECT_EQ("Sensor: Tension    ID: 17", SensorLabel());
    m_tree->SelectItem(Item("Termo"));
    // Selecting a node item leaves the previous text in place, but empties the model's selected
    // physical channel.
    EXPECT_EQ("Sensor: Tension    ID: 17", SensorLabel()) << "a node item leaves it";
    EXPECT_TRUE(m_red->m_canalFisicoSeleccionado.expired()) << "and clears the selection";
    m_tree->SelectItem(Item("Humedad"));
    SelectRow(1);
    // Selecting 'Humedad Relativa' and then a row shows its node, 'Termo'.
    EXPECT_EQ("Sensor: Termo    ID: 7", SensorLabel());
}

TEST(ScaleBitmap, To32)
{
    const wxBitmap square(32, 32);
    // A 32 by 32 bitmap comes back unchanged; any other size, or an empty bitmap, comes back
    // scaled to 32 by 32.
    EXPECT_TRUE(ScaleBitmapTo32(square).IsSameAs(square)) << "returned as it is";
    for (const wxBitmap& other : {wxBitmap(22, 22), wxBitmap(50, 37), wxBitmap()}) {
        const wxBitmap scaled = ScaleBitmapTo32(other);
        EXPECT_EQ(wxSize(32, 32), scaled.GetSize());
    }
}

} // namespace

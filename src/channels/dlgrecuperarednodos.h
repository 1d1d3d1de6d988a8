#ifndef TARVELA_DLGRECUPERAREDNODOS_H
#define TARVELA_DLGRECUPERAREDNODOS_H

#include "channels/dlgrecuperarednodosgui.h"
#include "decoders/netinfoparser.h"
#include "decoders/orvaneprogparser.h"
#include "dtlg_utils.h"

#include <atomic>
#include <boost/shared_ptr.hpp>

class DatosRed;
class Nodo;
class OrvaneManager;
class wxAnimationPanel;
class wxDataloggerResponseEvent;

// Runs one sensor-network operation while an animation plays: mode 0 makes the station's bus
// controller search its bus; mode 1 reads the network into the model, then the program's sensor
// descriptors. Ends with 0 done, 1 on a refusal, an error or a network that is not whole (a
// damaged stream, a node with more or fewer channels than it announced), 2 when closed.
class DlgRecuperaRedNodos : public DlgRecuperaRedNodosGui, public DataloggerHandlerDialog
{
public:
    enum
    {
        MODO_BUSCAR_SENSORES = 0,
        MODO_RECUPERAR_RED = 1,
    };

    DlgRecuperaRedNodos(wxWindow* parent, wxWindowID id, OrvaneManager* manager,
                        boost::shared_ptr<DatosRed> red, int mode);

    // Adds the nodes and channels of the network stream to the model, on the worker thread.
    class ConstructorRedNodos : public NetInfoParser
    {
    public:
        explicit ConstructorRedNodos(const boost::shared_ptr<DatosRed>& red);
        ~ConstructorRedNodos() override;

        void OnNode(const NodeInfo& node) override;
        void OnChannel(const ChannelInfo& channel) override;
        void OnEndMarker() override {}
        // The records before the bad byte stay in the model; the network is incomplete.
        void OnError() override { m_damaged = true; }

        boost::shared_ptr<DatosRed> m_red;
        boost::shared_ptr<Nodo> m_nodoActual;
        std::atomic<bool> m_damaged{false};
    };

    // Adds the logical channels of the descriptor table to the model, on the worker thread.
    // Building one empties the model's logical channels.
    class CargadorDeDefiniciones : public OrvaneDescriptorTableParser
    {
    public:
        explicit CargadorDeDefiniciones(const boost::shared_ptr<DatosRed>& red);
        ~CargadorDeDefiniciones() override;

        void OnDescriptor(const SensorDescriptor& descriptor) override;

        boost::shared_ptr<DatosRed> m_red;
    };

protected:
    void Finish(int code) override;

private:
    void OnShow(wxShowEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnDataloggerDone(wxDataloggerResponseEvent& event);
    void OnDataloggerError(wxDataloggerResponseEvent& event);
    void OnSensorsFound(wxDataloggerResponseEvent& event);

    void StartSensorSearch();
    void StartNetworkRetrieval();
    // After a request: a refused one ends the dialog, an accepted one shows its status.
    void Started(bool accepted, const wxString& status);

    ReleasePtr<ConstructorRedNodos> m_constructor;
    ReleasePtr<CargadorDeDefiniciones> m_cargador;
    OrvaneManager* m_manager;
    wxEvtHandler* m_prevHandler;
    boost::shared_ptr<DatosRed> m_red;
    wxAnimationPanel* m_animacion;
    int m_paso;
    int m_modo;

    wxDECLARE_EVENT_TABLE();
};

#endif

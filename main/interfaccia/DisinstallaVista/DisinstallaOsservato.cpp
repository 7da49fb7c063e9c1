/*
 * Joins the uninstall engine to the Qt application. condiviso() builds the one shared instance on
 * first use and hands it the services that need the interface: icons, closing apps, notices and
 * sounds. The constructor then fills in the threading and timer services still empty, creates the
 * engine and passes its notifications on as the cambiato signal.
 */
#include "interfaccia/DisinstallaVista/DisinstallaOsservato.h"

#include <QTimer>

#include "interfaccia/Condivisi/PostaAvvisi.h"
#include "interfaccia/Condivisi/Controlli.h"
#include "interfaccia/DisinstallaVista/IconeApp.h"
#include "interfaccia/Puntini/EsecutoreQt.h"
#include "motore/Suoni/LettoreSuoni.h"
#include "piattaforma/ChiudiFinestre.h"

namespace velto {

DisinstallaOsservato& DisinstallaOsservato::condiviso() {
    // A static local is initialised once, so the lambda runs on the first call only and later
    // calls return the same object.
    static auto* d = [] {
        auto s = ServiziPannelloDisinstalla::predefiniti();
        s.disegnaIcone = [](const std::vector<AppDaTogliere>& app, double lato) { disegnaIconeApp(app, lato); };
        s.svuotaIcone = [] { svuotaIconeApp(); };
        s.chiediChiusura = [](std::vector<std::string> nomi, std::function<void()> poi) {
            Controlli::condiviso().motore().chiusura().chiediChiusura(std::move(nomi), std::move(poi));
        };
        s.esegui = [](const std::vector<Disinstalla::ElementoProva>& e, const std::vector<AppDaTogliere>& a) {
            Disinstalla::ContestoDisinstalla contesto;
            contesto.chiudiFinestre = [](const std::vector<int>& pid) { return chiediChiusuraFinestre(pid); };
            return Disinstalla::esegui(e, a, contesto);
        };
        s.annuncia = [](const std::string& titolo, const std::string& testo, const std::string& chiave) {
            // With no sender set, manda is empty and the notice is dropped silently.
            if (const auto& manda = PostaAvvisi::condivisa().manda) manda(TipoAvviso::cestino, titolo, testo, chiave);
        };
        s.suona = [](const Suono& x) { suona(x); };
        return new DisinstallaOsservato(std::move(s));   // lives for the whole process
    }();
    return *d;
}

DisinstallaOsservato::DisinstallaOsservato(ServiziPannelloDisinstalla servizi, QObject* genitore) : QObject(genitore) {
    // Services already supplied by the caller are kept; only empty ones get a default.
    if (!servizi.sfondo) servizi.sfondo = suUnFiloNuovo();
    // A result that arrives after this object went is dropped with it.
    if (!servizi.principale) servizi.principale = finoAQuandoEsiste(this);
    if (!servizi.dopo)
        servizi.dopo = [this](std::chrono::milliseconds ms, std::function<void()> f) {
            // With this as context, a timer still pending when the object is destroyed never calls
            // f.
            QTimer::singleShot(ms, this, std::move(f));
        };
    // The services are moved away here, so the defaults must be in place before this line.
    motore_ = std::make_unique<PannelloDisinstalla>(std::move(servizi));
    motore_->osserva([this] { emit cambiato(); });
}

DisinstallaOsservato::~DisinstallaOsservato() = default;

}  // namespace velto

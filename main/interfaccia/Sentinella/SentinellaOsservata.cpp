/*
 * Fills the table of callbacks through which the engine reaches Qt, the alert settings, the
 * executable's path and the login registration, then builds the engine from that table. The
 * callbacks for alerts, sound and Trash look at `azioni_` when they fire, so actions handed in
 * later take effect without building the engine again. An app found in the Trash is read through
 * `suUnFiloOQui`, and its proposal comes back through the Qt event queue before `dalCestino_` is
 * touched.
 */
#include "interfaccia/Sentinella/SentinellaOsservata.h"
#include "motore/Analisi/Parallelo.h"

#include <QCoreApplication>
#include <QPointer>

#include <thread>

#include "interfaccia/Condivisi/PannelloAvvisi.h"
#include "motore/Antivirus/PreparaRegole.h"
#include "motore/Antivirus/RegolePreparate.h"
#include "motore/Disinstalla/Identita.h"
#include "motore/Sistema/EsecutorePrincipale.h"
#include "motore/Suoni/LettoreSuoni.h"
#include "piattaforma/AvvioVelto.h"
#include "piattaforma/Impostazioni.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/RegistroDiSistema.h"

namespace velto {

SentinellaOsservata& SentinellaOsservata::condivisa() {
    static auto* una = new SentinellaOsservata();   // lives as long as the process
    return *una;
}

SentinellaOsservata::SentinellaOsservata() {
    QPointer<SentinellaOsservata> io(this);
    Sentinella::Ospite o;
    // Queued even when the caller is already on the main thread, so `f` runs after the current
    // call has returned. The guard is tested inside the queued call, because the object can go
    // away between posting and delivery.
    o.sulPrincipale = [io](std::function<void()> f) {
        QMetaObject::invokeMethod(qApp, [io, f = std::move(f)] {
            if (io) f();
        }, Qt::QueuedConnection);
    };
    o.avvisoMinaccia = [this](const std::string& t, const std::string& x, const std::string& k) {
        if (azioni_.avvisoMinaccia) azioni_.avvisoMinaccia(t, x, k);
    };
    o.minacceAccese = [] { return avvisoAcceso(Impostazioni::condivise(), TipoAvviso::minaccia); };
    o.suonoMinaccia = [this] {
        if (azioni_.suonoMinaccia) azioni_.suonoMinaccia();
        else eseguiSulPrincipale([] { suona(Suono::di(Suono::Tipo::minaccia)); });
    };
    o.alCestino = [this](const std::string& p) {
        if (azioni_.alCestino) azioni_.alCestino(p);
        else aggiungiDalCestino(p);
    };
    // The copy is stored before the signal goes out, so a slot that calls `inQuarantena()` finds
    // the new cards and not the earlier ones.
    o.quarantenaCambiata = [this](const std::vector<ElementoQuarantena>& schede) {
        inQuarantena_ = schede;
        emit quarantenaCambiata();
    };
    o.installata = [] { return eseguitoDaInstallazione(); };
    o.eseguibile = []() -> std::optional<std::string> {
        const auto e = eseguibileCorrente();
        if (e.empty()) return std::nullopt;
        return e.string();
    };
    // The same child the antivirus starts: one at a time, ending with this copy.
    o.preparaRegole = [] { return PreparaRegole::inFiglio(); };
    o.regoleScaricate = [] { return RegolePreparate::condivise().scaricate(); };
    o.accesso.stato = [] { return avvioVeltoAcceso() ? Sentinella::Accesso::si : Sentinella::Accesso::no; };
    o.accesso.spento = [] { return avvioVeltoSpento(); };
    o.accesso.registra = [] { return registraAvvioVelto(); };
    o.accesso.togli = [] { return togliAvvioVelto(); };
    o.cambiato = [this] { emit cambiato(); };
    o.registroDiSistema = [](const std::string& riga) { notaNelRegistroDiSistema(riga); };
    motore_ = std::make_unique<Sentinella>(std::move(o));
}

void SentinellaOsservata::impostaAzioni(Azioni azioni) { azioni_ = std::move(azioni); }

void SentinellaOsservata::aggiungiDalCestino(const std::string& percorso) {
    QPointer<SentinellaOsservata> io(this);
    suUnFiloOQui([io, percorso] {
        auto proposta = Disinstalla::leggiAppCestinata(percorso);
        if (!proposta) return;
        QMetaObject::invokeMethod(qApp, [io, proposta = std::move(*proposta)]() mutable {
            if (!io) return;
            // The test for a duplicate waits until the proposal lands: two readings of one bundle
            // may overlap, and the second to arrive finds the id already kept, adds nothing and
            // emits nothing.
            for (const auto& d : io->dalCestino_)
                if (d.id() == proposta.id()) return;
            io->dalCestino_.push_back(std::move(proposta));
            emit io->cambiato();
        }, Qt::QueuedConnection);
    });
}

}  // namespace velto

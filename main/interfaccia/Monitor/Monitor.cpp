#include "interfaccia/Monitor/Monitor.h"

#include "interfaccia/Condivisi/StatoCondiviso.h"
#include "interfaccia/Condivisi/FabbricaPagine.h"
#include "interfaccia/Monitor/SceltaApp.h"
#include "piattaforma/ChiudiFinestre.h"

namespace velto {

namespace {

std::optional<AzioneMonitor> azioneDelGuscio(std::optional<Azione> a) {
    if (!a) return std::nullopt;
    switch (*a) {
        case Azione::alleggerisci: return AzioneMonitor::alleggerisci;
        case Azione::libera: return AzioneMonitor::libera;
        case Azione::pulisci: return AzioneMonitor::pulisci;
    }
    return std::nullopt;
}

}  // namespace

Monitor& Monitor::condiviso() {
    static auto* m = [] {
        auto* nuovo = new Monitor(MotoreMonitor::condiviso());
        // Only the shared monitor speaks for the shell: its job locks pages,
        // its free-memory choice is a modal of the big window.
        nuovo->motore().usaChiusuraFinestre(chiediChiusuraFinestre);
        nuovo->parlaAlGuscio_ = true;
        AzioniPagine azioni = StatoCondiviso::condiviso().azioni();
        azioni.annullaAzioneMonitor = [nuovo] { nuovo->annullaAzione(); };
        StatoCondiviso::condiviso().impostaAzioni(std::move(azioni));
        FabbricaPagine::condivisa().modali["libera"] = [nuovo](bool) -> QWidget* {
            return new SceltaApp(*nuovo, true, 16);
        };
        auto lette = std::make_shared<VersioniLette>();
        const auto mosse = [nuovo, lette] {
            const MotoreMonitor& mm = nuovo->m();
            return lette->cambiate({mm.versione(CampoMonitor::lavoro), mm.versione(CampoMonitor::azione)});
        };
        mosse();
        QObject::connect(nuovo, &Monitor::cambiato, nuovo, [nuovo, mosse] {
            if (mosse()) nuovo->riportaAlGuscio();
        });
        return nuovo;
    }();
    return *m;
}

Monitor::Monitor(MotoreMonitor& motore, QObject* genitore) : QObject(genitore), motore_(motore) {
    // The engine writes its fields on this thread only, so each change is told at once.
    gettone_ = motore_.osserva([this] { emit cambiato(); });
}

Monitor::~Monitor() { motore_.smettiDiOsservare(gettone_); }

void Monitor::aggiungiCliente(const std::string& nome) {
    if (nome == "pannello" || nome == "finestra") emit puntinoDaTogliere();
    motore_.aggiungiCliente(nome);
    emit clientiCambiati();
}

void Monitor::togliCliente(const std::string& nome) {
    motore_.togliCliente(nome);
    emit clientiCambiati();
}

void Monitor::clienteVisibile(const std::string& nome, bool visibile) {
    motore_.clienteVisibile(nome, visibile);
    emit clientiCambiati();
}

void Monitor::scegliDaChiudere() {
    if (motore_.pannello().lavoro) return;
    apriAzione(Azione::libera);
}

void Monitor::apriAzione(Azione a) {
    soloNelPannello_ = false;
    motore_.apriAzione(a);
    // The same action opened again is not a change of the engine's: the shell hears it here.
    if (parlaAlGuscio_) riportaAlGuscio();
}

void Monitor::apriNelPannello(Azione a) {
    soloNelPannello_ = true;
    motore_.apriAzione(a);
    if (parlaAlGuscio_) riportaAlGuscio();
}

void Monitor::allUscita() {
    motore_.chiudi();
    motore_.velocita().ferma();
    emit clientiCambiati();
}

void Monitor::tastoVelocita() {
    if (motore_.velocita().stato().lettura) motore_.velocita().ferma();
    else motore_.velocita().avvia();
}

// The monitor's job and open action in the snapshot the shell's page rules
// read. The check writes "pulisco" there for its own space cleaning; that
// value is left alone unless this monitor wrote it.
void Monitor::riportaAlGuscio() {
    StatoCondiviso& g = StatoCondiviso::condiviso();
    StatoLavori s = g.lavori();
    const auto lavoro = motore_.pannello().lavoro;
    if (lavoro) s.lavoroMonitor = lavoro;
    else if (lavoroRiportato_ && s.lavoroMonitor == lavoroRiportato_) s.lavoroMonitor.reset();
    lavoroRiportato_ = lavoro;
    if (!motore_.pannello().azione) soloNelPannello_ = false;
    s.azioneMonitor = soloNelPannello_ ? std::nullopt : azioneDelGuscio(motore_.pannello().azione);
    g.impostaLavori(s);
}

}  // namespace velto

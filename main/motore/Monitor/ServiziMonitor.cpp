/*
 * Fills the monitor's table of callables with the real readers and actions of the platform. Each
 * member is a small adapter or a plain function, so the monitor calls them all alike and a test
 * can replace one without touching the others. Members not set here stay empty, and whoever uses
 * them must test for that or set them first.
 */
#include "motore/Monitor/ServiziMonitor.h"
#include "motore/Analisi/Parallelo.h"

#include <thread>

#include "motore/Suoni/LettoreSuoni.h"
#include "piattaforma/Impostazioni.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/OsservaMontaggi.h"
#include "piattaforma/StrumentiDiSistema.h"
#include "piattaforma/TempoAcceso.h"
#include "piattaforma/Volume.h"

namespace velto {

namespace {

constexpr const char* chiaveVelocita = "testVelocita";

// The speed tool where a package or pip put it.
std::filesystem::path strumentoVelocita() {
    // The pip copy wins when both are there. The error code keeps a folder that cannot be read
    // from throwing: it counts as not found.
    for (const char* p : {strumentiDiSistema::speedtestCliPip, strumentiDiSistema::speedtestCli}) {
        const auto percorso = luoghi().diSistema(p);
        std::error_code e;
        if (std::filesystem::exists(percorso, e)) return percorso;
    }
    return luoghi().diSistema(strumentiDiSistema::speedtestCli);
}

}  // namespace

std::optional<StatoDisco> leggiDiscoAvvio() {
    const auto v = spazioVolume(luoghi().radice);
    // A total of zero or less is treated as an unreadable disk, so callers can divide by it.
    if (!v || v->totale <= 0) return std::nullopt;
    return StatoDisco{v->disponibile, v->totale, v->riservato};
}

std::set<int> trovaAppBloccate() { return {}; }

ServiziMonitor ServiziMonitor::predefiniti() {
    ServiziMonitor s;
    s.ticchi = [] { return leggiTicchi(); };
    s.memoria = [] { return memoriaDiSistema(); };
    s.disco = leggiDiscoAvvio;
    s.accesoDa = secondiDallAvvio;
    s.dischi = Dispositivi::dischi;
    s.usb = Dispositivi::usb;
    s.bluetooth = Dispositivi::bluetooth;
    s.espelli = [](const DiscoEsterno& d) {
        VolumeMontato v;
        v.punto = d.id;
        v.dispositivo = d.dispositivo;
        v.disco = d.disco;
        v.immagine = d.immagine;
        return espelliVolume(v);
    };
    s.sfondo = [](std::function<void()> lavoro) { suUnFiloOQui(std::move(lavoro)); };
    s.trovaSpazzatura = trovaSpazzaturaSicura;
    s.puliziaRapida = eseguiPuliziaRapida;
    s.segnala = segnalaProcesso;
    s.appBloccate = trovaAppBloccate;
    // The process table is captured by value: `s` is a local that is returned, so a reference
    // would dangle. Replacing `processi` afterwards does not change the table used here.
    s.sessione = [tabella = s.processi.tabella](std::set<int> pidDelDesktop) {
        return SessioneDellUtente::diQuestoProcesso(std::move(pidDelDesktop), tabella);
    };
    s.leggiPesi = leggiPesiScope;
    s.impostaPesi = impostaPesiScope;
    s.suona = [](const Suono& cue) { velto::suona(cue); };
    // The handle hides the watcher's type but owns it: dropping the last copy destroys the
    // watcher.
    s.osservaMontaggi = [](std::function<void()> cambiati) -> std::shared_ptr<void> {
        return std::make_shared<OsservaMontaggi>(std::move(cambiati));
    };
    s.leggiVelocita = []() -> std::optional<std::string> {
        const auto v = Impostazioni::condivise().leggi(chiaveVelocita);
        if (!v) return std::nullopt;
        // A value stored under the key with another type reads as no stored test.
        if (const auto* dati = std::get_if<DatiImpostazione>(&v->valore)) return std::string(dati->begin(), dati->end());
        return std::nullopt;
    };
    s.salvaVelocita = [](const std::string& json) {
        Impostazioni::condivise().scrivi(chiaveVelocita, {DatiImpostazione(json.begin(), json.end())});
    };
    // The tool is looked for at each new test, so one installed while the program runs is found.
    s.nuovoTest = [] { return std::make_shared<TestVelocita>(strumentoVelocita()); };
    return s;
}

}  // namespace velto

#pragma once
// The records the performance monitor shows: what the last reading found and
// what the panel is doing. Plain data, read by the views; the monitor and its
// parts change them only through their own methods, which move on the version
// of each observed field that changed.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "motore/Monitor/Dispositivi.h"
#include "motore/Monitor/Lavoro.h"
#include "motore/Monitor/VoceApp.h"
#include "piattaforma/MemoriaSistema.h"
#include "piattaforma/Orologio.h"

namespace velto {

using StatoMemoria = MemoriaSistema;

struct StatoDisco {
    std::int64_t libero = 0;   // bytes an ordinary user can write
    std::int64_t totale = 0;
    std::int64_t riservato = 0;   // free bytes kept for root: not used, not the user's to write
    bool operator==(const StatoDisco&) const = default;
};

enum class Azione { alleggerisci, libera, pulisci };

struct AppDaChiudere {
    std::string id;   // the app's path
    std::string nome;
    double cpu = 0;
    std::uint64_t memoria = 0;
    bool bloccata = false;
    bool operator==(const AppDaChiudere&) const = default;
};

// The observed fields of the monitor and its parts: each has a version of its
// own, so that a view rebuilds only when a field it shows moved on.
enum class CampoMonitor {
    cpu, storico, primeApp, sistema, cpuPronta, core, memoria, disco, accesoDa, dischi, usb, bluetooth,
    azione, scelta, candidate, esito, lavoro, inizioLavoro, esitoCPU, esitoMemoria,
    espellendo, avvisoDischi, lettura, velocita, erroreVelocita,
    cercoSpazzatura, spazzatura, esitoPulizia, pulendo, esitoDisco,
    quanti   // not a field: how many there are
};

// Called with each observed field after it changed.
using AvvisoCampo = std::function<void(CampoMonitor campo)>;

// Sets `campo` and tells which field it is, when the value is new.
template <typename T>
void impostaCampo(T& campo, T valore, CampoMonitor nome, const AvvisoCampo& avviso) {
    if (campo == valore) return;
    campo = std::move(valore);
    if (avviso) avviso(nome);
}

// The readings of the machine, as the last pass left them.
struct LettureMonitor {
    double cpu = 0;                 // percent of the whole machine
    std::vector<double> storico;    // the last passes' `cpu`, oldest first
    std::vector<VoceApp> primeApp;  // the busiest apps, busiest first
    double sistema = 0;             // the load no app accounts for
    bool cpuPronta = false;         // a pass measured the processor since the readings came on
    std::vector<double> core;       // busy fraction of each logical processor
    StatoMemoria memoria;
    std::optional<StatoDisco> disco;
    std::optional<double> accesoDa;   // seconds since boot
    std::vector<DiscoEsterno> dischi;
    std::vector<DispositivoUSB> usb;
    std::vector<DispositivoBT> bluetooth;
    // Not observed: every group of the last pass, and the processes of each.
    std::vector<VoceApp> ultimeApp;
    std::map<std::string, std::vector<int>> gruppiPid;

    // The group of the last reading that holds the process `pid`, if any.
    std::optional<std::string> gruppoDelPid(int pid) const;
};

// The reading cycle: who wants the readings, who of them is hidden, and the passes.
struct CicloLetture {
    std::set<std::string> clienti;
    std::set<std::string> nascosti;
    bool acceso = false;     // some client registered since the last switch-off
    int giro = 0;            // passes since the readings came on
    bool leggendo = false;   // a pass is in flight
};

// The panel's open action on apps and its one running job.
struct StatoPannello {
    std::optional<Azione> azione;
    std::optional<AppDaChiudere> scelta;
    std::vector<AppDaChiudere> candidate;
    std::optional<std::string> esito;   // the open action's result line
    std::optional<Lavoro> lavoro;
    Orologio::Istante inizioLavoro;
    // The result lines of the processor's and the memory's buttons.
    std::optional<std::string> esitoCPU, esitoMemoria;
};

}  // namespace velto

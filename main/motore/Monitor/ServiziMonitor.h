#pragma once
// What the performance monitor reads and runs: the platform's readers in the
// product, stand-ins in tests and in the harness's pictures.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "motore/Monitor/DaNonToccare.h"
#include "motore/Monitor/Dispositivi.h"
#include "motore/Monitor/Processi.h"
#include "motore/Monitor/PuliziaRapida.h"
#include "motore/Monitor/SessioneDellUtente.h"
#include "motore/Monitor/StatoMonitor.h"
#include "motore/Monitor/TestVelocita.h"
#include "motore/Suoni/Suono.h"
#include "piattaforma/ChiudiFinestre.h"
#include "piattaforma/DispositiviSistema.h"
#include "piattaforma/GestoreServizi.h"
#include "piattaforma/Processore.h"
#include "piattaforma/SegnaleProcesso.h"

namespace velto {

// What the monitor reads and runs; each member is replaceable by tests.
struct ServiziMonitor {
    std::function<std::vector<TicchiCore>()> ticchi;
    std::function<StatoMemoria()> memoria;
    std::function<std::optional<StatoDisco>()> disco;
    std::function<std::optional<double>()> accesoDa;
    std::function<std::vector<DiscoEsterno>()> dischi;
    std::function<std::vector<DispositivoUSB>()> usb;
    std::function<std::vector<DispositivoBT>()> bluetooth;
    FontiProcessi processi;
    // The reading queue; empty: a serial queue of the monitor's own.
    std::function<void(std::function<void()>)> codaAsincrona;
    std::function<void(const std::function<void()>&)> codaSincrona;
    // Calls back (from any thread) after every mount or unmount while the
    // returned handle lives; empty: the disks follow only the slow passes.
    std::function<std::shared_ptr<void>(std::function<void()>)> osservaMontaggi;
    // Ejects a disk (off the main thread, through `sfondo`).
    std::function<EsitoEspulsione(const DiscoEsterno&)> espelli;
    std::function<void(std::function<void()>)> sfondo;
    // The stored last speed test ("testVelocita") and the speed tool.
    std::function<std::optional<std::string>()> leggiVelocita;
    std::function<void(const std::string&)> salvaVelocita;
    std::function<std::shared_ptr<TestVelocita>()> nuovoTest;
    // The safe-junk search and the quick clean (off the main thread, through `sfondo`).
    std::function<std::vector<VocePulizia>()> trovaSpazzatura;
    std::function<EsitoPulizia(const std::vector<VocePulizia>&)> puliziaRapida;
    // Closing a chosen app: the window manager's close request, then the
    // signal checked against the launch time. The window members speak to the
    // X server, whose library only the interface links: it sets them at
    // start-up; until then no window can be asked and the list is unreadable.
    std::function<EsitoChiusuraFinestre(const std::vector<int>&)> chiudiFinestre;
    std::function<bool(int pid, std::uint64_t avvio, Segnale)> segnala;
    // The desktop's windows: the processes that own one (nothing: the list is
    // unreadable), the active window's process, and a watch that calls back
    // (from any thread) with the process of each window that becomes active
    // while the returned handle lives.
    std::function<std::optional<std::set<int>>()> pidConFinestre;
    std::function<std::optional<int>()> pidAttivo;
    std::function<std::shared_ptr<void>(std::function<void(int)>)> osservaAttiva;
    // Rest: the app scope of a process and its weights, read and set (these
    // ask the service manager: off the main thread, through `sfondo`).
    std::function<std::optional<std::string>(int pid)> scopeDi;
    std::function<std::optional<PesiScope>(const std::string& scope)> leggiPesi;
    std::function<bool(const std::string& scope, const PesiScope&)> impostaPesi;
    // The processes of the apps that stopped answering; empty: none known.
    std::function<std::set<int>()> appBloccate;
    // The processes that make the desktop itself on the display (compositor,
    // window manager, tray host, panels); the interface sets it with the
    // window members. Empty: none known.
    std::function<std::set<int>()> pidDelDesktop;
    // Which running apps are the person's own in this session, given the
    // desktop's processes; empty: every app with a desktop entry is.
    std::function<SessioneDellUtente(std::set<int> pidDelDesktop)> sessione;
    // Why an app is never put to rest nor closed; nothing: it may be.
    std::function<std::optional<std::string>(const AppInEsecuzione&)> daNonToccare;
    // The panel's cues; empty: silence.
    std::function<void(const Suono&)> suona;

    // The product's: the platform's readers, the user's settings.
    static ServiziMonitor predefiniti();
};

// Startup-disk reading, as the monitor takes it.
std::optional<StatoDisco> leggiDiscoAvvio();

// The window system here reports no app as not responding: always empty.
std::set<int> trovaAppBloccate();

}  // namespace velto

// Prints one snapshot of the performance monitor's readings as JSON: the
// processor's cores and load, the apps and process groups, memory, the
// startup disk, external disks, USB and Bluetooth devices. Built with the
// tests, never installed. With a folder argument, that folder stands for the
// system root (its proc/, sys/ and proc/self/mountinfo, its usr/bin tools and
// applications folders); without, the machine's own.
//   MonitorDiProva [radice] [--attesa <ms>]
#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "motore/Monitor/Dispositivi.h"
#include "motore/Monitor/MotoreMonitor.h"
#include "motore/Monitor/Processi.h"
#include "motore/Monitor/TestiPannello.h"
#include "motore/Monitor/CaricoProcessore.h"
#include "piattaforma/DescrizioneMacchina.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/MemoriaSistema.h"
#include "piattaforma/Montaggi.h"
#include "piattaforma/Processore.h"

namespace {

namespace fs = std::filesystem;
using namespace velto;

// Keeps the order of the entries it is given. A missing path is written as null, so every object
// has the same keys, and an empty list comes out as [].
nlohmann::json app(const std::vector<VoceApp>& voci) {
    nlohmann::json r = nlohmann::json::array();
    for (const VoceApp& v : voci)
        r.push_back({{"id", v.id}, {"nome", v.nome}, {"percorso", v.percorso ? nlohmann::json(*v.percorso) : nullptr},
                     {"cpu", v.cpu}, {"memoria", v.memoria}});
    return r;
}

}  // namespace

// The load figures need two readings with a pause between them; memory, disks and devices are read
// once, after the second. Everything is gathered first and printed as a single JSON object at the
// end.
int main(int argc, char** argv) {
    fs::path radice = "/";
    int attesaMs = 1000;
    // The wait and the folder may come in either order; with several folders the last one counts.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--attesa" && i + 1 < argc) attesaMs = std::stoi(argv[++i]);
        else radice = a;
    }
    // For another root, both the places and the source of the mounts must be replaced before
    // anything is read, since some of the calls below are given no folder.
    if (radice != "/") {
        Luoghi l = luoghi();
        l.radice = radice;
        impostaLuoghi(l);
        std::ifstream f(radice / "proc/self/mountinfo");
        std::stringstream testo;
        testo << f.rdbuf();
        // The lambda keeps its own copy of the text, because the stream it came from ends with
        // this block while the source is used later. Every call parses that same text again; a
        // file that cannot be read leaves it empty, hence without mounts.
        impostaFonteMontaggi([t = testo.str()] { return leggiMontaggi(t); });
    }
    Processi processi(FontiProcessi{TabellaProcessi(radice / "proc"), {}, {}, 0});
    const auto ticchiPrima = leggiTicchi(radice);
    // The result is dropped: this call only gives the second one something to measure from, which
    // is why both go through the same object.
    processi.campiona();
    std::this_thread::sleep_for(std::chrono::milliseconds(attesaMs));
    const auto campione = processi.campiona();
    // The ticks are read before the first sample and after the second, so their interval encloses
    // that of the processes.
    const auto ticchiDopo = leggiTicchi(radice);
    const MemoriaSistema memoria = memoriaDiSistema(radice);

    // Declared as arrays because a default json value is null: with no disks or devices the output
    // still has [].
    nlohmann::json dischi = nlohmann::json::array(), usb = nlohmann::json::array(), bt = nlohmann::json::array();
    for (const auto& d : dischiDaVolumi(volumiMontati(radice / "sys")))
        dischi.push_back({{"id", d.id}, {"nome", d.nome}, {"tipo", d.tipo}, {"libero", d.libero}, {"totale", d.totale}});
    for (const auto& u : usbDaSistema(dispositiviUsb(radice / "sys")))
        usb.push_back({{"id", u.id}, {"nome", u.nome}, {"marca", u.marca ? nlohmann::json(*u.marca) : nullptr}});
    for (const auto& b : Dispositivi::bluetooth())
        bt.push_back({{"id", b.id}, {"nome", b.nome}, {"batteria", b.batteria ? nlohmann::json(*b.batteria) : nullptr},
                      {"simbolo", b.simbolo}});
    // Stays null when the startup disk cannot be read, which tells a failed reading from a disk
    // with 0 bytes free.
    nlohmann::json disco = nullptr;
    if (const auto d = leggiDiscoAvvio()) disco = {{"libero", d->libero}, {"totale", d->totale}};

    // The fraction becomes a percentage here, so 0.25 is printed as 25.0. The number of cores is
    // the number of entries in the second tick reading.
    const nlohmann::json uscita = {
        {"descrizione", rigaMacchina(descriviMacchina(radice), memoria.totale)},
        {"core", ticchiDopo.size()},
        {"cpu", 100.0 * frazioneOccupata(ticchiPrima, ticchiDopo)},
        {"app", app(campione.voci)},
        {"cpuApp", campione.totale},
        {"memoria",
         {{"totale", memoria.totale}, {"usata", memoria.usata}, {"cache", memoria.cache}, {"swap", memoria.swap},
          {"pressione", memoria.pressione}}},
        {"disco", disco},
        {"dischi", dischi},
        {"usb", usb},
        {"bluetooth", bt},
    };
    std::cout << uscita.dump(1) << "\n";
    return 0;
}

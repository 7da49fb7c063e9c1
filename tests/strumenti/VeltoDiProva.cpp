// The product's entry with the system root of a test: VELTO_PROVA_RADICE names
// the fixture folder. The variable is read before the entry removes every
// VELTO_ variable, exactly as the product would.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>

#include "app/AgganciProve.h"
#include "app/Principale.h"
#include "app/OpzioniRiavvio.h"
#include "interfaccia/FinestraGrande/FinestraGrande.h"
#include "interfaccia/FinestraGrande/FinestraPuntini.h"
#include "interfaccia/Marchio/ConBenvenuto.h"
#include "interfaccia/Puntini/Dissolvenza.h"
#include "motore/Antivirus/PreparaRegole.h"
#include "motore/Antivirus/ScaricaGitHub.h"
#include "piattaforma/DomandaDns.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/QuestoProcesso.h"

namespace {

// Whether the big window holds still: shown, its welcome over, and no change of
// page or of scheme fading.
bool finestraQuieta(const velto::FinestraGrande& grande) {
    QWidget* f = grande.finestra();
    if (!f || !f->isVisible() || velto::dissolvenzaSu(f)) return false;
    const auto* benvenuto = f->findChild<velto::ConBenvenuto*>();
    const auto* puntini = f->findChild<velto::FinestraPuntini*>();
    return puntini && !puntini->inDissolvenza() && !(benvenuto && benvenuto->mostra());
}

// VELTO_PROVA_QUIETE=<file>: once the big window holds still it is drawn and
// the file is written, for a test that then looks at the screen from outside.
void segnalaQuiete(const std::string& file, velto::FinestraGrande& grande) {
    auto* guarda = new QTimer(QCoreApplication::instance());
    guarda->setInterval(50);
    QObject::connect(guarda, &QTimer::timeout, [guarda, file, &grande] {
        if (!finestraQuieta(grande)) return;
        guarda->stop();
        grande.finestra()->repaint();   // drawn and sent to the display before the file says so
        std::ofstream(file) << "quieta\n";
    });
    guarda->start();
}

}  // namespace

int main(int argc, char** argv) {
    // As the product's entry does, first of all.
    velto::rendiNonIspezionabile();
    // VELTO_PROVA_FIGLIO_FERMO: a child mode that waits before its work, as a
    // child a crashed copy left behind still runs.
    if (std::getenv("VELTO_PROVA_FIGLIO_FERMO") && argc > 1)
        for (;;) ::pause();
    velto::Luoghi l = velto::Luoghi::diQuestoProcesso();
    if (const char* r = std::getenv("VELTO_PROVA_RADICE"); r && *r == '/') l.radice = r;
    if (const char* r = std::getenv("VELTO_PROVA_RISORSE"); r && *r == '/') l.risorse = r;
    // VELTO_PROVA_RIAVVIO=<seconds>: the quiet relaunch checks that long after
    // the start and after each close, with no spacing and no footprint floor;
    // its trace lines go to VELTO_PROVA_RIAVVIO_REGISTRO. The new copy keeps
    // the test's root.
    velto::OpzioniRiavvio p;
    if (const char* s = std::getenv("VELTO_PROVA_RIAVVIO")) {
        p.primoControlloSecondi = std::atof(s);
        p.spaziaturaSecondi = 0;
        p.riprovaSecondi = 3;
        p.sogliaImprontaByte = 0;
        p.ambienteNuova.clear();   // the new copy does not relaunch in its turn
        if (const char* r = std::getenv("VELTO_PROVA_RADICE")) p.ambienteNuova.push_back(std::string("VELTO_PROVA_RADICE=") + r);
        if (const char* f = std::getenv("VELTO_PROVA_RIAVVIO_REGISTRO")) {
            const std::string file = f;
            p.traccia = [file](const std::string& riga) {
                if (std::FILE* out = std::fopen(file.c_str(), "a")) {
                    std::fprintf(out, "%s\n", riga.c_str());
                    std::fclose(out);
                }
            };
        }
    }
    velto::impostaLuoghi(std::move(l));
    // VELTO_PROVA_ATTESA_LUCCHETTO=<ms>: how long a preparation of the rules waits for its lock.
    if (const char* a = std::getenv("VELTO_PROVA_ATTESA_LUCCHETTO"))
        velto::PreparaRegole::impostaAttesaLucchetto(std::chrono::milliseconds(std::atol(a)));
    // VELTO_PROVA_DNS="<IPv4>:<port>": the test's own name server for the registry look-ups.
    if (const char* d = std::getenv("VELTO_PROVA_DNS")) {
        const std::string dns(d);
        const auto duePunti = dns.rfind(':');
        if (duePunti != std::string::npos)
            velto::impostaServerDns(std::pair<std::string, int>{dns.substr(0, duePunti), std::atoi(dns.c_str() + duePunti + 1)});
    }
    // A window opened by a test starts the daily rules update: it must reach no host.
    auto senzaRete = std::make_shared<velto::RegoleAggiornate::Rete>();
    senzaRete->hostPermessi.clear();
    velto::RegoleAggiornate::impostaRete(senzaRete);
    if (const char* q = std::getenv("VELTO_PROVA_QUIETE"); q && *q == '/') {
        velto::AgganciProve agganci;
        agganci.dopoAvvio = [file = std::string(q)](std::function<void()>, std::function<void()>, velto::FinestraGrande& grande) {
            segnalaQuiete(file, grande);
        };
        velto::impostaAgganciProve(std::move(agganci));
    }

    return velto::principale(argc, argv, std::move(p));
}

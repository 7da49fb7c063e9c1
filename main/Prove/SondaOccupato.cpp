/*
 * Measures how busy the main loop is while a still window is on screen, and adds the result as one
 * row to a table. The window is made visible and left to settle first, so that its opening stays
 * out of the numbers. A stopwatch and a frame recorder then run over the same wait, and their
 * results meet in rigaOccupato.
 */
#include "Prove/SondaOccupato.h"


#include <cstdio>
#include <memory>

#include "Prove/AiutiProve.h"
#include "Prove/AiutiSonde.h"
#include "Prove/ArgomentiProve.h"
#include "Prove/CronometroCiclo.h"
#include "Prove/FinestreProve.h"
#include "interfaccia/FinestraVetro/FinestraSagomata.h"
#include "Prove/MossaSonda.h"
#include "Prove/StrumentiFotogrammi.h"
#include "Prove/StrumentiSonde.h"

namespace velto::Prove {
namespace {

constexpr const char* etichettaDiSerie = "com'è oggi";

}  // namespace

std::string rigaOccupato(const std::string& etichetta, const GiriDelCiclo& c, double secondi, const Ritardi& r) {
    char numeri[256];
    // The fifth column divides busy time by duration: 600 ms over 10 s gives 60. A duration of
    // zero or less gives 0 instead of a division by zero.
    std::snprintf(numeri, sizeof numeri, " | %.0f | %.1f | %d | %.0f | %d | %.0f |", c.totale, c.massimo, c.lunghi,
                  secondi > 0 ? c.totale / secondi : 0.0, r.tardi, r.persoMs);
    return "| " + cellaTabella(etichetta) + numeri;
}

void sondaOccupato(const std::string& cartella, double secondi) {
    creaCartellaSonda(cartella);
    QWidget* f = apriFinestraProve(false);
    rendiVisibile(f, [cartella, secondi, f = QPointer<QWidget>(f)] {
        quandoFerme("sonda-occupato", [cartella, secondi, f] {
            if (!f) esciDallaSonda(1);
            auto cronometro = std::make_shared<CronometroCiclo>();
            auto sonda = std::make_shared<MossaSonda>(f);
            sonda->impostaMuovi(false);
            // The stopwatch starts before the frame recorder and stops after it, so its span
            // covers all the recorded frames.
            cronometro->avvia();
            sonda->avvia();
            pausa(secondi, [cartella, secondi, f, cronometro, sonda] {
                sonda->ferma();
                cronometro->ferma();
                // The frame interval in ms comes from the refresh rate: 60 Hz gives about 16.7.
                const auto ritardi = ritardiFotogrammi(sonda->tempi(), 1000 / hzDellaFinestra(f));
                const std::string etichetta = valoreSonda().empty() ? etichettaDiSerie : valoreSonda();
                // The stopwatch ran for the seconds asked for, at the run's time scale.
                const auto riga = rigaOccupato(etichetta, cronometro->giri(), secondi * scalaDelTempo(), ritardi);
                aggiungiRigaTabella(cartella + "/occupato.md", intestazioneOccupato, riga);
                if (f) f->close();
                esciDallaSonda(0);
            });
        });
    });
}

bool avviaSondaOccupato(const ArgomentiProve& a) { return avviaSonda(a, "--sonda-occupato", sondaOccupato); }

}  // namespace velto::Prove

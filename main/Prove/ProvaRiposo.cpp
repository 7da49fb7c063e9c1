/*
 * Builds a scenario as a list of steps and plays it on the event loop, printing time-stamped lines
 * that readings taken from outside can be matched with. Each step receives a continuation and
 * calls it after its pause, or once a polled condition holds or its deadline passes. The entry
 * point reads the switches, puts the start off until the loop turns, and then chooses the memory
 * scenario or the rest one. The monitor's own diagnostic lines go to the same output through a
 * separate hook.
 */
#include "Prove/ProvaRiposo.h"

#include <QTimer>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "Prove/AiutiProve.h"
#include "Prove/ArgomentiProve.h"
#include "Prove/SondeMemoria.h"
#include "app/AgganciProve.h"
#include "interfaccia/Monitor/Monitor.h"
#include "interfaccia/Condivisi/Controlli.h"
#include "interfaccia/FinestraGrande/FinestraGrande.h"
#include "interfaccia/Condivisi/PaginaRichiesta.h"
#include "motore/Monitor/MotoreMonitor.h"

namespace velto::Prove {
namespace {

// One step of a scenario: it does its part, then calls `poi` (after its wait).
using Passo = std::function<void(std::function<void()> poi)>;

void eseguiPassi(std::shared_ptr<const std::vector<Passo>> passi, std::size_t i = 0) {
    // After the last step nothing more is called and the process stays up, so it can still be
    // measured at rest.
    if (i >= passi->size()) return;
    (*passi)[i]([passi, i] { eseguiPassi(passi, i + 1); });
}

// An empty action is allowed and makes the step a plain wait, as in fai({}, 4); it also covers
// panel callbacks that were not given.
Passo fai(std::function<void()> azione, double attesa) {
    return [azione = std::move(azione), attesa](std::function<void()> poi) {
        if (azione) azione();
        pausa(attesa, std::move(poi));
    };
}

Passo scrivi(std::string riga, double attesa) {
    return fai([riga = std::move(riga)] { stampaConOra(riga); }, attesa);
}

// The pause follows the printed line, so the time for reading a stage begins at its timestamp.
Passo tappa(std::string nome) { return scrivi("tappa " + nome, tappaRiposoSecondi); }

// Tests the condition at once, then after each pause, until it holds or the
// (real-time) deadline has passed; reaching the deadline says nothing.
void finche(std::function<bool()> fatto, std::chrono::steady_clock::time_point scadenza, double ogni,
            std::function<void()> poi) {
    // The condition is tested before the clock, so one that already holds goes on without a pause.
    // The steady clock keeps the deadline unaffected by changes to the system time.
    if (fatto() || std::chrono::steady_clock::now() >= scadenza) return poi();
    pausa(ogni, [fatto = std::move(fatto), scadenza, ogni, poi = std::move(poi)]() mutable {
        finche(std::move(fatto), scadenza, ogni, std::move(poi));
    });
}

Passo avviaEAspetta(std::function<void()> avvia, std::string riga, std::function<bool()> fatto, double massimo,
                    double ogni) {
    return [=](std::function<void()> poi) {
        avvia();
        stampaConOra(riga);
        // Computed when the step runs and not when the list is built; otherwise the earlier steps
        // would use up the time allowed.
        const auto scadenza = std::chrono::steady_clock::now() +
                              std::chrono::milliseconds(static_cast<long long>(massimo * 1000));
        finche(fatto, scadenza, ogni, std::move(poi));
    };
}

MotoreControlli& controlli() { return Controlli::condiviso().motore(); }

// Does nothing when there is no large window object or it has no window at the moment.
void chiudiFinestra(FinestraGrande* g) {
    if (g && g->finestra()) g->finestra()->close();
}

// Every page of the window in turn, each left standing a while so that what it
// starts on opening (lists of apps, units, readings) has run.
void visitaPagine(std::vector<Passo>& passi) {
    // Only adds steps to the list; the pages change later, when the scenario reaches them.
    for (const auto voce : {VoceIndice::generale, VoceIndice::spazio, VoceIndice::sicurezza, VoceIndice::prestazioni,
                            VoceIndice::ai, VoceIndice::disinstalla, VoceIndice::servizi, VoceIndice::rimedi,
                            VoceIndice::privacy, VoceIndice::impostazioni})
        passi.push_back(fai([voce] { PaginaRichiesta::condivisa().impostaVoce(voce); }, paginaRiposoSecondi));
    passi.push_back(scrivi("pagine visitate", 0.5));
}

}  // namespace

void stampaConOra(const std::string& testo) {
    // Seconds since the epoch on the system clock, with one decimal, so other tools can line up
    // their own samples.
    const double adesso =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::printf("%.1f %s\n", adesso, testo.c_str());
    // Output sent to a pipe or file is buffered in blocks, so without the flush a line could
    // arrive long after its moment.
    std::fflush(stdout);
}

// Whole kilobytes by integer division: 1536 bytes give 1, and fewer than 1024 give 0.
std::string rigaMallocRidato(std::int64_t byte) { return "malloc ha ridato " + std::to_string(byte / 1024) + " KB"; }

// The window is opened and closed twice, so the last stage can be compared with the first closing
// to tell a one-time cost from one that returns.
void provaRiposoMemoria(AzioniRiposo a) {
    // The steps keep this raw pointer, so the window object must outlive the scenario.
    auto* g = a.grande;
    auto apri = [g] {
        if (g) g->apri();
    };
    eseguiPassi(std::make_shared<const std::vector<Passo>>(std::vector<Passo>{
        fai({}, 4),
        tappa("avvio"),
        fai(a.apriPannello, 4),
        fai(a.chiudiPannello, 4),
        tappa("pannello"),
        fai(apri, 4),
        tappa("finestra-aperta"),
        fai([g] { chiudiFinestra(g); }, 4),
        tappa("finestra-chiusa"),
        fai([] { stampaConOra(rigaMallocRidato(restituisciEConta())); }, 2),
        tappa("sollievo"),
        fai(apri, 4),
        fai([g] { chiudiFinestra(g); }, 4),
        tappa("seconda-volta"),
        scrivi("fine", 0),
    }));
}

void provaRiposo(AzioniRiposo a, bool soloSpazio, bool senzaControlli, bool nascosta, bool pagine) {
    auto* g = a.grande;
    std::vector<Passo> passi{fai([g] {
                                 if (g) g->apri();
                                 stampaConOra("finestra aperta");
                             }, 1.5)};
    // The section check wins over senzaControlli here, but the panel search further down looks at
    // senzaControlli alone; with both set, the section is checked and the panel search is skipped.
    if (soloSpazio) {
        passi.push_back(avviaEAspetta([] { controlli().giro().controllaSezione(Sezione::spazio); },
                                      "analisi dello Spazio partita",
                                      [] { return controlli().giro().statoSezione(Sezione::spazio).caso == StatoControllo::Caso::fatto; },
                                      attesaControlloRiposoSecondi, 0.5));
    } else if (!senzaControlli) {
        passi.push_back(avviaEAspetta([] { controlli().giro().controllaTutto(); }, "controllo partito",
                                      [] { return controlli().giro().fase().caso == FaseControllo::resoconto; },
                                      attesaControlloRiposoSecondi, 0.5));
    }
    // Marks a point in the sequence: it is printed also when no check was asked for or the
    // deadline passed.
    passi.push_back(scrivi("resoconto pronto", 3));
    if (pagine) visitaPagine(passi);
    passi.push_back(fai([g, nascosta] {
        if (!nascosta) return chiudiFinestra(g);
        if (g && g->finestra()) g->finestra()->showMinimized();
    }, 0.5));
    // A step of its own, half a second after the close, so the window has had time to go before
    // its existence is reported.
    passi.push_back(fai([g, nascosta] {
        stampaConOra(nascosta ? std::string("finestra nel Dock")
                              : std::string("finestra chiusa · ancora viva: ") + (g && g->finestra() ? "true" : "false"));
    }, 3));
    passi.push_back(fai([apri = a.apriPannello] {
        if (apri) apri();
        stampaConOra("pannello aperto");
    }, 1.5));
    // The search counts as over as soon as the panel is doing anything other than searching.
    if (!senzaControlli)
        passi.push_back(avviaEAspetta([] { Monitor::condiviso().cercaSpazzatura(); }, "analisi del pannello partita",
                                      [] { return Monitor::condiviso().m().pannello().lavoro != Lavoro::cercoSpazzatura; },
                                      attesaRicercaPannelloSecondi, 0.3));
    passi.push_back(fai({}, 2));
    // The text names 12 seconds on its own, so a change to the constant has to be made in the
    // wording too.
    passi.push_back(scrivi("analisi finita, pannello aperto e fermo: si misura per 12 secondi", misuraPannelloFermoSecondi));
    passi.push_back(fai(a.chiudiPannello, 0.5));
    // Tells whether the monitor is still reading half a second after the panel was closed; the
    // figures taken from here on depend on it.
    passi.push_back(fai([] {
        stampaConOra(std::string("pannello chiuso: da qui si misura · campiona: ") +
                     (Monitor::condiviso().letturaAttiva() ? "true" : "false"));
    }, 0));
    eseguiPassi(std::make_shared<const std::vector<Passo>>(std::move(passi)));
}

// The monitor's rest diagnostic on standard output, flushed line by line.
void accendiDiagnosiRiposo(const ArgomentiProve& a) {
    if (!a.haParola("--prova-riposo")) return;
    MotoreMonitor::condiviso().usaDiagnosiRiposo([](const std::string& riga) {
        std::fputs((riga + "\n").c_str(), stdout);
        std::fflush(stdout);
    });
}

void avviaProvaRiposo(std::function<void()> apriPannello, std::function<void()> chiudiPannello,
                      FinestraGrande& grande) {
    const auto* agganci = agganciProve();
    if (!agganci) return;
    const ArgomentiProve a(agganci->argomenti);
    if (!a.haParola("--prova-riposo")) return;
    // The window is kept as a pointer and has to live until the timer fires and beyond. The
    // switches are copied into the timer's callback, since the argument object ends with this
    // function.
    AzioniRiposo azioni{std::move(apriPannello), std::move(chiudiPannello), &grande};
    // Begins once the launch has returned and the event loop turns.
    QTimer::singleShot(0, [azioni = std::move(azioni), memoria = a.haParola("--memoria"),
                           soloSpazio = a.haParola("--solo-spazio"), senzaControlli = a.haParola("--senza-controlli"),
                           nascosta = a.haParola("--nascosta"), pagine = a.haParola("--tutte-le-pagine")] {
        // The memory scenario takes precedence, and the other switches then have no effect.
        if (memoria) return provaRiposoMemoria(azioni);
        provaRiposo(azioni, soloSpazio, senzaControlli, nascosta, pagine);
    });
}

}  // namespace velto::Prove

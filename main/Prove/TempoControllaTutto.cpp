/*
 * Drives a whole check as a chain of delayed steps, each scheduling the next. A zero-delay timer
 * starts it, the big window is asked for, and the check is pressed; from there one branch polls
 * until the report while another presses stop and records what is left behind. The steps hand on
 * one shared context with the log and the clock. The bounded wait, the one-by-one put-back and the
 * exit at the end also serve the report's tail and the security-only variant.
 */
#include "Prove/TempoControllaTutto.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "Prove/AiutiProve.h"
#include "Prove/CatturaFinestra.h"
#include "Prove/FinestreProve.h"
#include "Prove/GiraFinche.h"
#include "Prove/SeguiControllo.h"
#include "Prove/TempoResoconto.h"
#include "Prove/TempoSoloSicurezza.h"
#include "Prove/TestiTempo.h"
#include "app/Delegato.h"
#include "interfaccia/Antivirus/StatoAntivirusOsservato.h"
#include "interfaccia/Condivisi/Controlli.h"
#include "interfaccia/FinestraGrande/BarraIndice.h"
#include "motore/Finestra/NomiStatoLavori.h"
#include "interfaccia/FinestraVetro/FinestraSagomata.h"
#include "piattaforma/QuestoProcesso.h"

namespace velto::Prove {
namespace {

// `FinestraSagomata` is accepted by its class, whatever its flags. Other widgets need the plain
// window or dialog type and a frame, which leaves out popups and tooltips.
bool conTitolo(const QWidget* w) {
    if (qobject_cast<const FinestraSagomata*>(w)) return true;
    const auto tipo = w->windowType();
    return (tipo == Qt::Window || tipo == Qt::Dialog) && !(w->windowFlags() & Qt::FramelessWindowHint);
}

// One reading of both engines, so each half of a pass judges a single set of values instead of
// asking again line by line. The values are given by position, so their order must match the
// fields.
LetturaControllo leggiControllo() {
    const auto& c = controlli();
    const auto& a = antivirus();
    return {c.giro().fase(), c.giro().tutto(), c.giro().statoSezione(Sezione::sicurezza), a.fase(), a.corsa().passo(), a.corsa().fatti(), a.corsa().totale()};
}

// The wait loop of a whole check, one pass every 0.2 s until the report or a stop.
struct Giro {
    Contesto c;
    SeguiControllo segui;
};

void finoAlResoconto(const Contesto& c, double piccoMB) {
    c->annota(rigaResoconto(piccoMB));
    pausa(1, [c] { dopoIlResoconto(c); });
}

// Declared ahead because the two halves of a pass call each other.
void passaggio(std::shared_ptr<Giro> g, bool primo);

void secondaMeta(std::shared_ptr<Giro> g) {
    const auto d = g->segui.secondaMeta(leggiControllo());
    for (const auto& r : d.righe) g->c->annota(r);
    // A stop ends the loop here, before another sample is taken or another pass scheduled.
    if (d.fermato) return finoAlResoconto(g->c, g->segui.piccoMB());
    // A footprint of zero means no reading, and goes in as an absent sample rather than as a real
    // zero.
    const auto byte = improntaDiQuestoProcesso();
    g->segui.campione(byte ? std::optional(byte) : std::nullopt);
    pausa(0.2, [g] { passaggio(g, false); });
}

// The first pass has no sample behind it, so it neither counts one nor looks for the report. Later
// passes test for the report before they read or log anything more.
void passaggio(std::shared_ptr<Giro> g, bool primo) {
    if (!primo) {
        g->segui.contaCampione();
        if (controlli().giro().fase().caso == FaseControllo::resoconto) return finoAlResoconto(g->c, g->segui.piccoMB());
    }
    const auto d = g->segui.primaMeta(leggiControllo());
    for (const auto& r : d.righe) g->c->annota(r);
    for (const auto& f : d.foto) g->c->foto(f);
    if (!d.pausaDopoProtezioni) return secondaMeta(g);
    // The second half runs inside the callback, so it follows the picture and takes a fresh
    // reading instead of reusing the one from before the wait.
    quandoFerme("0-dopo-protezioni", [g] {
        g->c->foto("0-dopo-protezioni");
        secondaMeta(g);
    });
}

// Whether the sidebar still refuses taps, as while a check runs.
bool indiceFermo() {
    // The first titled window that holds a sidebar gives the answer; with none, the sidebar counts
    // as not held.
    for (QWidget* w : finestreConTitolo())
        if (const auto* barra = w->findChild<BarraIndice*>()) return barra->ferma();
    return false;
}

bool unaBarraInCorso() {
    for (Sezione s : tutteLeSezioni)
        if (controlli().giro().statoSezione(s).caso == StatoControllo::Caso::inCorso) return true;
    return false;
}

// The children the app had before the check (the arrival watcher's and the
// like): only those beyond them belong to the check.
int figliPrimaDelControllo = 0;

// After «Ferma»: what the stop left behind (the window's sidebar, a bar still
// moving, a child still alive once a stubborn one has had its KILL), then the end.
void dopoFerma(const Contesto& c) {
    const auto& e = antivirus().risultato().esito();
    c->annota("dopo «Ferma»: scansione in corso " + testoSiNo(antivirus().fase() == FaseAntivirus::scansione) +
              " · fermata " + testoSiNo(e && e->fermata) + " · file " + std::to_string(e ? e->file : 0) + " · fase " +
              testoFase(controlli().giro().fase()) + " · occupato " + testoSiNo(controlli().occupato()) +
              " · indice fermo " + testoSiNo(indiceFermo()) + " · barra in corso " + testoSiNo(unaBarraInCorso()));
    // Older children may have ended meanwhile, which would make the difference negative and keep
    // the wait below from meeting its zero: 3 before and 2 now give 0, not −1.
    const auto figliInPiu = [] { return std::max(0, contaProcessiFigli() - figliPrimaDelControllo); };
    // Whether the wait succeeded is ignored, because the count logged next tells it either way.
    aspettaFinche([figliInPiu] { return figliInPiu() == 0; }, 0.1, [c, figliInPiu](bool) {
        c->annota("figli del controllo rimasti: " + std::to_string(figliInPiu()));
        // Once the page's change has settled.
        quandoFerme("6-dopo-ferma", [c] {
            c->foto("6-dopo-ferma");
            pausa(2, [] { esciDalloScenario(); });
        });
    });
}

inline constexpr int pauseFinoAFineScansione = 20;

// At most 20 polls, each one that still finds the scan running followed by 0.25 s.
void aspettaFineScansione(const Contesto& c, int pause) {
    // The count is tested along with the phase, so after 20 pauses the account goes on even with
    // the scan still running.
    if (pause >= pauseFinoAFineScansione || antivirus().fase() != FaseAntivirus::scansione) return dopoFerma(c);
    pausa(0.25, [c, pause] { aspettaFineScansione(c, pause + 1); });
}

void premiFerma(const Contesto& c) {
    // Logged ahead of the stop, since the stop can change both the phase and the scan.
    c->annota("premo «Ferma» · fase " + testoFase(controlli().giro().fase()) + " · scansione in corso: " +
              testoSiNo(antivirus().fase() == FaseAntivirus::scansione));
    controlli().giro().ferma();
    aspettaFineScansione(c, 0);
}

void premiControllaTutto(const Contesto& c) {
    c->annota("finestra aperta: premo «Controlla tutto»");
    c->inizio = std::chrono::steady_clock::now();
    // Counted before the press, so that children the check starts aren't taken for older ones.
    figliPrimaDelControllo = contaProcessiFigli();
    controlli().giro().controllaTutto();
    const auto ferma = c->argomenti.dopo("--ferma-dopo");
    // A section's name: «Ferma» a second into that section's own work.
    if (const auto sezione = ferma ? sezioneDaTesto(*ferma) : std::nullopt)
        return aspettaFinche([s = *sezione] { return controlli().giro().fase() == Fase::giro(s); }, 0.1, [c](bool giunta) {
            // A section that doesn't start within the bound ends the scenario here, with no stop
            // pressed.
            if (!giunta) {
                c->annota("la sezione non è mai cominciata");
                return esciDalloScenario();
            }
            pausa(1, [c] { premiFerma(c); });
        });
    // A value that names no section is tried as a number of seconds; when that gives nothing
    // either, the check is followed to its report.
    if (const auto secondi = secondiFerma(ferma)) return pausa(*secondi, [c] { premiFerma(c); });
    // The report may be up as soon as the press returns; no pass has run then, so the peak is
    // given as 0.
    if (controlli().giro().fase().caso == FaseControllo::resoconto) return finoAlResoconto(c, 0.0);
    passaggio(std::make_shared<Giro>(Giro{c, {}}), true);
}

void tempoControllaTutto(const Contesto& c) {
    pausa(3, [c] {
        c->annota("Velto partita, niente aperto");
        // What the desktop sends when the running app is opened again: the delegate opens the big window.
        if (auto* delegato = Delegato::attivo()) delegato->richiestaFinestra();
        pausa(2.5, [c] {
            if (c->argomenti.haParola("--solo-sicurezza")) return soloSicurezza(c);
            premiControllaTutto(c);
        });
    });
}

void provaFinche(std::function<bool()> fatto, double passoSecondi, std::chrono::steady_clock::time_point scadenza,
                 std::function<void(bool)> poi) {
    // The condition is tested before the deadline, so one that comes true during the last pause
    // still counts as reached.
    if (fatto()) return poi(true);
    if (std::chrono::steady_clock::now() >= scadenza) return poi(false);
    // `mutable` lets the closure move its own two functions on to the next round instead of
    // copying them.
    pausa(passoSecondi, [fatto = std::move(fatto), passoSecondi, scadenza, poi = std::move(poi)]() mutable {
        provaFinche(std::move(fatto), passoSecondi, scadenza, std::move(poi));
    });
}

using EsitoRimesso = std::function<void(const ElementoQuarantena&, const std::optional<std::string>&)>;

// Each item starts from the callback of the one before, so two moves don't overlap. The callbacks
// keep the shared list alive, and an empty list goes straight to `poi`.
void rimettiDa(std::shared_ptr<const std::vector<ElementoQuarantena>> elementi, std::size_t i, EsitoRimesso esito,
               std::function<void()> poi) {
    if (i >= elementi->size()) return poi();
    antivirus().quarantena().rimettiElemento((*elementi)[i], [elementi, i, esito = std::move(esito),
                                                 poi = std::move(poi)](std::optional<std::string> motivo) mutable {
        esito((*elementi)[i], motivo);
        rimettiDa(elementi, i + 1, std::move(esito), std::move(poi));
    });
}

}  // namespace

MotoreControlli& controlli() { return Controlli::condiviso().motore(); }
StatoAntivirus& antivirus() { return StatoAntivirusOsservato::condiviso().motore(); }

bool esiste(const std::string& percorso) {
    // With an error code the test doesn't throw on a failed lookup; the answer is then false.
    std::error_code e;
    return std::filesystem::exists(percorso, e);
}

void ContestoTempo::foto(const std::string& nome) const { fotografaFinestra(nome, cartellaFoto); }

std::vector<QWidget*> finestreConTitolo() {
    std::vector<QWidget*> finestre;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && conTitolo(w)) finestre.push_back(w);
    return finestre;
}

void fotografaFinestra(const std::string& nome, const std::optional<std::string>& cartella) {
    if (!cartella) return;
    const auto finestre = finestreConTitolo();
    if (finestre.empty()) return;
    // A running check's pictures show it as it stands now, once the window holds still.
    QPointer<QWidget> finestra(finestre.front());
    aspettaFermaOEsci(*finestra, nome, [finestra] {
        return finestra ? motivoFinestraNonFerma(*finestra) : std::string("the window was closed");
    });
    if (const auto immagine = catturaFinestra(finestra)) salvaPNG(*immagine, *cartella, nome + ".png");
}

void aspettaFinche(std::function<bool()> fatto, double passoSecondi, std::function<void(bool)> poi) {
    // The deadline is fixed once and handed through the rounds, so the bound covers the whole wait
    // and not a single pause: 240 s become 240000 ms.
    const auto scadenza = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(static_cast<long long>(attesaMassimaTempoSecondi * 1000));
    provaFinche(std::move(fatto), passoSecondi, scadenza, std::move(poi));
}

void rimettiUnoAllaVolta(std::vector<ElementoQuarantena> elementi, EsitoRimesso esito, std::function<void()> poi) {
    rimettiDa(std::make_shared<const std::vector<ElementoQuarantena>>(std::move(elementi)), 0, std::move(esito),
              std::move(poi));
}

void esciDalloScenario() {
    // `_Exit` runs no destructors or exit handlers and may leave buffered output unwritten, so the
    // C streams are flushed first.
    std::fflush(nullptr);
    std::_Exit(0);
}

void avviaTempoControllaTutto(const ArgomentiProve& argomenti) {
    const auto log = argomenti.dopo("--tempo-controlla-tutto");
    if (!log) return;
    auto c = std::make_shared<ContestoTempo>(
        ContestoTempo{{}, std::chrono::steady_clock::now(), *log, argomenti, argomenti.dopo("--foto-giro")});
    // A zero timer fires from the event loop, so this call returns before the first step runs. The
    // closure keeps the context alive until then.
    QTimer::singleShot(0, qApp, [c] { tempoControllaTutto(c); });
}

}  // namespace velto::Prove

/*
 * Carries a harness run from one step to the next without blocking the interface thread: each wait
 * takes a continuation and returns at once. Waits with a set length go through `pausa`, which
 * applies the run's time scale, and waits for a check or a page end in `quandoFerme`, which
 * receives the continuation. Reports are built as one text and handed to an atomic write. The time
 * scale and the big window are kept in function statics, shared by the whole process.
 */
#include "Prove/AiutiProve.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>

#include "Prove/ArgomentiProve.h"
#include "Prove/FinestreProve.h"
#include "app/AgganciProve.h"
#include "interfaccia/Condivisi/Controlli.h"
#include "interfaccia/FinestraGrande/FinestraGrande.h"
#include "interfaccia/Condivisi/PaginaRichiesta.h"
#include "piattaforma/FileAtomico.h"

#ifndef VELTO_IDENTITA_PROVE
// Used when the build sets no identity. It differs from `identitaDiRiprova`, so `inProva` then
// depends on "--prova-finale" alone.
#define VELTO_IDENTITA_PROVE "it.velto.prove"
#endif

namespace velto::Prove {

bool scriviRighe(const std::vector<std::string>& righe, const std::string& percorso, ACapoFinale finale) {
    std::string testo;
    // The separator goes before every line but the first: "a" and "b" give "a\nb", and `finale`
    // decides whether one more line feed follows.
    for (std::size_t i = 0; i < righe.size(); ++i) testo += (i ? "\n" : "") + righe[i];
    if (finale == ACapoFinale::si) testo += "\n";
    return scriviFileAtomico(percorso, testo);
}

bool scriviRighe(const std::vector<std::string>& righe, const std::string& cartella, const std::string& nome) {
    return scriviRighe(righe, cartella + "/" + nome, ACapoFinale::si);
}

void scriviEsitoEdEsci(const std::vector<std::string>& righe, const std::string& percorso) {
    scriviRighe(righe, percorso);
    // _Exit runs no destructors or exit handlers and need not flush C streams, so pending output
    // is pushed out first.
    std::fflush(nullptr);
    std::_Exit(0);
}

std::optional<std::string> variabileDiProva(const std::string& nome) {
    const auto* agganci = agganciProve();
    if (!agganci) return std::nullopt;
    // The "=" is part of the match, so asking for "VELTO_PROVE" does not find
    // "VELTO_PROVE_SCALA=0.1". The first match wins, and "NAME=" gives an empty text rather than
    // nothing.
    for (const auto& voce : agganci->ambienteVelto)
        if (voce.starts_with(nome + "=")) return voce.substr(nome.size() + 1);
    return std::nullopt;
}

double scalaDelTempo() {
    // Worked out at the first call and fixed from then on, so the variables must be in place
    // before any pause. Missing, malformed, zero or negative values give 1.
    static const double scala = [] {
        const auto testo = variabileDiProva("VELTO_PROVE_SCALA");
        const auto n = testo ? numeroDiProva(*testo) : std::nullopt;
        return n && *n > 0 ? *n : 1.0;
    }();
    return scala;
}

void pausa(double secondi, std::function<void()> poi) {
    // Qt's timers count whole milliseconds in an int: a longer wait is capped (about 24 days), never wrapped.
    const double ms = std::clamp(secondi * scalaDelTempo() * 1000, 0.0, double(std::numeric_limits<int>::max()));
    // With a scale of 0.1, 0.5 s becomes 50 ms. Using qApp as context runs `poi` on its thread,
    // and drops it if the application is gone first.
    QTimer::singleShot(std::chrono::milliseconds(static_cast<long long>(ms)), qApp, std::move(poi));
}

namespace {

bool controlloInCorso() {
    const auto& m = Controlli::condiviso().motore();
    return m.giro().attiva() || m.giro().tutto() || m.spazio().ricontrollo();
}

// Looks once, then either hands `poi` on or books another look. `scadenza` is passed along
// unchanged, so repeated looks never extend the wait.
void guardaIlControllo(std::chrono::steady_clock::time_point scadenza, std::function<void()> poi) {
    // The views rebuild on the check's end: they are what the caller looks at next.
    if (!controlloInCorso()) return quandoFerme("controllo finito", std::move(poi));
    if (std::chrono::steady_clock::now() >= scadenza) {
        std::printf("ATTESA: il controllo non è finito in %.0f s, vado avanti\n", attesaMassimaControlloSecondi);
        std::fflush(stdout);
        return quandoFerme("controllo in corso", std::move(poi));
    }
    // This pause is scaled and the deadline is not: at 0.1 the looks come about 30 ms apart,
    // within the same 240 s. The lambda is mutable so that `poi` can be moved out of it.
    pausa(0.3, [scadenza, poi = std::move(poi)]() mutable { guardaIlControllo(scadenza, std::move(poi)); });
}

// Closing the rehearsal window quits the app.
class ChiudiEsce final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* evento) override {
        // The quit is queued and the event passes through, so the window finishes handling its
        // close before the application leaves its loop.
        if (evento->type() == QEvent::Close)
            QMetaObject::invokeMethod(qApp, &QApplication::quit, Qt::QueuedConnection);
        return false;
    }
};

}  // namespace

void aspettaFineControllo(std::function<void()> poi) {
    // The bound is real time: a check that never ends cannot hold a run forever,
    // whatever the scale of the pauses.
    const auto scadenza = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(static_cast<long long>(attesaMassimaControlloSecondi * 1000));
    // The deadline is already set, so this first pause counts towards it.
    pausa(0.5, [scadenza, poi = std::move(poi)]() mutable { guardaIlControllo(scadenza, std::move(poi)); });
}

void mostraPaginaEAspetta(VoceIndice voce, std::function<void()> poi) {
    // The request comes before the wait; the other way round, the wait could end on the previous
    // page, already still.
    PaginaRichiesta::condivisa().impostaVoce(voce);
    quandoFerme("pagina " + std::string(nomeVoce(voce)), std::move(poi));
}

void apriFinestraGrandeNuova() {
    static std::unique_ptr<FinestraGrande> tenuta;
    // A second call builds the new window before the old one is destroyed. The filter below is a
    // child of the window and goes with it.
    tenuta = std::make_unique<FinestraGrande>();
    tenuta->apri();
    if (QWidget* finestra = tenuta->finestra()) finestra->installEventFilter(new ChiudiEsce(finestra));
}

const char* identitaDellaProva() { return VELTO_IDENTITA_PROVE; }

bool inProva(const ArgomentiProve& argomenti) {
    if (std::string(identitaDellaProva()) == identitaDiRiprova && !argomenti.haParola("--riavvio-prova")) return true;
    return argomenti.haParola("--prova-finale");
}

}  // namespace velto::Prove

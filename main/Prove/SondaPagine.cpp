/*
 * Measures late frames for each page of the window, first during the change to it and then while
 * it stands still, and finally for the menu-bar panel. The steps are chained callbacks over one
 * shared GiroPagine: provaPagina calls itself with the next index, and past the last page
 * chiudiConPannello takes over and ends the process. One probe serves all the pages, so each
 * measurement must be stopped and its delays copied out before the next one starts.
 */
#include "Prove/SondaPagine.h"

#include <QPointer>
#include <QWidget>

#include <cstdio>
#include <iterator>
#include <memory>

#include "Prove/AiutiProve.h"
#include "Prove/AiutiSonde.h"
#include "Prove/ArgomentiProve.h"
#include "Prove/FinestreProve.h"
#include "interfaccia/FinestraVetro/FinestraSagomata.h"
#include "Prove/MossaSonda.h"
#include "Prove/StrumentiFotogrammi.h"
#include "interfaccia/Condivisi/PaginaRichiesta.h"

namespace velto::Prove {
namespace {

constexpr double passaggioSecondi = 1.2;
constexpr double fermaSecondi = 12;

struct PaginaDaProvare {
    VoceIndice voce;
    const char* etichetta;
};
// The table's order is both the order of the visits and that of the report's rows, and each change
// is measured from the page before it.
constexpr PaginaDaProvare pagineDaProvare[] = {
    {VoceIndice::spazio, "Spazio"},           {VoceIndice::sicurezza, "Sicurezza"},
    {VoceIndice::prestazioni, "Prestazioni"}, {VoceIndice::ai, "Spazzatura AI"},
    {VoceIndice::disinstalla, "Disinstalla app"}, {VoceIndice::servizi, "Servizi"},
    {VoceIndice::impostazioni, "Impostazioni"}, {VoceIndice::generale, "Controllo generale"}};

struct GiroPagine {
    std::string cartella;
    QPointer<QWidget> finestra;
    std::unique_ptr<MossaSonda> sonda;
    // A fallback until the window has settled and its real refresh rate can be read; the delays
    // are judged against this interval.
    double intervalloMs = 1000 / hzSenzaSchermo;
    std::vector<std::string> righe = intestazionePagine();

    void scrivi() const { scriviRighe(righe, cartella, "pagine.md"); }
    Ritardi ritardi() const { return ritardiFotogrammi(sonda->tempi(), intervalloMs); }
};

// Records still frames for 12 s, then hands over what came late.
void misuraFerma(const std::shared_ptr<GiroPagine>& g, std::function<void(Ritardi)> poi) {
    g->sonda->avvia();
    pausa(fermaSecondi, [g, poi = std::move(poi)] {
        g->sonda->ferma();
        poi(g->ritardi());
    });
}

// The window is closed and left to settle before the panel opens, so the two are not measured
// together. The panel gets a probe of its own but keeps the interval read from the window, which
// the closing line of the report also quotes.
void chiudiConPannello(const std::shared_ptr<GiroPagine>& g) {
    if (g->finestra) g->finestra->close();
    quandoFerme("sonda-pagine-chiusa", [g] {
        const PannelloProve pannello = apriPannelloProve(false);
        QPointer<QWidget> p = pannello.finestra;
        quandoFerme("sonda-pagine-pannello", [g, p, pannello] {
            if (p) pannello.riadatta();
            rendiVisibile(p, [g, p] {
                g->sonda = std::make_unique<MossaSonda>(p);
                g->sonda->impostaMuovi(false);
                misuraFerma(g, [g, p](Ritardi ferma) {
                    g->righe.push_back(rigaPannello(ferma));
                    g->righe.push_back("");
                    g->righe.push_back(rigaSchermoPagine(g->intervalloMs));
                    g->scrivi();
                    if (p) p->close();
                    esciDallaSonda(0);
                });
            });
        });
    });
}

void provaPagina(const std::shared_ptr<GiroPagine>& g, std::size_t i) {
    if (i >= std::size(pagineDaProvare)) return chiudiConPannello(g);
    // Recording starts before the page is requested, so that the first frames of the change are
    // included.
    g->sonda->avvia();
    PaginaRichiesta::condivisa().impostaVoce(pagineDaProvare[i].voce);
    pausa(passaggioSecondi, [g, i] {
        g->sonda->ferma();
        // Kept by value, because the still measurement that follows records with the same probe.
        const Ritardi passaggio = g->ritardi();
        quandoFerme(std::string("sonda-pagine-") + pagineDaProvare[i].etichetta,
                             [g, i, passaggio] {
            misuraFerma(g, [g, i, passaggio](Ritardi ferma) {
                g->righe.push_back(rigaPagina(pagineDaProvare[i].etichetta, passaggio, ferma));
                // The report is rewritten after each page, so a run that breaks off keeps the rows
                // finished so far.
                g->scrivi();
                provaPagina(g, i + 1);
            });
        });
    });
}

}  // namespace

std::vector<std::string> intestazionePagine() {
    return {"| pagina | passaggio: in ritardo | passaggio: peggiore ms | ferma 12 s: in ritardo | peggiore ms | "
            "tempo perso ms |",
            "|---|---|---|---|---|---|"};
}

std::string rigaPagina(const std::string& etichetta, const Ritardi& passaggio, const Ritardi& ferma) {
    char riga[256];
    std::snprintf(riga, sizeof riga, "| %s | %d | %.0f | %d | %.0f | %.0f |", etichetta.c_str(), passaggio.tardi,
                  passaggio.peggioreMs, ferma.tardi, ferma.peggioreMs, ferma.persoMs);
    return riga;
}

std::string rigaPannello(const Ritardi& ferma) {
    char riga[256];
    // The dashes fill the two columns about changing page, which the panel does not have, and keep
    // the row at the table's six columns.
    std::snprintf(riga, sizeof riga, "| widget della barra | – | – | %d | %.0f | %.0f |", ferma.tardi,
                  ferma.peggioreMs, ferma.persoMs);
    return riga;
}

std::string rigaSchermoPagine(double intervalloMs) {
    char riga[256];
    // The rate is recovered from the interval, so 8.33 ms prints as 120 Hz. The limit uses
    // fattoreRitardo rather than a fixed number, so the sentence follows that constant if it
    // changes.
    std::snprintf(riga, sizeof riga,
                  "Schermo a %.0f Hz: «in ritardo» vuol dire un intervallo oltre %.0f ms. Tempo perso: la somma dei "
                  "ritardi oltre il fotogramma.",
                  1000 / intervalloMs, intervalloMs * fattoreRitardo);
    return riga;
}

void sondaPagine(const std::string& cartella) {
    creaCartellaSonda(cartella);
    auto g = std::make_shared<GiroPagine>();
    g->cartella = cartella;
    g->finestra = apriFinestraProve(false);
    rendiVisibile(g->finestra, [g] {
        quandoFerme("sonda-pagine", [g] {
            // Checked before the probe is built on the window: if it was closed while settling,
            // the run ends with status 1 and no report.
            if (!g->finestra) esciDallaSonda(1);
            g->sonda = std::make_unique<MossaSonda>(g->finestra);
            g->sonda->impostaMuovi(false);
            g->intervalloMs = 1000 / hzDellaFinestra(g->finestra);
            provaPagina(g, 0);
        });
    });
}

bool avviaSondaPagine(const ArgomentiProve& a) { return avviaSonda(a, "--sonda-pagine", sondaPagine); }

}  // namespace velto::Prove

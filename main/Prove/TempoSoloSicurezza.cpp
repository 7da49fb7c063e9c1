/*
 * Runs a check of the security section alone and, on request, moves findings to quarantine and
 * back. It opens the section's page, presses its check and polls until that section is no longer
 * active, logging each new step. Then one switch leads through the page's questions, its
 * quarantine list and the way back, while another moves the findings directly; with both given,
 * the page comes first. What passes must remember sits in one shared record, and the rest is read
 * from the engines at each step.
 */
#include "Prove/TempoSoloSicurezza.h"


#include "Prove/AiutiProve.h"
#include "Prove/ModiDiretti.h"
#include "Prove/TestiTempo.h"
#include "interfaccia/Antivirus/StatoAntivirusOsservato.h"
#include "interfaccia/Condivisi/Controlli.h"
#include "motore/Finestra/NomiStatoLavori.h"
#include "interfaccia/Condivisi/PaginaRichiesta.h"

namespace velto::Prove {
namespace {


std::string testoFaseAntivirus() { return std::string(nomeFaseAntivirus(antivirus().fase())); }

void fine(const Contesto& c) {
    c->foto("7-solo-sicurezza-fatta");
    esciDalloScenario();
}

// The findings of the last result under the folder of the switch become the choice.
void scegliSotto(const Contesto& c, std::size_t indice) {
    const auto scelti = trovatiNellaCartella(percorsiTrovati(antivirus().risultato().trovati()), c->argomenti, indice);
    antivirus().risultato().impostaScelti(std::set<std::string>(scelti.begin(), scelti.end()));
}

// Moves the choice without going through the page's two questions. The put-back starts inside the
// move's callback, so it works from the list as the finished move left it.
void quarantenaDiretta(const Contesto& c, std::size_t indice) {
    scegliSotto(c, indice);
    antivirus().spostaScelti([c](std::vector<RigaFinale> righe) {
        // The finished line is optional, and the log says so in words when there is none.
        const auto riga = antivirus().quarantena().esitoSpostamento();
        std::vector<std::string> testi;
        for (const RigaFinale& r : righe) testi.push_back(r.testo);
        c->annota("quarantena: " + unisciTesti(testi, " | ") +
                  " · riga finita: " + (riga ? rigaResocontoInTesto(*riga) : "nessuna"));
        rimettiUnoAllaVolta(
            antivirus().quarantena().spostati(),
            [c](const ElementoQuarantena&, const std::optional<std::string>& motivo) {
                c->annota("  rimesso a posto: " + motivo.value_or("sì"));
            },
            [c] { pausa(1, [c] { fine(c); }); });
    });
}

// The page's trial ends here too, so a run with both switches goes on to the direct move.
void dopoLaPagina(const Contesto& c) {
    if (const auto indice = c->argomenti.posizione("--quarantena")) return quarantenaDiretta(c, *indice);
    pausa(1, [c] { fine(c); });
}

void ritorno(const Contesto& c) {
    c->annota("«Indietro»: finestra in " + testoFase(controlli().giro().fase()) + ", antivirus in " + testoFaseAntivirus());
    c->foto("12-ritorno");
    dopoLaPagina(c);
}

void listaQuarantena(const Contesto& c) {
    c->annota("link «Quarantena ›»: finestra in " + testoFase(controlli().giro().fase()) + ", antivirus in " +
              testoFaseAntivirus() + ", " + std::to_string(antivirus().quarantena().inQuarantena().size()) + " in quarantena");
    c->foto("11-quarantena");
    // The quarantine list is left after the last item has answered, so the return is recorded with
    // no put-back still running. An empty list leaves at once.
    rimettiUnoAllaVolta(
        antivirus().quarantena().spostati(),
        [c](const ElementoQuarantena& e, const std::optional<std::string>& motivo) {
            c->annota("  rimesso a posto: " + (motivo ? *motivo : "sì, c'è di nuovo: " + testoSiNo(esiste(e.originale))));
        },
        [c] {
            antivirus().esciDallaQuarantena();
            pausa(1.5, [c] { ritorno(c); });
        });
}

void paginaFatta(const Contesto& c) {
    c->foto("10-pagina-fatta");
    // This also runs when no move started; the list is then opened and counted just the same.
    antivirus().apriQuarantenaDallaPagina();
    pausa(1.5, [c] { listaQuarantena(c); });
}

std::string rigaSecondoSi() {
    return "secondo sì: " + antivirus().frase() + " · spostati " + listaTesti(originaliSpostati(antivirus().quarantena().spostati()));
}

void paginaConferma(const Contesto& c) {
    c->foto("9-pagina-conferma");
    antivirus().confermaESposta();
    // One reading right after the confirmation decides: moving and already done both mean that a
    // move started, so the wait below has an end to look for.
    const auto fase = antivirus().fase();
    // Nothing chosen under the folder: the question was never asked and no move starts to wait for.
    if (fase != FaseAntivirus::sposto && fase != FaseAntivirus::fatta) {
        c->annota("secondo sì: lo spostamento non parte, antivirus in " + testoFaseAntivirus());
        return pausa(1, [c] { paginaFatta(c); });
    }
    aspettaFinche([] { return antivirus().fase() == FaseAntivirus::fatta; }, 0.1, [c](bool fatta) {
        c->annota(fatta ? rigaSecondoSi() : "secondo sì: spostamento non finito in 240 s, antivirus in " +
                                                testoFaseAntivirus());
        pausa(1, [c] { paginaFatta(c); });
    });
}

void paginaMinacce(const Contesto& c) {
    c->foto("8-pagina-minacce");
    // The phase and the sentence are logged straight after the question, before the pause gives
    // them time to change.
    antivirus().chiediConferma();
    c->annota("primo sì: " + testoFaseAntivirus() + " · " + antivirus().frase());
    pausa(1, [c] { paginaConferma(c); });
}

void fineSezione(const Contesto& c) {
    const auto& risultati = controlli().giro().risultati();
    // A section with no entry among the results logs no result lines.
    if (const auto it = risultati.find(Sezione::sicurezza); it != risultati.end())
        for (const auto& r : it->second) c->annota("  " + r.testo + " = " + r.valore);
    const auto proposta = antivirus().risultato().propostaResoconto();
    c->annota("suono di fine controllo: " + nomeSuono(antivirus().risultato().suonoFinale()) + " · riga del resoconto: " +
              (proposta ? proposta->numero + " " + proposta->unita + " " + proposta->testo : "nessuna"));
    // Tested ahead of the direct switch. The choice is set first, and a pause passes before the
    // page is photographed and asked to confirm.
    if (const auto indice = c->argomenti.posizione("--pagina-quarantena")) {
        scegliSotto(c, *indice);
        return pausa(1, [c] { paginaMinacce(c); });
    }
    dopoLaPagina(c);
}

// What one pass leaves for the next: the last step logged, which keeps repeats out of the log, and
// whether the scan's one picture has been taken.
struct GiroSicurezza {
    Contesto c;
    std::string ultimaChiave;
    bool fotoScansione = false;
};

// One pass every 0.2 s for as long as the security section is the one being checked.
void passaggio(std::shared_ptr<GiroSicurezza> g) {
    // Another active section ends the loop just as none at all does. This is its one way out,
    // tested before the state is read.
    if (controlli().giro().attiva() != Sezione::sicurezza) return fineSezione(g->c);
    const auto stato = controlli().giro().statoSezione(Sezione::sicurezza);
    if (stato.caso == StatoControllo::Caso::inCorso) {
        // Reaching the end of a step counts as a new step.
        const std::string chiave = chiavePasso(stato.passo) + (stato.avanzamento >= 1.0 ? " ·1" : "");
        if (chiave != g->ultimaChiave)
            g->c->annota("  passo: " + stato.passo + " · avanzamento " + testoFrazione(stato.avanzamento) +
                         " · frase: " + antivirus().passoNelControllo());
        g->ultimaChiave = chiave;
    }
    const auto& a = antivirus();
    // More than a fifth of the files done.
    if (!g->fotoScansione && a.fase() == FaseAntivirus::scansione && a.corsa().totale() > 0 && a.corsa().totale() < 5 * a.corsa().fatti()) {
        g->c->foto("6-solo-sicurezza");
        g->fotoScansione = true;
    }
    pausa(0.2, [g] { passaggio(g); });
}

}  // namespace

void soloSicurezza(Contesto c) {
    PaginaRichiesta::condivisa().impostaVoce(VoceIndice::sicurezza);
    pausa(1.5, [c] {
        c->foto("5-pagina-sicurezza");
        c->annota("premo «Controlla» della Sicurezza");
        // The clock restarts right before the press, so the times logged from here on count from
        // the check and not from the launch.
        c->inizio = std::chrono::steady_clock::now();
        controlli().giro().controllaSezione(Sezione::sicurezza);
        // The pause gives the check time to begin: the first pass would take a section that isn't
        // active yet for a finished one.
        pausa(0.3, [c] { passaggio(std::make_shared<GiroSicurezza>(GiroSicurezza{c, {}, false})); });
    });
}

}  // namespace velto::Prove

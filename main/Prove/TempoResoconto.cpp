/*
 * Takes the whole check from its report to the end of the process. It logs the results, waits
 * until the engines are quiet, then either closes the windows or first runs the quarantine trial:
 * choose, confirm twice, look for the files, put them back. Both ways meet at the closing,
 * followed by two notes at rest. The steps read the shared engines afresh, so order matters: the
 * choice must be set before the first confirmation.
 */
#include "Prove/TempoResoconto.h"

#include <QWidget>

#include <array>

#include "Prove/AiutiProve.h"
#include "Prove/TestiTempo.h"
#include "interfaccia/Antivirus/StatoAntivirusOsservato.h"
#include "interfaccia/Condivisi/Controlli.h"
#include "motore/Finestra/NomiStatoLavori.h"

namespace velto::Prove {
namespace {

// The app's footprint is noted this long after the windows closed, then this much later.
inline constexpr std::array<double, 2> pauseARiposoSecondi{10, 20};


// An active section, a whole check, a space recount or a scan is each enough to keep the wait
// going.
bool appFerma() {
    const auto& c = controlli();
    return !c.giro().attiva() && !c.giro().tutto() && !c.spazio().ricontrollo() && antivirus().fase() != FaseAntivirus::scansione;
}

void aRiposo(const Contesto& c, std::size_t i) {
    // Leaving doesn't return, so the pause below is reached only with a valid index. The notes
    // come after a pause of 10 and then a further one of 20.
    if (i >= pauseARiposoSecondi.size()) esciDalloScenario();
    pausa(pauseARiposoSecondi[i], [c, i] {
        c->annota("a riposo");
        aRiposo(c, i + 1);
    });
}

void chiudiFinestre(const Contesto& c) {
    // The list is a snapshot, so closing a window doesn't disturb the loop.
    for (QWidget* w : finestreConTitolo()) w->close();
    pausa(2, [c] {
        c->annota("finestra chiusa");
        aRiposo(c, 0);
    });
}

void rimettiAPosto(const Contesto& c) {
    // The helper owns its list, so the quarantine may change as items go back without upsetting
    // the walk.
    rimettiUnoAllaVolta(
        antivirus().quarantena().spostati(),
        [c](const ElementoQuarantena& e, const std::optional<std::string>& motivo) {
            c->annota("  rimesso a posto " + e.originale + ": " +
                      (motivo ? *motivo : "sì, c'è di nuovo: " + testoSiNo(esiste(e.originale))));
        },
        [c] {
            // The report is left once the last item has answered, and a pause passes before the
            // windows are closed.
            controlli().giro().tornaAlleSezioni();
            pausa(3, [c] { chiudiFinestre(c); });
        });
}

void controllaSpostati(const Contesto& c) {
    c->foto("5-fatto");
    for (const auto& e : antivirus().quarantena().spostati())
        c->annota("  " + e.originale + ": al suo posto " + (esiste(e.originale) ? "sì" : "no"));
    pausa(2, [c] { rimettiAPosto(c); });
}

std::string rigaFatto() {
    const auto& esiti = controlli().riordino().esitoFinale();
    const auto it = esiti.find(Sezione::sicurezza);
    std::vector<std::string> testi;
    if (it != esiti.end())
        for (const RigaFinale& r : it->second) testi.push_back(r.testo);
    return "Rendi velto fatto: " + unisciTesti(testi, " | ");
}

void secondaConferma(const Contesto& c) {
    c->foto("4-conferma");
    controlli().riordino().confermaScelte();
    // Read straight after the confirmation: work under way and work already finished both count as
    // a start.
    const Rifinitura dopo = controlli().riordino().rifinitura();
    // Nothing chosen, or the monitor busy: the work never starts, and waiting for its end would never end.
    if (dopo != Rifinitura::lavoro && dopo != Rifinitura::fatta) {
        c->annota("Rendi velto non parte: " + std::string(nomeRifinitura(dopo)));
        return pausa(1, [c] { controllaSpostati(c); });
    }
    // Work that is already finished passes at the first test, because the wait tests before it
    // pauses. Past the bound the state reached is logged, and the files are looked at all the
    // same.
    aspettaFinche([] { return controlli().riordino().rifinitura() == Rifinitura::fatta; }, 0.1, [c](bool fatta) {
        c->annota(fatta ? rigaFatto()
                        : "Rendi velto non finito in 240 s: " + std::string(nomeRifinitura(controlli().riordino().rifinitura())));
        pausa(1, [c] { controllaSpostati(c); });
    });
}

void primaConferma(const Contesto& c) {
    c->foto("3-scelte");
    controlli().riordino().chiediConferma();
    c->annota("primo sì → " + std::string(nomeRifinitura(controlli().riordino().rifinitura())));
    pausa(1.5, [c] { secondaConferma(c); });
}

// Only the findings under the folder are chosen; the tidy-up removes no space item and touches no app.
void scegliNellaCartella(const Contesto& c, std::size_t indice) {
    auto& k = controlli();
    // The choice is copied before it is cleared, and the loop over the apps walks a copy too,
    // because unticking can change the set being read.
    const auto spazio = k.spazio().scelteSpazio();
    k.spazio().scegliVoci(std::vector<std::string>(spazio.begin(), spazio.end()), false);
    for (const auto& id : std::set<std::string>(k.riordino().scelteApp())) k.riordino().sceltaApp(id, false);
    // The position of the switch is passed on with the arguments, because the folder is looked up
    // from there.
    const auto scelti = trovatiNellaCartella(percorsiTrovati(antivirus().risultato().trovati()), c->argomenti, indice);
    antivirus().risultato().impostaScelti(std::set<std::string>(scelti.begin(), scelti.end()));
    c->annota("minacce nel resoconto: " + std::to_string(antivirus().risultato().trovati().size()) +
              ", scelte per la prova: " + std::to_string(antivirus().risultato().scelti().size()) +
              " · niente da fare: " + testoSiNo(k.riordino().nienteScelto()));
    pausa(1, [c] { primaConferma(c); });
}

}  // namespace

void dopoIlResoconto(Contesto c) {
    c->foto("2-resoconto");
    for (const auto& riga : righeRisultati(controlli().giro().risultati())) c->annota(riga);
    if (const auto& esito = antivirus().risultato().esito()) c->annota(rigaAntivirus(*esito));
    // Past the bound the log says the app is still busy and the scenario goes on all the same, to
    // the trial or to the closing.
    aspettaFinche(appFerma, 0.1, [c](bool ferma) {
        c->annota(ferma ? "il marchio smette di girare" : "il marchio gira ancora dopo 240 s");
        if (const auto indice = c->argomenti.posizione("--quarantena")) return scegliNellaCartella(c, *indice);
        pausa(3, [c] { chiudiFinestre(c); });
    });
}

}  // namespace velto::Prove

/*
 * Shows the same made-up analysis on the Space page and in the disk map, once per appearance. Each
 * pass puts the analysis into the shared engine, asks for the page, then restarts the shared map
 * from that analysis and opens it. Before the window closes, the map is shut and the general page
 * asked for, so the dark pass starts from the same place as the light one.
 */
#include "Prove/FotoMappa.h"

#include <QPointer>
#include <QWidget>

#include <memory>

#include "Prove/AiutiProve.h"
#include "Prove/ArgomentiProve.h"
#include "Prove/FinestreProve.h"
#include "Prove/PassiGiro.h"
#include "interfaccia/Condivisi/Controlli.h"
#include "interfaccia/Condivisi/PaginaRichiesta.h"
#include "interfaccia/FinestraVetro/FinestraSagomata.h"
#include "motore/Analisi/StatoMappa.h"

namespace velto::Prove {
namespace {

// A 64-bit constant makes the products below 64-bit too: 460 * GiB is 493921239040, far beyond a
// 32-bit int.
constexpr std::int64_t GiB = 1073741824;

// The lambdas capture by value, so each holds a share of the one analysis: it lives as long as a
// step still needs it, and the dark pass uses it again without a copy.
void passataMappa(const std::string& cartella, std::shared_ptr<const AnalisiSpazio> analisi, bool scuro) {
    QPointer<QWidget> finestra = apriFinestraProve(scuro);
    rendiVisibile(finestra, [=] {
        quandoFerme(std::string("mappa-finestra-") + parolaAspetto(scuro), [=] {
            auto& controlli = Controlli::condiviso();
            controlli.motore().spazio().impostaAnalisi(*analisi);
            PaginaRichiesta::condivisa().impostaVoce(VoceIndice::spazio);
            controlli.tornaAllInizio(Sezione::spazio);
            quandoFerme("1-spazio-" + parolaAspetto(scuro), [=] {
                fotoDelGiro(finestra, cartella, "1-spazio", scuro);
                // The map keeps a state of its own, so it is given the analysis separately from
                // the engine, and before it is opened.
                StatoMappa::condiviso().ricominciaDa(*analisi);
                StatoMappa::condiviso().impostaAperta(true);
                quandoFerme("2-mappa-" + parolaAspetto(scuro), [=] {
                    fotoDelGiro(finestra, cartella, "2-mappa", scuro);
                    StatoMappa::condiviso().impostaAperta(false);
                    PaginaRichiesta::condivisa().impostaVoce(VoceIndice::generale);
                    quandoFerme("mappa-generale", [=] {
                        if (finestra) finestra->close();
                        quandoFerme("mappa-chiusa", [=] {
                            if (!scuro) return passataMappa(cartella, analisi, true);
                            fineGiro();
                        });
                    });
                });
            });
        });
    });
}

}  // namespace

// The figures must agree with each other: 208 free + 252 used = 460 in total. The six places add
// up to 247 GiB, which leaves 5 GiB of the used space outside them.
AnalisiSpazio analisiDellaMappa() {
    AnalisiSpazio a;
    a.data = Momento::adesso();
    a.durata = 30.0;
    a.totale = 460 * GiB;
    a.libero = 208 * GiB;
    a.usato = 252 * GiB;
    a.visto = a.usato;
    a.misure = {{"File personali", 96 * GiB}, {"File di sistema", 61 * GiB}, {"Cestino", 44 * GiB},
                {"Homebrew", 22 * GiB},       {"Applicazioni", 18 * GiB},    {"Library", 6 * GiB}};
    a.accessoCompleto = true;
    a.grado = "intermedio";
    a.misureDel = Momento::adesso();
    return a;
}

void fotografaMappa(const std::string& cartella) {
    passataMappa(cartella, std::make_shared<const AnalisiSpazio>(analisiDellaMappa()), false);
}

bool avviaFotoMappa(const ArgomentiProve& a) {
    return avviaGiroInCartella(a, "--foto-mappa", fotografaMappa);
}

}  // namespace velto::Prove

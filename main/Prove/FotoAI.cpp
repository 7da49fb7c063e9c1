/*
 * Brings real data in first, then walks one window through the pages by nested callbacks, each
 * step starting inside the callback of the one before. The space analysis comes first, then the AI
 * search, then the light pass, which starts the dark pass once its window is closed. The pages,
 * the requested entry and the AI state are shared objects that outlive the window, so a pass must
 * put them back before it ends.
 */
#include "Prove/FotoAI.h"

#include <QPointer>
#include <QWidget>

#include <string>

#include "Prove/AiutiProve.h"
#include "Prove/ArgomentiProve.h"
#include "Prove/FinestreProve.h"
#include "Prove/GiraFinche.h"
#include "Prove/Motore/EsempiControllo.h"
#include "Prove/PassiGiro.h"
#include "interfaccia/Condivisi/Controlli.h"
#include "interfaccia/Condivisi/PaginaRichiesta.h"
#include "interfaccia/DisinstallaVista/DisinstallaOsservato.h"
#include "interfaccia/FinestraVetro/FinestraSagomata.h"
#include "interfaccia/SpazzaturaAI/StatoAI.h"

namespace velto::Prove {
namespace {

MotoreControlli& controllore() { return Controlli::condiviso().motore(); }
MotoreStatoAI& statoAI() { return StatoAI::condiviso().motore(); }

// One appearance per call. The window is held through a QPointer, which turns null if the widget
// is destroyed while a callback is waiting, so the closing step tests it first.
void passataAI(const std::string& cartella, bool scuro) {
    QPointer<QWidget> finestra = apriFinestraProve(scuro);
    rendiVisibile(finestra, [cartella, scuro, finestra] {
        quandoFerme("ai-finestra-" + parolaAspetto(scuro), [cartella, scuro, finestra] {
            PaginaRichiesta::condivisa().impostaVoce(VoceIndice::disinstalla);
            quandoFerme("1-disinstalla-" + parolaAspetto(scuro), [cartella, scuro, finestra] {
                // The page shows the installed apps once its reading is back.
                aspettaOEsci("1-disinstalla-" + parolaAspetto(scuro), [] {
                    const bool legge = DisinstallaOsservato::condiviso().motore().leggendo();
                    return std::string(legge ? "the page's panel is reading" : "");
                });
                fotoDelGiro(finestra, cartella, "1-disinstalla", scuro);
                PaginaRichiesta::condivisa().impostaVoce(VoceIndice::ai);
                quandoFerme("2-ai-" + parolaAspetto(scuro), [cartella, scuro, finestra] {
                    fotoDelGiro(finestra, cartella, "2-ai", scuro);
                    // Only the confirmation is brought up here. The tour leaves it through
                    // tornaAllElenco and never confirms.
                    statoAI().preparaConferma();
                    quandoFerme("3-ai-conferma-" + parolaAspetto(scuro), [cartella, scuro, finestra] {
                        fotoDelGiro(finestra, cartella, "3-ai-conferma", scuro);
                        // The AI state is shared by both passes: left on the confirmation, it
                        // would still be there when the dark pass comes to photograph the list.
                        statoAI().tornaAllElenco();
                        PaginaRichiesta::condivisa().impostaVoce(VoceIndice::generale);
                        quandoFerme("ai-generale", [cartella, scuro, finestra] {
                            if (finestra) finestra->close();
                            quandoFerme("ai-chiusa", [cartella, scuro] {
                                if (!scuro) return passataAI(cartella, true);
                                fineGiro();
                            });
                        });
                    });
                });
            });
        });
    });
}

}  // namespace

void fotografaAI(const std::string& cartella) {
    rifaiAnalisiSpazio(controllore());
    // Taken before the one-second pause, so that pause counts towards the limit.
    const auto scadenza = fraSecondi(attesaMassimaAnalisiFotoAISecondi);
    // Both halves are needed: an analysis must be present and the run must no longer be active, so
    // a result that is there while the run goes on does not end the wait.
    auto analisiFatta = [] { return controllore().spazio().analisi() && !controllore().giro().attiva(); };
    pausa(1.0, [cartella, scadenza, analisiFatta] {
        aspettaFinche(analisiFatta, 0.3, scadenza, [cartella] {
            statoAI().avviaRicerca();
            // The search has no limit of its own: its pictures would show a half-done list.
            pausa(0.5, [cartella] {
                aspettaFinche([] { return !statoAI().cerca(); }, 0.2, std::nullopt,
                              [cartella] { passataAI(cartella, false); });
            });
        });
    });
}

bool avviaFotoAI(const ArgomentiProve& a) {
    return avviaGiroInCartella(a, "--foto-ai", fotografaAI);
}

}  // namespace velto::Prove

/*
 * Stages the two steps of the helper's card and saves a picture of them in two ways. The window
 * tour is a chain of callbacks: fotografaAspetto opens a window, fotografaFasi calls itself for
 * the next step, and the end of the light pass opens the dark one. The off-screen way is a plain
 * double loop that draws the card on a canvas of its own. Both walk the same table and share the
 * same file names, so they would overwrite each other in one folder.
 */
#include "Prove/FotoAiutante.h"

#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>

#include "Prove/AiutiProve.h"
#include "Prove/ArgomentiProve.h"
#include "Prove/CatturaFinestra.h"
#include "Prove/DisegniAllAvvio.h"
#include "Prove/FinestraSemplice.h"
#include "Prove/FinestreProve.h"
#include "Prove/GiraFinche.h"
#include "Prove/ImmagineFinestra.h"
#include "Prove/PassiGiro.h"
#include "Prove/ScenaAiutante.h"
#include "interfaccia/Condivisi/AiutanteOsservato.h"
#include "interfaccia/Puntini/Tinte.h"
#include "interfaccia/FinestraGrande/SchedaAiutante.h"
#include "interfaccia/FinestraVetro/FinestraSagomata.h"
#include "interfaccia/Puntini/PianificatoreQt.h"
#include "motore/AiutanteVelto/AiutanteDiSistema.h"

namespace velto::Prove {
namespace {

using Fase = AiutanteDiSistema::Fase;

// The order here is the order of the pictures in both ways, and the text becomes part of the file
// name.
constexpr std::pair<Fase, const char*> fasiScheda[] = {{Fase::spiega, "spiega"}, {Fase::aspetta, "aspetta"}};
// With the scale below, a canvas of 900 × 640 points is drawn at 1800 × 1280 pixels.
constexpr int larghezzaSchedaPunti = 900, altezzaSchedaPunti = 640;
constexpr double scalaDisegno = 2;

// For example "aspetta" with scuro false gives "aiutante-aspetta-chiaro.png". The window tour also
// uses this name for its waits.
std::string nomeFoto(const char* fase, bool scuro) {
    return std::string("aiutante-") + fase + "-" + (scuro ? "scuro" : "chiaro") + ".png";
}

void mostraFase(std::optional<Fase> fase) { mettiInScenaAiutante(fase); }

// The window tour: one appearance (light first), both steps, then the next appearance.
void fotografaFasi(std::string cartella, bool scuro, QWidget* finestra, std::size_t i);

void fotografaAspetto(std::string cartella, bool scuro) {
    QWidget* finestra = apriFinestraProve(scuro);
    rendiVisibile(finestra, [cartella = std::move(cartella), scuro, finestra]() mutable {
        quandoFerme("aiutante-finestra-" + parolaAspetto(scuro), [cartella = std::move(cartella), scuro, finestra]() mutable {
            fotografaFasi(std::move(cartella), scuro, finestra, 0);
        });
    });
}

// i is the position in fasiScheda: 0 and 1 take a picture and go on to i + 1, while 2 is past the
// end and closes the window. The lambdas are mutable because they move the folder out of their own
// capture.
void fotografaFasi(std::string cartella, bool scuro, QWidget* finestra, std::size_t i) {
    if (i < std::size(fasiScheda)) {
        mostraFase(fasiScheda[i].first);
        return quandoFerme(nomeFoto(fasiScheda[i].second, scuro), [cartella = std::move(cartella), scuro, finestra, i]() mutable {
            const std::string nome = nomeFoto(fasiScheda[i].second, scuro);
            aspettaFermaOEsci(*finestra, nome, [finestra] { return motivoFinestraNonFerma(*finestra, CambioDiPagina::ignorato); });
            // Without an image nothing is saved for this step, and the tour still goes on to the
            // next.
            if (const auto immagine = immagineFinestra(finestra, true)) salvaPNG(*immagine, cartella, nome);
            fotografaFasi(std::move(cartella), scuro, finestra, i + 1);
        });
    }
    mostraFase(std::nullopt);
    finestra->close();   // the probe window goes with its closing
    quandoFerme("aiutante-chiusa", [cartella = std::move(cartella), scuro]() mutable {
        if (scuro) {
            // _Exit runs no destructors or exit handlers and need not flush the streams, so the
            // output is flushed by hand first.
            std::fflush(nullptr);
            std::_Exit(0);
        }
        fotografaAspetto(std::move(cartella), true);
    });
}

// The card alone, centred on the palette's empty colour, at twice its size.
void disegnaScheda(const std::string& cartella) {
    for (const auto& [fase, nome] : fasiScheda) {
        mostraFase(fase);
        for (const bool scuro : {false, true}) {
            // The scheme is forced before the canvas and the card are made, so both are built
            // under it.
            forzaSchema(scuro);
            const Schema schema = scuro ? Schema::scuro : Schema::chiaro;
            // A new canvas for each picture: the card is its child and is deleted with it at the
            // end of the turn.
            QWidget tela;
            tela.setFixedSize(larghezzaSchedaPunti, altezzaSchedaPunti);
            radiceNelloSchema(&tela, schema, tintePer(schema).vuoto);
            auto* strato = new QVBoxLayout(&tela);
            strato->setContentsMargins(0, 0, 0, 0);
            strato->addWidget(new SchedaAiutante(AiutanteOsservato::condiviso(), false, &tela), 0, Qt::AlignCenter);
            renderizzaPNG(&tela, scalaDisegno, cartella + "/" + nomeFoto(nome, scuro));
        }
    }
}

}  // namespace

bool avviaFotoAiutanteScheda(const ArgomentiProve& argomenti) {
    const auto cartella = cartellaDopo(argomenti, "--foto-aiutante-scheda");
    if (!cartella) return false;
    std::error_code e;
    // With the error_code overload a failure does not throw out of the dispatcher.
    std::filesystem::create_directories(*cartella, e);
    fotografaAspetto(*cartella, false);
    return true;
}

void modoFotoAiutante(const ArgomentiProve& argomenti) {
    const auto cartella = cartellaDopo(argomenti, "--foto-aiutante");
    if (!cartella) return;
    disegnaEdEsci([&] {
        // The flow's looks wait on this loop, as in the app, never on threads of their own.
        installaPianificatoreQt();
        disegnaScheda(*cartella);
    });
}

}  // namespace velto::Prove

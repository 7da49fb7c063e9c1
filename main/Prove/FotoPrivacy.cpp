#include "Prove/FotoPrivacy.h"

#include <QVBoxLayout>
#include <QWidget>

#include <future>
#include <memory>
#include <numeric>
#include <utility>

#include "Prove/AiutiProve.h"
#include "Prove/ArgomentiProve.h"
#include "Prove/CatturaFinestra.h"
#include "Prove/DisegniAllAvvio.h"
#include "Prove/FinestraSemplice.h"
#include "Prove/FinestreProve.h"
#include "Prove/GiraFinche.h"
#include "interfaccia/Puntini/Tinte.h"
#include "interfaccia/PrivacyVista/ModalePrivacy.h"
#include "interfaccia/PrivacyVista/PannelloPrivacy.h"
#include "motore/Privacy/Privacy.h"

namespace velto::Prove {
namespace {

using Passo = PannelloPrivacy::Passo;

constexpr int larghezzaSchedaPunti = 760, altezzaSchedaPunti = 700, marginePunti = 36;

// The outcome the last step shows: every chosen trace as gone. Nothing is removed.
Privacy::Esito esitoDiEsempio(const std::vector<VocePrivacy>& voci) {
    Privacy::Esito e;
    for (const auto& v : voci) e.fatte.push_back(v.gruppo + " · " + v.titolo);
    e.byte = std::accumulate(voci.begin(), voci.end(), std::int64_t{0},
                             [](std::int64_t s, const VocePrivacy& v) { return s + v.byte; });
    return e;
}

void fotografaPasso(PannelloPrivacy& pannello, const std::string& cartella, const char* nome) {
    for (const bool scuro : {false, true}) {
        forzaSchema(scuro);
        const Schema schema = scuro ? Schema::scuro : Schema::chiaro;
        QWidget tela;
        tela.setFixedSize(larghezzaSchedaPunti + 2 * marginePunti, altezzaSchedaPunti + 2 * marginePunti);
        radiceNelloSchema(&tela, schema, tintePer(schema).fondo);
        auto* strato = new QVBoxLayout(&tela);
        strato->setContentsMargins(marginePunti, marginePunti, marginePunti, marginePunti);
        strato->addWidget(new ModalePrivacy(pannello, false, &tela));
        renderizzaPNG(&tela, 1, cartella + "/privacy-" + nome + "-" + (scuro ? "scuro" : "chiaro") + ".png");
    }
}

// The page walked as the user walks it: every trace chosen and every group
// open, then "Continua", then the removal, whose work holds until its
// pictures are taken.
void disegnaPrivacy(const std::string& cartella, const std::string& casa) {
    const auto voci = Privacy::leggi(casa);
    // A panel of its own that reads the fixture's traces, sees no browser
    // open and removes nothing: its removal answers every chosen trace as gone.
    auto via = std::make_shared<std::promise<void>>();
    std::shared_future<void> lasciata = via->get_future().share();
    PannelloPrivacy pannello({[voci] { return voci; }, [](const std::string&) { return false; },
                              [lasciata](const std::vector<VocePrivacy>& scelte) {
                                  lasciata.wait();
                                  return esitoDiEsempio(scelte);
                              },
                              0});
    const auto fermo = [&pannello](Passo passo) {
        return [&pannello, passo] { return pannello.passo() == passo && !pannello.leggendo(); };
    };
    pannello.apri();
    giraFinche([&pannello] { return pannello.letti() && !pannello.leggendo(); });
    for (const auto& [gruppo, tracce] : pannello.gruppi()) {
        pannello.invertiGruppo(gruppo);
        pannello.invertiTendina(gruppo);
    }
    fotografaPasso(pannello, cartella, "scelta");
    pannello.continua();
    giraFinche(fermo(Passo::conferma));
    fotografaPasso(pannello, cartella, "conferma");
    pannello.togli();
    fotografaPasso(pannello, cartella, "lavoro");
    via->set_value();
    giraFinche(fermo(Passo::fatta));
    fotografaPasso(pannello, cartella, "fatta");
}

}  // namespace

void modoFotoPrivacy(const ArgomentiProve& argomenti) {
    const auto pos = argomenti.posizione("--foto-privacy", 2);
    if (!pos) return;
    const std::string cartella = argomenti.tutti()[*pos + 1], casa = argomenti.tutti()[*pos + 2];
    disegnaEdEsci([&] { disegnaPrivacy(cartella, casa); });
}

}  // namespace velto::Prove

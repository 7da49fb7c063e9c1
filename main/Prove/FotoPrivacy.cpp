#include "Prove/FotoPrivacy.h"

#include <QVBoxLayout>
#include <QWidget>

#include <future>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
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
    // Each picture waits for its step reached and no reading under way; a
    // step not reached in time is no picture: the run ends (GiraFinche.h).
    const auto aspetta = [&pannello](const char* nome, std::optional<Passo> passo) {
        aspettaOEsci(std::string("privacy-") + nome, [&pannello, passo] {
            if (pannello.leggendo() || !pannello.letti()) return std::string("the panel is reading");
            return std::string(passo && pannello.passo() != *passo ? "the panel has not reached its step" : "");
        });
    };
    pannello.apri();
    aspetta("scelta", Passo::scelta);
    for (const auto& [gruppo, tracce] : pannello.gruppi()) {
        pannello.invertiGruppo(gruppo);
        pannello.invertiTendina(gruppo);
    }
    fotografaPasso(pannello, cartella, "scelta");
    pannello.continua();
    aspetta("conferma", Passo::conferma);
    fotografaPasso(pannello, cartella, "conferma");
    pannello.togli();
    // The removal's work holds until this picture is taken, so its step stands.
    aspetta("lavoro", Passo::lavoro);
    fotografaPasso(pannello, cartella, "lavoro");
    via->set_value();
    aspetta("fatta", Passo::fatta);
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

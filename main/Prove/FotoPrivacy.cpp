#include "Prove/FotoPrivacy.h"

#include <QVBoxLayout>
#include <QWidget>

#include <numeric>
#include <utility>

#include "Prove/AiutiProve.h"
#include "Prove/ArgomentiProve.h"
#include "Prove/CatturaFinestra.h"
#include "Prove/DisegniAllAvvio.h"
#include "Prove/FinestraSemplice.h"
#include "Prove/FinestreProve.h"
#include "interfaccia/App/Tinte.h"
#include "interfaccia/PrivacyVista/ModalePrivacy.h"
#include "interfaccia/PrivacyVista/PannelloPrivacy.h"
#include "motore/Privacy/Privacy.h"

namespace velto::Prove {
namespace {

using Passo = PannelloPrivacy::Passo;

constexpr std::pair<Passo, const char*> passiPrivacy[] = {
    {Passo::scelta, "scelta"}, {Passo::conferma, "conferma"}, {Passo::lavoro, "lavoro"}, {Passo::fatta, "fatta"}};
constexpr int larghezzaSchedaPunti = 760, altezzaSchedaPunti = 700, marginePunti = 36;

// The outcome the last step shows: every chosen trace as gone. Nothing is removed.
Privacy::Esito esitoDiEsempio(const std::vector<VocePrivacy>& voci) {
    Privacy::Esito e;
    for (const auto& v : voci) e.fatte.push_back(v.gruppo + " · " + v.titolo);
    e.byte = std::accumulate(voci.begin(), voci.end(), std::int64_t{0},
                             [](std::int64_t s, const VocePrivacy& v) { return s + v.byte; });
    return e;
}

void disegnaPrivacy(const std::string& cartella, const std::string& casa) {
    const auto voci = Privacy::leggi(casa);
    std::set<std::string> tutte;
    for (const auto& v : voci) tutte.insert(v.id());
    // A panel of its own that can neither read again nor remove anything.
    PannelloPrivacy pannello({[voci] { return voci; }, [](const std::string&) { return false; },
                              [](const std::vector<VocePrivacy>&) { return Privacy::Esito{}; }, 0});
    for (const auto& [passo, nome] : passiPrivacy)
        for (const bool scuro : {false, true}) {
            forzaSchema(scuro);
            pannello.mostra(voci, tutte, passo, {}, esitoDiEsempio(voci));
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

}  // namespace

void modoFotoPrivacy(const ArgomentiProve& argomenti) {
    const auto pos = argomenti.posizione("--foto-privacy", 2);
    if (!pos) return;
    const std::string cartella = argomenti.tutti()[*pos + 1], casa = argomenti.tutti()[*pos + 2];
    disegnaEdEsci([&] { disegnaPrivacy(cartella, casa); });
}

}  // namespace velto::Prove

#include "Prove/ScenaAiutante.h"

#include <QCoreApplication>
#include <QTimer>

#include <memory>
#include <string>

#include "Prove/GiraFinche.h"
#include "motore/AiutanteVelto/ServizioAiutante.h"

namespace velto::Prove {
namespace {

using Fase = AiutanteDiSistema::Fase;

// A look of the flow comes every second.
constexpr int attesaFineRichiestaMs = 30000;

class ServizioDaApprovare final : public ServizioAiutante {
public:
    bool inInstallazione() const override { return true; }
    StatoServizio stato() const override { return StatoServizio::daApprovare; }
    std::optional<std::string> registra() override { return std::nullopt; }
    void deregistra() override {}
    void apriImpostazioni() override {}
};

// The flow shows its card only while a window is open: without one, the
// staging counts one of its own until the request ends.
bool finestraInScena = false;
// From the staged request until the flow answers it.
bool richiestaInScena = false;

void chiediAiutante(AiutanteDiSistema& a) {
    impostaServizioAiutante(std::make_shared<ServizioDaApprovare>());
    if (a.finestre() <= 0) {
        a.finestraAperta();
        finestraInScena = true;
    }
    richiestaInScena = true;
    a.assicura([](bool) { richiestaInScena = false; });
}

// "Approva l'aiutante" once the card explains; the answer is given after the
// change is told, as a press would come.
void approvaQuandoSpiega(AiutanteDiSistema& a) {
    if (a.fase() == Fase::spiega) return a.scegli(true);
    auto gettone = std::make_shared<int>(0);
    *gettone = a.osserva([&a, gettone] {
        if (a.fase() != Fase::spiega) return;
        a.smettiDiOsservare(*gettone);
        QTimer::singleShot(0, QCoreApplication::instance(), [&a] { a.scegli(true); });
    });
}

// The request ends before the system's service is back, so that a next
// staging asks anew instead of joining a request that still waits.
void chiudiRichiesta(AiutanteDiSistema& a) {
    if (a.fase() == Fase::spiega) a.scegli(false);   // "Non ora"
    if (a.fase() == Fase::aspetta) a.annulla();      // "Annulla": the flow ends at its next look
    giraFinche([] { return !richiestaInScena; }, attesaFineRichiestaMs);
    impostaServizioAiutante(nullptr);
    if (finestraInScena) a.finestraChiusa();
    finestraInScena = false;
    a.aggiornaStato();
}

}  // namespace

void mettiInScenaAiutante(std::optional<Fase> fase) {
    AiutanteDiSistema& a = AiutanteDiSistema::condiviso();
    if (!fase) return chiudiRichiesta(a);
    if (a.fase() == fase) return;
    if (!a.fase()) chiediAiutante(a);
    if (*fase == Fase::aspetta) approvaQuandoSpiega(a);
}

}  // namespace velto::Prove

#include "AmbienteGuscio.h"

#include <memory>

#include "interfaccia/App/AiutanteOsservato.h"
#include "interfaccia/App/Aperti.h"
#include "interfaccia/App/AspettoApp.h"
#include "interfaccia/App/StatoCondiviso.h"
#include "interfaccia/AppDiProva.h"
#include "interfaccia/FinestraGrande/PaginaRichiesta.h"
#include "interfaccia/FinestraGrande/RicordiFinestra.h"
#include "piattaforma/Impostazioni.h"
#include "supporto/Fixture.h"

namespace velto::prova {
namespace {

class AmbienteGuscio : public ::testing::Environment {
public:
    void SetUp() override {
        luoghi_ = std::make_unique<LuoghiDiProva>();
        Impostazioni::condivise();   // made now, inside the fixture home
        appDiProva();
    }
    void TearDown() override { luoghi_.reset(); }

private:
    std::unique_ptr<LuoghiDiProva> luoghi_;
};

[[maybe_unused]] auto* const ambiente = ::testing::AddGlobalTestEnvironment(new AmbienteGuscio);

}  // namespace

void riposaStatoCondiviso() {
    StatoCondiviso::condiviso().impostaLavori({});
    StatoCondiviso::condiviso().azioni = {};
    AiutanteOsservato::condiviso().impostaFase(std::nullopt);
    AiutanteOsservato::condiviso().scelta = nullptr;
    PaginaRichiesta::condivisa().impostaVoce(std::nullopt);
    RicordiFinestra::condivisi().azzera();
    Aperti::condivisi().apertiOra.clear();
    Impostazioni::condivise().rimuovi("aspetto");
    AspettoApp::condiviso().applica();
}

void ProvaGuscio::SetUp() { riposaStatoCondiviso(); }
void ProvaGuscio::TearDown() { riposaStatoCondiviso(); }

}  // namespace velto::prova

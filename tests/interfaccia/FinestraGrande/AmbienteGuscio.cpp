#include "AmbienteGuscio.h"

#include <memory>

#include "interfaccia/AlleggerisciClaude/PaginaClaude.h"
#include "interfaccia/Condivisi/Aperti.h"
#include "interfaccia/DisinstallaVista/PaginaDisinstalla.h"
#include "interfaccia/ImpostazioniVista/PaginaImpostazioni.h"
#include "interfaccia/PrivacyVista/PaginePrivacy.h"
#include "interfaccia/ServiziVista/PagineServizi.h"
#include "interfaccia/SpazzaturaAI/VistaSpazzaturaAI.h"
#include "interfaccia/Puntini/AspettoApp.h"
#include "interfaccia/Condivisi/StatoCondiviso.h"
#include "interfaccia/Controlli/PagineSezioni.h"
#include "interfaccia/AppDiProva.h"
#include "interfaccia/Condivisi/PaginaRichiesta.h"
#include "interfaccia/FinestraGrande/RicordiFinestra.h"
#include "motore/AiutanteVelto/AiutanteDiSistema.h"
#include "piattaforma/Impostazioni.h"
#include "supporto/Fixture.h"

namespace velto::prova {
namespace {

std::shared_ptr<ServizioAiutanteDiProva> servizio = std::make_shared<ServizioAiutanteDiProva>();
std::shared_ptr<PianificatoreAMano> pianificatoreProva = std::make_shared<PianificatoreAMano>();

class AmbienteGuscio : public ::testing::Environment {
public:
    void SetUp() override {
        luoghi_ = std::make_unique<LuoghiDiProva>();
        Impostazioni::condivise();   // made now, inside the fixture home
        appDiProva();
        // No test may reach systemd or pkexec through the approval flow.
        impostaServizioAiutante(servizio);
        impostaPianificatore(pianificatoreProva);
    }
    void TearDown() override { luoghi_.reset(); }

private:
    std::unique_ptr<LuoghiDiProva> luoghi_;
};

[[maybe_unused]] auto* const ambiente = ::testing::AddGlobalTestEnvironment(new AmbienteGuscio);

// Ends a request a test left open: declined if it waits for the answer,
// cancelled if it waits for the approval.
void chiudiRichiestaAiutante() {
    auto& a = AiutanteDiSistema::condiviso();
    a.scegli(false);
    a.annulla();
    while (pianificatoreProva->inAttesa() > 0) pianificatoreProva->passa();
}

}  // namespace

ServizioAiutanteDiProva& servizioDiProva() { return *servizio; }
PianificatoreAMano& pianificatoreDiProva() { return *pianificatoreProva; }

void riposaStatoCondiviso() {
    StatoCondiviso::condiviso().impostaLavori({});
    StatoCondiviso::condiviso().impostaAzioni({});
    chiudiRichiestaAiutante();
    // A test of another fixture may have put a service of its own, or none, in its place.
    impostaServizioAiutante(servizio);
    servizio->riposa();
    // A reason a test left behind (nobody could ask for the password) goes, as
    // the settings' action makes it go; with no window open no card comes.
    AiutanteDiSistema::condiviso().alterna();
    chiudiRichiestaAiutante();
    PaginaRichiesta::condivisa().impostaVoce(std::nullopt);
    RicordiFinestra::condivisi().azzera();
    Aperti& aperti = Aperti::condivisi();
    aperti.impostaAnnullaRiavvio(nullptr);
    aperti.impostaDopoUltimaChiusura(nullptr);
    for (const std::string& nome : std::set<std::string>(aperti.apertiOra())) aperti.quandoSiChiude(nome);
    Impostazioni::condivise().rimuovi("aspetto");
    Impostazioni::condivise().rimuovi("suoni.spenti");   // the sidebar's sound switch, pressed by a test
    AspettoApp::condiviso().applica();
}

void ProvaGuscio::SetUp() { riposaStatoCondiviso(); }
void ProvaGuscio::TearDown() { riposaStatoCondiviso(); }

void registraOgniPagina() {
    registraPaginePrivacy();
    registraPagineServizi();
    registraPaginaDisinstalla();
    registraPaginaSpazzaturaAI();
    registraPaginaClaude();
    registraPaginaImpostazioni();
    registraPaginaAntivirus();
}

}  // namespace velto::prova

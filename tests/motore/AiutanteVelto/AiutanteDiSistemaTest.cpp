#include "motore/AiutanteVelto/AiutanteDiSistema.h"

#include <gtest/gtest.h>

#include <poll.h>

#include <map>

#include "AiutanteFinto.h"
#include "motore/AiutanteVelto/ChiamaAiutante.h"
#include "motore/AiutanteVelto/Pianificatore.h"
#include "motore/Formato/Lingua.h"
#include "motore/Pulizia/Registro.h"
#include "supporto/Fixture.h"
#include "supporto/PianificatoreFinto.h"
#include "supporto/ProcessiDiProva.h"

namespace velto {
namespace {

using namespace std::chrono_literals;
using Stato = AiutanteDiSistema::Stato;
using Fase = AiutanteDiSistema::Fase;

using prova::PianificatoreFinto;

class Approvazione : public ::testing::Test {
protected:
    void SetUp() override {
        impostaOrologio(orologio_);
        impostaPianificatore(pianificatore_);
        impostaServizioAiutante(servizio_);
        impostaLingua(Lingua{"it_IT", "Europe/Rome"});
        a_.impostaSuonoApprovato([this] { ++suoni_; });
        a_.impostaRegistro([](const std::string& riga) { scriviNelRegistroAntivirus(riga); });
        a_.osserva([this] { ++avvisi_; });
    }
    void TearDown() override {
        impostaServizioAiutante(nullptr);
        impostaPianificatore(nullptr);
        impostaOrologio(nullptr);
        impostaLingua(std::nullopt);
    }
    // A try that failed for `motivo`, which asking again cannot change.
    void rifiutoSenzaRimedio(const std::string& motivo);
    // The service's background work waits in `sfondo_` until `svuota` runs it, in order.
    void sfondoInCoda() {
        a_.impostaSfondo([this](std::function<void()> f) { sfondo_.push_back(std::move(f)); });
    }
    void svuota() {
        while (!sfondo_.empty()) {
            auto f = std::move(sfondo_.front());
            sfondo_.erase(sfondo_.begin());
            f();
        }
    }
    // Starts a request and returns where its answer lands.
    std::shared_ptr<std::optional<bool>> chiedi() {
        auto esito = std::make_shared<std::optional<bool>>();
        a_.assicura([esito](bool r) { *esito = r; });
        return esito;
    }

    prova::LuoghiDiProva luoghi_;
    std::vector<std::function<void()>> sfondo_;
    std::shared_ptr<OrologioFinto> orologio_ = std::make_shared<OrologioFinto>(istanteDaSecondi(1797391062));
    std::shared_ptr<PianificatoreFinto> pianificatore_ = std::make_shared<PianificatoreFinto>(orologio_);
    std::shared_ptr<prova::ServizioFinto> servizio_ = std::make_shared<prova::ServizioFinto>();
    AiutanteDiSistema a_;
    int suoni_ = 0;
    int avvisi_ = 0;
};

TEST_F(Approvazione, StatiDalServizio) {
    const std::vector<std::tuple<bool, StatoServizio, Stato, const char*>> casi{
        {true, StatoServizio::abilitato, Stato::approvato, "approvato"},
        {true, StatoServizio::daApprovare, Stato::daApprovare, "daApprovare"},
        {true, StatoServizio::assente, Stato::spento, "spento"},
        {false, StatoServizio::abilitato, Stato::soloInApplicazioni, "soloInApplicazioni"},
    };
    for (const auto& [installato, servizio, atteso, nome] : casi) {
        servizio_->installato = installato;
        servizio_->imposta(servizio);
        a_.aggiornaStato();
        EXPECT_EQ(a_.stato(), atteso);
        EXPECT_EQ(nomeStato(a_.stato()), nome);
        EXPECT_EQ(aiutanteDisponibile(), installato && servizio == StatoServizio::abilitato);
    }
    const int prima = avvisi_;
    a_.aggiornaStato();
    EXPECT_EQ(avvisi_, prima) << "an unchanged state notifies nobody";
}

TEST_F(Approvazione, RispostaSubitoSenzaScheda) {
    // Already approved; outside the installed place; no main window on screen.
    servizio_->imposta(StatoServizio::abilitato);
    a_.finestraAperta();
    EXPECT_EQ(*chiedi(), std::optional(true));
    servizio_->installato = false;
    EXPECT_EQ(*chiedi(), std::optional(false));
    servizio_->installato = true;
    servizio_->imposta(StatoServizio::assente);
    a_.finestraChiusa();
    EXPECT_EQ(*chiedi(), std::optional(false));
    EXPECT_EQ(a_.fase(), std::nullopt);
    EXPECT_EQ(servizio_->registrazioni.load(), 0);
}

TEST_F(Approvazione, NonOraChiudeLaSchedaSenzaRegistrare) {
    a_.finestraAperta();
    auto esito = chiedi();
    EXPECT_EQ(a_.fase(), Fase::spiega);
    EXPECT_FALSE(esito->has_value());
    a_.scegli(false);
    EXPECT_EQ(*esito, std::optional(false));
    EXPECT_EQ(a_.fase(), std::nullopt);
    EXPECT_EQ(servizio_->registrazioni.load(), 0);
}

TEST_F(Approvazione, AccesoDopoVentiSecondi) {
    a_.finestraAperta();
    auto esito = chiedi();
    auto secondo = chiedi();   // a second feature asks meanwhile: one card, one answer
    a_.scegli(true);
    EXPECT_EQ(a_.fase(), Fase::aspetta);
    EXPECT_EQ(servizio_->registrazioni.load(), 1);
    EXPECT_EQ(servizio_->aperture.load(), 1);
    pianificatore_->scorri(20s);
    EXPECT_FALSE(esito->has_value());
    servizio_->imposta(StatoServizio::abilitato);
    pianificatore_->scorri(1s);
    EXPECT_EQ(*esito, std::optional(true));
    EXPECT_EQ(*secondo, std::optional(true));
    EXPECT_EQ(a_.fase(), std::nullopt);
    EXPECT_EQ(suoni_, 1);
    EXPECT_EQ(pianificatore_->inAttesa(), 0u);
}

// With a background runner nothing of the service runs where the card's
// buttons are pressed; where registering is the approval, it is asked once.
TEST_F(Approvazione, IlServizioLavoraFuoriDalFiloPrincipaleEChiedeUnaVolta) {
    sfondoInCoda();
    servizio_->registrandoApprova = true;
    a_.finestraAperta();
    auto esito = chiedi();
    EXPECT_EQ(a_.fase(), std::nullopt);   // the state is still being read
    svuota();
    EXPECT_EQ(a_.fase(), Fase::spiega);
    a_.scegli(true);
    EXPECT_EQ(servizio_->registrazioni.load(), 0);
    EXPECT_EQ(a_.fase(), Fase::aspetta);
    svuota();
    EXPECT_EQ(servizio_->registrazioni.load(), 1);
    EXPECT_EQ(servizio_->aperture.load(), 0);
    servizio_->imposta(StatoServizio::abilitato);
    pianificatore_->scorri(1s);
    svuota();
    EXPECT_EQ(*esito, std::optional(true));
}

TEST_F(Approvazione, FinisceDopoCentottantaSecondi) {
    a_.finestraAperta();
    servizio_->erroreRegistra = "password non data";
    auto esito = chiedi();
    a_.scegli(true);
    EXPECT_EQ(servizio_->aperture.load(), 0) << "a refused password is not asked again at once";
    pianificatore_->scorri(179s);
    EXPECT_FALSE(esito->has_value());
    EXPECT_EQ(a_.fase(), Fase::aspetta);
    pianificatore_->scorri(1s);
    EXPECT_EQ(*esito, std::optional(false));
    EXPECT_EQ(a_.fase(), std::nullopt);
    EXPECT_EQ(suoni_, 0);
    // While a request waited with the window closed, a new one is refused at once.
    a_.finestraChiusa();
    EXPECT_EQ(*chiedi(), std::optional(false));
}

// When nobody could ask the password, the waiting card says so instead of
// asking to type it; asking again keeps the new outcome.
TEST_F(Approvazione, IlMotivoDiUnaAccensioneMancataResta) {
    a_.finestraAperta();
    const std::string nessuno = "nessun programma di questo desktop può chiedere la password di amministratore";
    servizio_->erroreRegistra = nessuno;
    servizio_->registrandoApprova = true;
    auto esito = chiedi();
    EXPECT_EQ(a_.motivoNonAcceso(), std::nullopt);
    a_.scegli(true);
    EXPECT_EQ(a_.fase(), Fase::aspetta);
    EXPECT_EQ(a_.motivoNonAcceso(), std::optional(nessuno));
    EXPECT_TRUE(a_.nessunoPuoChiedere()) << "the card offers no password button";
    servizio_->erroreRegistra = "password non data";
    a_.richiediDiNuovo();
    EXPECT_FALSE(a_.nessunoPuoChiedere()) << "a refused password can be asked for again";
    servizio_->erroreRegistra = std::nullopt;
    servizio_->abilitaARegistra = true;
    a_.richiediDiNuovo();
    EXPECT_EQ(servizio_->registrazioni.load(), 3);
    EXPECT_EQ(a_.motivoNonAcceso(), std::nullopt);
    EXPECT_FALSE(a_.nessunoPuoChiedere());
    pianificatore_->scorri(1s);
    EXPECT_EQ(*esito, std::optional(true));
}

// After the card said asking again would not help, the next feature that
// needs the helper gets its answer with no card; the settings' action asks again.
TEST_F(Approvazione, NessunoPuoChiedereNonRimostraLaScheda) {
    rifiutoSenzaRimedio(std::string(motivoNessunoChiedePassword));
}

// Where the helper cannot start on this computer the card says so before
// any approval, no password is asked for it, and nobody is told that no
// agent could ask (the password's way still asks through it); the next task
// is answered without the card, the settings show it again.
TEST_F(Approvazione, SenzaSystemdLaSchedaLoDicePrimaENonChiedeNiente) {
    a_.finestraAperta();
    servizio_->nonQui = std::string(motivoSenzaSystemd);
    auto primo = chiedi();
    EXPECT_EQ(a_.fase(), Fase::spiega);
    EXPECT_EQ(a_.nonSiAccendeQui(), std::optional(std::string(motivoSenzaSystemd)));
    a_.scegli(true);   // no button offers it; were it asked, still nothing is switched on
    EXPECT_EQ(*primo, std::optional(false));
    EXPECT_EQ(a_.fase(), std::nullopt);
    EXPECT_EQ(servizio_->registrazioni.load(), 0);
    EXPECT_FALSE(a_.nessunoPuoChiedere());
    auto secondo = chiedi();
    EXPECT_EQ(*secondo, std::optional(false)) << "answered at once";
    EXPECT_EQ(a_.fase(), std::nullopt) << "no card";
    a_.alterna();
    EXPECT_EQ(a_.fase(), Fase::spiega) << "shown again from the settings";
    a_.scegli(false);
    servizio_->nonQui.reset();
    a_.alterna();
    EXPECT_EQ(a_.nonSiAccendeQui(), std::nullopt);
}

void Approvazione::rifiutoSenzaRimedio(const std::string& motivo) {
    a_.finestraAperta();
    servizio_->erroreRegistra = motivo;
    servizio_->registrandoApprova = true;
    auto primo = chiedi();
    a_.scegli(true);
    ASSERT_TRUE(a_.nessunoPuoChiedere());
    a_.annulla();
    pianificatore_->scorri(1s);
    EXPECT_EQ(*primo, std::optional(false));
    EXPECT_EQ(a_.fase(), std::nullopt);

    auto secondo = chiedi();
    EXPECT_EQ(*secondo, std::optional(false)) << "answered at once";
    EXPECT_EQ(a_.fase(), std::nullopt) << "no card";
    EXPECT_TRUE(a_.nessunoPuoChiedere()) << "the callers still say why";
    EXPECT_EQ(servizio_->registrazioni.load(), 1);

    servizio_->erroreRegistra = std::nullopt;
    a_.alterna();
    EXPECT_EQ(a_.fase(), Fase::spiega) << "asked again from the settings";
    EXPECT_FALSE(a_.nessunoPuoChiedere());
}

TEST_F(Approvazione, AnnullaFinisceAlProssimoControllo) {
    a_.finestraAperta();
    auto esito = chiedi();
    a_.scegli(true);
    pianificatore_->scorri(3s);
    a_.annulla();
    EXPECT_FALSE(esito->has_value());
    pianificatore_->scorri(1s);
    EXPECT_EQ(*esito, std::optional(false));
}

// «Annulla» while the password dialog is up ends that request: the dialog's
// later yes switches nothing on, the flow ends with no at once, and the card
// does not come back.
TEST_F(Approvazione, AnnullaMentreSiChiedeLaPasswordFinisceLaRichiesta) {
    servizio_->registrandoApprova = true;
    servizio_->abilitaARegistra = true;   // the dialog would answer yes
    a_.finestraAperta();
    servizio_->mentreChiede = [this] { a_.annulla(); };
    auto esito = chiedi();
    a_.scegli(true);
    EXPECT_EQ(*esito, std::optional(false));
    EXPECT_EQ(a_.fase(), std::nullopt);
    pianificatore_->scorri(10s);
    a_.aggiornaStato();
    EXPECT_NE(a_.stato(), Stato::approvato);
    EXPECT_EQ(a_.fase(), std::nullopt);
    EXPECT_EQ(servizio_->registrazioni.load(), 1);
    EXPECT_EQ(servizio_->aperture.load(), 0);
}

// Enabled units whose helper does not answer on its socket (systemctl
// failed half-way, no /run/velto) are no approval: the flow keeps waiting and
// ends with no; once the helper answers, it is approved.
// polkit asking the password for a request brings the card's own step after a
// moment, with whether the yes will stay; «Annulla» there cancels the request.
// A question that ends at once (nobody to ask) brings no card.
TEST_F(Approvazione, LaPasswordDiUnaRichiestaHaLaSuaScheda) {
    prova::CartellaTemporanea t;
    const auto presa = t / "aiutante.sock";
    impostaConnessioneAiutante(ConnessioneAiutante{presa, ::getuid(), [] { return true; }});
    // `subito`: the helper answers at once; else «Annulla» while the card shows.
    EXPECT_EQ(a_.passwordResta(), std::nullopt);
    for (const bool subito : {true, false}) {
        std::atomic<bool> via{false};
        prova::AiutanteFinto aiutante(presa, [&](int fd, const nlohmann::json&, prova::AiutanteFinto& io) {
            scriviTrama(fd, attesaPasswordInJson({true}), 2s);
            for (int i = 0; i < 600 && !via; ++i) {
                pollfd p{fd, POLLIN, 0};
                char c;
                if (::poll(&p, 1, 50) > 0 && ::read(fd, &c, 1) == 0) break;
                io.dormi(0ms);
            }
            scriviTrama(fd, rifiutoInJson(RifiutoAiutante::annullata), 2s);
        });
        ByteEMessaggio r;
        std::thread chiamata([&] { r = ChiamaAiutante::svuotaCacheDiSistema(0, {}, 5); });
        ASSERT_TRUE(prova::aspettaChe([] { return ChiamaAiutante::attesePassword().quante == 1; }, 30s));
        a_.attesePasswordCambiate();
        EXPECT_EQ(a_.fase(), std::nullopt);
        if (subito) {
            via = true;
            chiamata.join();
            a_.attesePasswordCambiate();
            pianificatore_->scorri(AiutanteDiSistema::ritardoSchedaPassword);
            EXPECT_EQ(a_.fase(), std::nullopt);
        } else {
            pianificatore_->scorri(AiutanteDiSistema::ritardoSchedaPassword);
            EXPECT_EQ(a_.fase(), Fase::password);
            EXPECT_TRUE(a_.attesePassword().resta);
            EXPECT_EQ(a_.passwordResta(), std::optional(true)) << "the settings word what polkit said";
            a_.annulla();
            chiamata.join();
            EXPECT_EQ(r.errore, motivoDelRifiuto(RifiutoAiutante::annullata));
            a_.attesePasswordCambiate();
            EXPECT_EQ(a_.fase(), std::nullopt);
        }
        std::filesystem::remove(presa);
    }
    impostaConnessioneAiutante(std::nullopt);
}

// The helper serves administrators only: for anyone else, whatever the
// units, nothing offers to switch it on, no card asks, and the row does nothing.
TEST_F(Approvazione, PerUnUtenteCheNonEAmministratoreNienteDaApprovare) {
    servizio_->amministratore = false;
    a_.finestraAperta();
    for (const auto s : {StatoServizio::assente, StatoServizio::daApprovare, StatoServizio::abilitato}) {
        servizio_->imposta(s);
        a_.aggiornaStato();
        EXPECT_EQ(a_.stato(), Stato::soloAmministratori);
        EXPECT_EQ(nomeStato(a_.stato()), "soloAmministratori");
        EXPECT_EQ(*chiedi(), std::optional(false));
        EXPECT_EQ(a_.fase(), std::nullopt);
        a_.alterna();
    }
    EXPECT_EQ(servizio_->registrazioni.load(), 0);
    EXPECT_EQ(servizio_->aperture.load(), 0);
    EXPECT_EQ(servizio_->deregistrazioni.load(), 0);
}

// An enabled helper that answers with a refusal is on, and says why it does
// not serve this Velto, in Velto's words.
TEST_F(Approvazione, UnAiutanteCheRifiutaQuestaVeltoEAccesoEDiceIlPerche) {
    servizio_->imposta(StatoServizio::abilitato);
    servizio_->rifiuto = RifiutoAiutante::codiceAltrui;
    a_.aggiornaStato();
    EXPECT_EQ(a_.stato(), Stato::approvato);
    EXPECT_EQ(a_.rifiutoDellAiutante(), motivoDelRifiuto(RifiutoAiutante::codiceAltrui));
    servizio_->rifiuto.reset();
    a_.aggiornaStato();
    EXPECT_EQ(a_.rifiutoDellAiutante(), std::nullopt);
}

TEST_F(Approvazione, ApprovatoSoloQuandoLAiutanteRisponde) {
    servizio_->imposta(StatoServizio::abilitato);
    servizio_->rispondeSullaPresa = false;
    a_.aggiornaStato();
    EXPECT_EQ(a_.stato(), Stato::daApprovare);
    a_.finestraAperta();
    auto esito = chiedi();
    EXPECT_EQ(a_.fase(), Fase::spiega);
    servizio_->rispondeSullaPresa = true;
    a_.aggiornaStato();
    EXPECT_EQ(a_.stato(), Stato::approvato);
}

// «Annulla» after the password was typed: root went on, so the flow waits
// for its answer and tells what root did (the state, the reason, a line in
// the log); the card does not come back, and no "password non data" is said.
TEST_F(Approvazione, AnnullaDopoLaPasswordDiceCiòCheHaFattoRoot) {
    struct Caso {
        const char* nome;
        bool acceso;
        std::optional<std::string> errore;
        std::string riga;
    };
    const std::vector<Caso> casi{
        {"root switched it on", true, std::nullopt, "«Annulla» dopo la password: l'aiutante di sistema è andato avanti: acceso"},
        {"root failed", false, "/usr/bin/systemctl è uscito con 1",
         "«Annulla» dopo la password: l'aiutante di sistema è andato avanti: /usr/bin/systemctl è uscito con 1"},
    };
    for (const auto& c : casi) {
        servizio_ = std::make_shared<prova::ServizioFinto>();
        impostaServizioAiutante(servizio_);
        servizio_->registrandoApprova = true;
        servizio_->abilitaARegistra = c.acceso;
        servizio_->erroreRegistra = c.errore;
        servizio_->passwordGiaData = true;
        AiutanteDiSistema a;
        a.impostaRegistro([](const std::string& riga) { scriviNelRegistroAntivirus(riga); });
        a.finestraAperta();
        auto esito = std::make_shared<std::optional<bool>>();
        servizio_->mentreChiede = [&a] { a.annulla(); };
        a.assicura([esito](bool r) { *esito = r; });
        a.scegli(true);
        pianificatore_->scorri(2s);
        EXPECT_EQ(*esito, std::optional(c.acceso)) << c.nome;
        EXPECT_EQ(a.fase(), std::nullopt) << c.nome << ": the card does not come back";
        EXPECT_EQ(a.stato() == Stato::approvato, c.acceso) << c.nome;
        EXPECT_EQ(a.motivoNonAcceso(), c.errore) << c.nome;
        EXPECT_EQ(servizio_->registrazioni.load(), 1) << c.nome;
        const std::string registro = prova::leggiFile(luoghi_.luoghi().registroPulizie());
        EXPECT_NE(registro.find(c.riga), std::string::npos) << registro;
        EXPECT_EQ(registro.find("password non data"), std::string::npos) << registro;
    }
}

// «Richiedi la password» while the flow's request is still out (its dialog
// up) asks nothing more: one dialog, one request; once it ended, a new press asks again.
TEST_F(Approvazione, RichiediLaPasswordMentreUnaAspettaNonNeApreUnAltra) {
    sfondoInCoda();
    servizio_->registrandoApprova = true;
    servizio_->erroreRegistra = std::string("password non data");
    a_.finestraAperta();
    auto esito = chiedi();
    svuota();
    a_.scegli(true);
    EXPECT_TRUE(a_.richiestaInCorso());
    a_.richiediDiNuovo();
    a_.richiediDiNuovo();
    EXPECT_EQ(sfondo_.size(), 1u) << "no second dialog while one is up";
    svuota();
    EXPECT_EQ(servizio_->registrazioni.load(), 1);
    EXPECT_FALSE(a_.richiestaInCorso());
    a_.richiediDiNuovo();
    svuota();
    EXPECT_EQ(servizio_->registrazioni.load(), 2);
    EXPECT_FALSE(esito->has_value()) << "the flow still waits for the person";
}

TEST_F(Approvazione, SpegnereDaImpostazioniScriveNelRegistro) {
    servizio_->imposta(StatoServizio::abilitato);
    a_.alterna();
    EXPECT_EQ(servizio_->deregistrazioni.load(), 1);
    EXPECT_EQ(a_.stato(), Stato::spento);
    const std::string registro = prova::leggiFile(luoghi_.luoghi().registroPulizie());
    EXPECT_NE(registro.find(" · antivirus\n\n- aiutante di sistema tolto da Impostazioni\n"), std::string::npos) << registro;
    servizio_->installato = false;
    a_.alterna();
    EXPECT_EQ(servizio_->deregistrazioni.load(), 1);
}

}  // namespace
}  // namespace velto

// What Velto says of polkit's answers and of the password it asks: each way
// a request can end has words of its own, and the settings say what polkit
// said it will do with the password.
#include "motore/AiutanteVelto/TestiAiutante.h"

#include <gtest/gtest.h>

#include "motore/AiutanteVelto/AiutanteFinto.h"
#include "motore/Antivirus/TestiQuarantena.h"
#include "motore/Monitor/TestVelocita.h"
#include "motore/Rimedi/TestiRimedi.h"
#include "piattaforma/ListeAiutante.h"
#include "piattaforma/UnitaAiutante.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace velto {
namespace {

using R = RifiutoAiutante;

TEST(TestiAiutante, OgniFineDellaDomandaHaLeSueParole) {
    std::map<std::string, R> viste;
    for (const R r : {R::nonAutorizzata, R::respinta, R::passwordNonAccettata, R::senzaAgente, R::senzaPolkit,
                      R::senzaRisposta, R::polkitFermato, R::annullata, R::lasciata, R::nonAmministratore, R::tracciata}) {
        const std::string parole = motivoDelRifiuto(r);
        EXPECT_FALSE(parole.empty()) << nomeRifiuto(r);
        EXPECT_TRUE(viste.emplace(parole, r).second) << nomeRifiuto(r) << " says what " << nomeRifiuto(viste[parole])
                                                     << " says: " << parole;
    }
    // A dismissed dialog is a password not given, as every root path says it.
    EXPECT_TRUE(motivoDelRifiuto(R::respinta).starts_with(motivoPasswordNonData));
    EXPECT_NE(motivoDelRifiuto(R::polkitFermato).find("si è fermato"), std::string::npos);
    // A cancel says so, and a password polkit did not accept is told as such,
    // the same on the password's way; neither reads as the other.
    for (const std::string& annullata : {motivoDelRifiuto(R::respinta), motivoDelRifiuto(R::annullata),
                                         motivoSenzaPassword(EsitoAmministratore::passwordNonData)}) {
        EXPECT_NE(annullata.find("annullata"), std::string::npos) << annullata;
        EXPECT_EQ(annullata.find("sbagliata"), std::string::npos) << annullata;
    }
    for (const std::string& sbagliata :
         {motivoDelRifiuto(R::passwordNonAccettata), motivoSenzaPassword(EsitoAmministratore::passwordNonAccettata)}) {
        EXPECT_TRUE(sbagliata.starts_with("password sbagliata")) << sbagliata;
        EXPECT_EQ(sbagliata.find("annullata"), std::string::npos) << sbagliata;
    }
    EXPECT_EQ(motivoDelRifiuto(R::nonAutorizzata).find("password sbagliata"), std::string::npos);
    EXPECT_EQ(motivoDelRifiuto(R::lasciata).find("mentre si chiedeva la password"), std::string::npos);
}

TEST(TestiAiutante, LeImpostazioniDiconoCheCosaFaPolkitDellaPassword) {
    const std::string tenuta = notaImpostazioniAiutante(true), ogniVolta = notaImpostazioniAiutante(false),
                      nonDetto = notaImpostazioniAiutante(std::nullopt);
    EXPECT_NE(tenuta.find("per qualche minuto non la chiede di nuovo a questa Velto"), std::string::npos) << tenuta;
    EXPECT_NE(tenuta.find("poi la chiede ancora"), std::string::npos) << tenuta;
    EXPECT_NE(ogniVolta.find("a ogni richiesta"), std::string::npos) << ogniVolta;
    EXPECT_EQ(ogniVolta.find("qualche minuto"), std::string::npos) << ogniVolta;
    EXPECT_NE(nonDetto.find("in una sessione attiva"), std::string::npos) << nonDetto;
    // Root reads only the listening ports here, never the login items of every user.
    for (const std::string& t : {tenuta, ogniVolta, nonDetto, std::string(paragrafoSpiegaAiutante)}) {
        EXPECT_EQ(t.find("all'accesso"), std::string::npos) << t;
        EXPECT_NE(t.find("aspettano connessioni dalla rete"), std::string::npos) << t;
    }
    EXPECT_STRNE(notaPasswordResta, notaPasswordOgniVolta);
    EXPECT_NE(std::string(notaPasswordResta).find("questa Velto"), std::string::npos);
}

// The card and the settings say only what root does on this system, read
// from root's own lists, and which requests ask polkit.
TEST(TestiAiutante, LaSchedaDiceSoloCiòCheLaRadiceFaQui) {
    const std::vector<std::string> testi{paragrafoSpiegaAiutante, puntiAiutante[2], notaImpostazioniAiutante(true),
                                         notaImpostazioniAiutante(false), notaImpostazioniAiutante(std::nullopt)};
    // Where root takes its quarantine from: each place it admits is named, one it refuses is not.
    for (const auto radice : ListeAiutante::radiciQuarantena) {
        const std::string cartella(radice.substr(0, radice.size() - 1));
        const bool ammessa = quarantenaDellaRadiceAmmette(std::string(radice) + "minaccia");
        for (const std::string& t : {std::string(paragrafoSpiegaAiutante), notaImpostazioniAiutante(std::nullopt)})
            EXPECT_EQ(t.find(cartella + " ") != std::string::npos || t.find(cartella + ".") != std::string::npos, ammessa)
                << cartella << ": " << t;
    }
    for (const std::string& t : testi) {
        if (ListeAiutante::radiciResti.empty()) {
            EXPECT_EQ(t.find("resti delle app"), std::string::npos) << t;
        }
        EXPECT_EQ(t.find("file di sistema"), std::string::npos) << "no system tree goes to root's quarantine: " << t;
        EXPECT_EQ(t.find("Ogni richiesta passa da polkit"), std::string::npos) << t;
        EXPECT_EQ(t.find("su questa sessione"), std::string::npos) << t;
    }
    // The requests that ask polkit nothing are named.
    for (const std::string& t : {std::string(puntiAiutante[2]), notaImpostazioniAiutante(true)})
        for (const char* senza : {"versione", "peso delle cartelle di sistema", "fuori dalle sue liste"})
            EXPECT_NE(t.find(senza), std::string::npos) << senza << ": " << t;
    EXPECT_NE(notaImpostazioniAiutante(false).find("in questa sessione non la tiene"), std::string::npos);
    // Where the helper cannot start, the settings say so and what stands in for it, never that Velto skips all.
    const std::string nonQui = notaImpostazioniAiutanteNonQui(std::string(motivoSenzaSystemd));
    EXPECT_TRUE(nonQui.starts_with("Questo computer non avvia i servizi con systemd")) << nonQui;
    EXPECT_NE(nonQui.find("chiedono la password di amministratore ogni volta"), std::string::npos) << nonQui;
    EXPECT_EQ(nonQui.find("Senza, Velto salta queste parti"), std::string::npos) << nonQui;
}

// A command that goes through sudo is offered to the person only when they
// may use sudo; anyone else reads that an administrator of the computer can
// paste it, and is never told to do it themselves.
TEST(TestiAiutante, UnComandoConSudoSiOffreSoloAChiPuoUsarlo) {
    const std::vector<std::pair<const char*, std::function<std::string()>>> testi{
        {"own item root will not take", [] { return motivoFuoriDallaListaDellaRadice("/home/marta/x", std::nullopt); }},
        {"root's item root will not take", [] { return motivoFuoriDallaListaDellaRadice("/home/marta/x", 0u); }},
        {"another user's item", [] { return motivoDiUnAltroUtente("/home/marta/x", 1001, false); }},
        {"another user's item, nobody to ask", [] { return motivoDiUnAltroUtente("/home/marta/x", 0, true); }},
        {"a quarantined file still runnable", [] { return notaPuoAncoraPartire("/q/x"); }},
        {"a remedy with nobody to ask", [] { return motivoRimedioSenzaAiutante(true, comandoSvuotaDNS); }},
        {"the speed test's missing tool", [] { return testoErroreTest(ErroreTest::senzaStrumento); }},
    };
    for (const bool amministratore : {true, false}) {
        prova::ComeAmministratore come(amministratore);
        for (const auto& [nome, testo] : testi) {
            SCOPED_TRACE(std::string(nome) + (amministratore ? ", administrator" : ", not an administrator"));
            const std::string t = testo();
            EXPECT_NE(t.find("sudo "), std::string::npos) << t;
            const bool aTe = t.find(" tu, dal Terminale: ") != std::string::npos || t.find(" tu con «sudo") != std::string::npos;
            EXPECT_EQ(aTe, amministratore) << t;
            EXPECT_EQ(t.find("un amministratore del computer") != std::string::npos, !amministratore) << t;
        }
    }
}

}  // namespace
}  // namespace velto

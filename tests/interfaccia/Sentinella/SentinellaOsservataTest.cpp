// What the watchdog does in the app by itself: the threat cue when threat
// alerts are off, and the uninstall proposal of an app thrown into the Trash,
// kept once.
#include "interfaccia/Sentinella/SentinellaOsservata.h"

#include <gtest/gtest.h>

#include "interfaccia/AppDiProva.h"
#include "motore/Disinstalla/FixtureDisinstalla.h"
#include "piattaforma/Impostazioni.h"
#include "supporto/Fixture.h"
#include "supporto/SuoniRegistrati.h"

namespace velto::prova {
namespace {

namespace fs = std::filesystem;

class SentinellaNellApp : public ::testing::Test {
protected:
    void SetUp() override {
        appDiProva();
        Impostazioni::condivise().rimuovi("suoni.spenti");
        AmbienteSuoni a;
        a.spenti = [] { return false; };
        impostaLettoreSuoni(std::make_shared<LettoreSuoni>(uscita, a));
    }
    void TearDown() override {
        impostaLettoreSuoni(nullptr);
        Impostazioni::condivise().rimuovi("avviso.minaccia");
    }
    LuoghiDiProva luoghi_;
    std::shared_ptr<UscitaRegistrata> uscita = std::make_shared<UscitaRegistrata>();
};

TEST_F(SentinellaNellApp, IlSegnaleDiMinacciaSuonaSoloConGliAvvisiSpenti) {
    SentinellaOsservata& s = SentinellaOsservata::condivisa();
    EsitoArrivo e;
    e.percorso = (luoghi_.casa() / "Downloads/virus.sh").string();
    e.livello = EsitoArrivo::Livello::pericoloso;
    e.titolo = "Copione scaricato: virus.sh";
    s.motore().notificaArrivo(e);
    // The cue is decided as the arrival is told; what that posted is handled before counting.
    smaltisciEventi();
    EXPECT_EQ(uscita->quanti("minaccia"), 0u) << "with the alerts on, the alert speaks";
    Impostazioni::condivise().scrivi("avviso.minaccia", ValoreImpostazione{false});
    s.motore().notificaArrivo(e);
    ASSERT_TRUE(aspettaFinche([&] { return uscita->quanti("minaccia") == 1; }));
    e.livello = EsitoArrivo::Livello::sospetto;
    s.motore().notificaArrivo(e);
    smaltisciEventi();
    EXPECT_EQ(uscita->quanti("minaccia"), 1u) << "a suspicious arrival has no cue";
}

TEST_F(SentinellaNellApp, UnAppNelCestinoDiventaUnaPropostaUnaVolta) {
    SentinellaOsservata& s = SentinellaOsservata::condivisa();
    const std::size_t prima = s.dalCestino().size();
    const fs::path cestinata = luoghi_.casa() / ".local/share/Trash/files/Via.app";
    scriviBundle(cestinata, "org.via.sentinella");
    fileAllocato(luoghi_.casa() / "Library/Caches/org.via.sentinella/blob", 3 << 20);
    s.aggiungiDalCestino((luoghi_.casa() / "nessuna.app").string());   // nothing to read: no proposal
    s.aggiungiDalCestino(cestinata.string());
    ASSERT_TRUE(aspettaFinche([&] { return s.dalCestino().size() == prima + 1; }));
    EXPECT_EQ(s.dalCestino().back().app.nome, "Via");
    s.aggiungiDalCestino(cestinata.string());
    // A second proposal must not come, and its reading on another thread tells
    // nobody when it is done: only a window of time shows it. On a slow machine
    // the window may close first, and the test then passes without having looked.
    lasciaGirare(300);
    EXPECT_EQ(s.dalCestino().size(), prima + 1) << "the same app is proposed once";
}

}  // namespace
}  // namespace velto::prova

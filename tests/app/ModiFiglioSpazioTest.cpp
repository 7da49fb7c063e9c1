// The two space children run as processes of the product's entry.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>

#include "motore/Analisi/AnalisiSpazio.h"
#include "motore/Analisi/NodoMappa.h"
#include "piattaforma/Processo.h"
#include "supporto/Fixture.h"
#include "supporto/ProcessiDiProva.h"

namespace velto::prova {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> testiDelleRighe(const std::string& errore) {
    std::vector<std::string> righe;
    std::istringstream in(errore);
    for (std::string r; std::getline(in, r);) righe.push_back(r);
    return righe;
}

class ModiFiglioSpazio : public ::testing::Test {
protected:
    CartellaTemporanea cartella;
    fs::path casa = cartella / "casa";
    fs::path radice = cartella / "radice";
    void SetUp() override {
        fs::create_directories(casa / "Library/Caches");
        fs::create_directories(radice / "Applications");
        scriviFile(casa / "Library/Caches/app/x", std::string(5000, 'x'));
    }
    EsitoEseguibile esegui(const std::vector<std::string>& argomenti) {
        return eseguiVeltoDiProva(argomenti, casa, radice);
    }
};

TEST_F(ModiFiglioSpazio, analisiProfondaELeggera) {
    const auto profonda = esegui({"--analisi-figlio", "--grado", "profondo"});
    EXPECT_EQ(profonda.stato, 0);
    const auto a = decodificaAnalisi(profonda.uscita);
    ASSERT_TRUE(a) << profonda.uscita.substr(0, 200);
    EXPECT_EQ(a->grado, "profondo");
    EXPECT_FALSE(a->misure.empty());
    const std::vector<std::string> attese{
        "0.03\tGuardo le app installate", "0.08\tGuardo le cache delle app", "0.16\tGuardo i dati delle app",
        "0.19\tGuardo le cache di sistema", "0.22\tGuardo Claude", "0.25\tLeggo i log",
        "0.28\tCerco avanzi di installazioni", "0.31\tGuardo Xcode e i simulatori",
        "0.34\tGuardo Cestino, Mail e backup", "0.36\tGuardo foto e video delle chat", "0.37\tGuardo iCloud Drive",
        "0.38\tGuardo le cartelle nascoste", "0.74\tGuardo le compilazioni dei progetti",
        "0.77\tRaggruppo i DMG e gli installer", "0.79\tCerco le generazioni nelle prove", "0.81\tGuardo i Download",
        "0.83\tCerco i doppioni", "0.845\tCerco le foto simili", "0.86\tCerco le app poco usate", "0.9\tAspetto Homebrew",
        "0.93\tMisuro le grandi cartelle"};
    auto righe = testiDelleRighe(profonda.errore);
    ASSERT_GE(righe.size(), attese.size() + 3);
    EXPECT_EQ(std::vector<std::string>(righe.begin(), righe.begin() + static_cast<long>(attese.size())), attese);
    const std::vector<std::string> fine{"0.966\tGuardo dentro le app", "0.968\tCerco i file grandi che non apri da un anno",
                                        "0.97\tUltimi conti"};
    EXPECT_EQ(std::vector<std::string>(righe.end() - 3, righe.end()), fine);

    const auto leggera = esegui({"--analisi-figlio", "--grado", "leggero"});
    EXPECT_EQ(leggera.stato, 0);
    const auto l = decodificaAnalisi(leggera.uscita);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->grado, "leggero");
    EXPECT_TRUE(l->misure.empty());
    EXPECT_EQ(l->visto, 0);
    const std::vector<std::string> breve{"0.03", "0.08", "0.19", "0.22", "0.25", "0.28", "0.31",
                                         "0.34", "0.9",  "0.93", "0.97"};
    std::vector<std::string> frazioni;
    for (const auto& r : testiDelleRighe(leggera.errore)) frazioni.push_back(r.substr(0, r.find('\t')));
    EXPECT_EQ(frazioni, breve);
}

TEST_F(ModiFiglioSpazio, gradoMancanteOStranoEIntermedio) {
    for (const auto& argomenti : std::vector<std::vector<std::string>>{
             {"--analisi-figlio"}, {"--analisi-figlio", "--grado"}, {"--analisi-figlio", "--grado", "PROFONDO"},
             {"--analisi-figlio", "--grado", "intermedio"}}) {
        const auto e = esegui(argomenti);
        EXPECT_EQ(e.stato, 0);
        const auto a = decodificaAnalisi(e.uscita);
        ASSERT_TRUE(a) << argomenti.back();
        EXPECT_EQ(a->grado, "intermedio") << argomenti.back();
    }
}

TEST_F(ModiFiglioSpazio, mappaDiUnaCartella) {
    const fs::path c = casa / "Mappa";
    fileAllocato(c / "cinquanta", 50'000'000);
    fileAllocato(c / "duecento", 200'000'000);
    fs::create_directories(c / "sotto");
    scriviFile(c / "sotto/poco", "x");
    scriviFile(c / ".DS_Store", std::string(8192, 'd'));
    const auto e = esegui({"--mappa-figlio", c.string()});
    EXPECT_EQ(e.stato, 0);
    const auto nodi = decodificaNodiMappa(e.uscita);
    ASSERT_TRUE(nodi) << e.uscita;
    ASSERT_EQ(nodi->size(), 3u);
    EXPECT_EQ((*nodi)[0].nome, "duecento");
    EXPECT_FALSE((*nodi)[0].cartella);
    EXPECT_EQ((*nodi)[1].nome, "File sciolti");
    EXPECT_EQ((*nodi)[1].percorso, c.string() + "/");
    EXPECT_GE((*nodi)[1].byte, 50'000'000);
    EXPECT_LT((*nodi)[1].byte, 50'100'000);   // .DS_Store is not counted
    EXPECT_EQ((*nodi)[2].nome, "sotto");
    EXPECT_TRUE((*nodi)[2].cartella);
    EXPECT_EQ(e.uscita.substr(0, 9), "[{\"nome\":");
}

TEST_F(ModiFiglioSpazio, mappaSenzaCartellaLeggibile) {
    scriviFile(casa / "unfile", "x");
    for (const auto& p : {(casa / "non-c-e").string(), (casa / "unfile").string()}) {
        const auto e = esegui({"--mappa-figlio", p});
        EXPECT_EQ(e.stato, 0);
        EXPECT_EQ(e.uscita, "[]");
    }
    fs::create_directories(casa / "vuota");
    EXPECT_EQ(esegui({"--mappa-figlio", (casa / "vuota").string()}).uscita, "[]");
    // Without a path the switch is no mode: the process goes on to the interface (no display here).
    const auto senza = esegui({"--mappa-figlio"});
    EXPECT_NE(senza.stato, 0);
    EXPECT_EQ(senza.uscita, "");
}

// The product runs both children in a program of their own: the same entry for
// those two modes, and nothing else.
TEST_F(ModiFiglioSpazio, ilProgrammaDelleAnalisiDaLoStessoEsito) {
    const fs::path c = casa / "Mappa";
    fileAllocato(c / "grande", 20'000'000);
    scriviFile(c / "sotto/poco", "x");
    RichiestaProcesso r = richiestaVeltoDiProva({"--mappa-figlio", c.string()}, casa, radice);
    const EsitoProcesso entrata = eseguiProcesso(r);
    r.eseguibile = VELTO_PROGRAMMA_ANALISI;
    const EsitoProcesso proprio = eseguiProcesso(r);
    EXPECT_EQ(proprio.stato, 0);
    ASSERT_TRUE(decodificaNodiMappa(proprio.uscita)) << proprio.uscita;
    EXPECT_EQ(proprio.uscita, entrata.uscita);

    r.argomenti = {"--analisi-figlio", "--grado", "leggero"};
    const EsitoProcesso analisi = eseguiProcesso(r);
    EXPECT_EQ(analisi.stato, 0);
    const auto a = decodificaAnalisi(analisi.uscita);
    ASSERT_TRUE(a) << analisi.uscita.substr(0, 200);
    EXPECT_EQ(a->grado, "leggero");

    for (const auto& altri : std::vector<std::vector<std::string>>{{}, {"--scansione-antivirus", "veloce"}, {"--mappa-figlio"}}) {
        r.argomenti = altri;
        const EsitoProcesso e = eseguiProcesso(r);
        EXPECT_EQ(e.stato, 2) << (altri.empty() ? "" : altri[0]);
        EXPECT_EQ(e.uscita, "");
    }
}

TEST_F(ModiFiglioSpazio, mappaDiUnaCartellaIllegibile) {
    if (::geteuid() != 0) GTEST_SKIP() << "serve root per cambiare utente";
    const fs::path c = casa / "chiusa";
    fs::create_directories(c / "dentro");
    fs::permissions(c, fs::perms::owner_all);
    fs::permissions(cartella.percorso(), fs::perms::all);
    fs::permissions(casa, fs::perms::all);
    EXPECT_TRUE(comeNessuno([&] {
        const auto e = eseguiVeltoDiProva({"--mappa-figlio", c.string()}, casa, radice);
        return e.stato == 0 && e.uscita == "[]";
    }));
}

}  // namespace
}  // namespace velto::prova

#include "motore/Analisi/StatoMappa.h"

#include <gtest/gtest.h>

#include "supporto/Fixture.h"
#include "supporto/PianificatoreFinto.h"

namespace velto {
namespace {

using namespace std::chrono_literals;
using prova::PianificatoreFinto;

TEST(MappaDisco, PrimoLivelloDalleMisure) {
    prova::LuoghiDiProva luoghi;
    AnalisiSpazio a;
    a.misure = {{"Applicazioni", 104857599}, {"File personali", 104857600}, {"Sconosciuta", 300'000'000},
                {"Altra ignota", 300'000'000}, {"Library", 2'000'000'000}};
    const auto nodi = costruisciRadiceMappa(a);
    ASSERT_EQ(nodi.size(), 4u);
    EXPECT_EQ(nodi[0].nome, "Library");
    EXPECT_EQ(nodi[0].percorso, (luoghi.casa() / "Library").string());
    EXPECT_TRUE(nodi[0].cartella);
    EXPECT_EQ(nodi[1].nome, "Sconosciuta");   // equal sizes keep their order
    EXPECT_EQ(nodi[1].percorso, "");
    EXPECT_FALSE(nodi[1].cartella);
    EXPECT_EQ(nodi[2].nome, "Altra ignota");
    EXPECT_EQ(nodi[3].nome, "File personali");   // exactly 100 MiB is in, one byte less is out
}

// The system's row and the Trash's open the Linux folders they measured; the
// other homes have no one folder to open.
TEST(MappaDisco, LaRigaDiSistemaApreLaCartellaCheMisura) {
    prova::LuoghiDiProva luoghi;
    AnalisiSpazio a;
    a.misure = {{"File di sistema", 900'000'000}, {"Altri utenti", 800'000'000}, {"Cestino", 700'000'000}};
    const auto nodi = costruisciRadiceMappa(a);
    ASSERT_EQ(nodi.size(), 3u);
    EXPECT_EQ(nodi[0].percorso, (luoghi.radice() / "usr").string());
    EXPECT_TRUE(nodi[0].cartella);
    EXPECT_FALSE(nodi[1].cartella);
    EXPECT_EQ(nodi[2].percorso, (luoghi.casa() / ".local/share/Trash/files").string())
        << "the Trash opens on its items, not on «files» and «info»";
    EXPECT_TRUE(nodi[2].cartella);
}

// The rows add up to the used space as df counts it: what no named row
// holds, the rows too small to show included, is "Altro sul disco", which
// opens at the top of the disk.
TEST(MappaDisco, LeRigheSommanoLoSpazioUsato) {
    prova::LuoghiDiProva luoghi;
    AnalisiSpazio a;
    a.usato = 41'000'000'000;
    a.misure = {{"File personali", 1'650'000'000}, {"Cartelle nascoste nella home", 250'000'000},
                {"File di sistema", 10'500'000'000}, {"Applicazioni", 50'000'000}};
    const auto nodi = costruisciRadiceMappa(a);
    std::int64_t somma = 0;
    for (const auto& n : nodi) somma += n.byte;
    EXPECT_EQ(somma, a.usato);
    ASSERT_EQ(nodi.size(), 4u);
    EXPECT_EQ(nodi[0].nome, "Altro sul disco");
    EXPECT_EQ(nodi[0].byte, 41'000'000'000 - 1'650'000'000 - 250'000'000 - 10'500'000'000);
    EXPECT_EQ(nodi[0].percorso, luoghi.radice().string());
    EXPECT_TRUE(nodi[0].cartella);

    // Rows that already hold it all, or an analysis without rows, need no rest.
    a.usato = 12'000'000'000;
    EXPECT_EQ(costruisciRadiceMappa(a).size(), 3u);
    a.misure.clear();
    EXPECT_TRUE(costruisciRadiceMappa(a).empty());
}

// The top of the disk ends in a slash ("/"): its entries' paths get no second one.
TEST(MappaDisco, LaCimaDelDiscoSiApre) {
    prova::LuoghiDiProva luoghi;
    prova::scriviFile(luoghi.radice() / "var/log/syslog", "x");
    prova::scriviFile(luoghi.radice() / "sciolto", "x");
    const std::string cima = luoghi.radice().string() + "/";
    const auto nodi = misuraNodiMappa(cima);
    ASSERT_EQ(nodi.size(), 2u) << codificaNodiMappa(nodi);
    for (const auto& n : nodi) EXPECT_EQ(n.percorso.find("//"), std::string::npos) << n.percorso;
    const auto var = std::find_if(nodi.begin(), nodi.end(), [](const NodoMappa& n) { return n.nome == "var"; });
    ASSERT_NE(var, nodi.end());
    EXPECT_EQ(var->percorso, cima + "var");
}

// The child is a script: it answers what the case says, or crashes.
TEST(MappaDisco, IlFiglioRispondeOTaceSenzaDanni) {
    prova::CartellaTemporanea t;
    struct Caso {
        const char* corpo;
        std::size_t nodi;
    };
    const Caso casi[] = {
        {R"(printf '[{"nome":"a","percorso":"\/x\/a","byte":5,"cartella":true}]')", 1},
        {"printf '[{\"nome\":\"a\",\"perc'", 0},   // cut
        {"printf 'spazzatura'", 0},
        {"kill -SEGV $$", 0},
        {"true", 0},
    };
    int i = 0;
    for (const Caso& c : casi) {
        const auto script = t / ("figlio" + std::to_string(i++));
        prova::scriviStrumentoFinto(script, c.corpo);
        EXPECT_EQ(mappaInFiglio("/x", ComandoFiglio{script, std::nullopt}).size(), c.nodi) << c.corpo;
    }
    // No executable: the folder is measured here.
    prova::scriviFile(t / "cartella/piccolo", "abc");
    const auto qui = mappaInFiglio((t / "cartella").string(), ComandoFiglio{});
    ASSERT_EQ(qui.size(), 1u);
    EXPECT_EQ(qui[0].nome, nomeFileSciolti);
}

class Mappa : public ::testing::Test {
protected:
    void SetUp() override {
        impostaOrologio(orologio_);
        impostaPianificatore(pianificatore_);
        StatoMappa::Servizi s;
        s.misura = [this](std::string p, std::function<void(std::vector<NodoMappa>)> fine) {
            richieste.push_back(p);
            fini.push_back(std::move(fine));
        };
        s.suonaLavora = [this] { ++lavora; };
        s.suonaFatto = [this] { ++fatto; };
        st_.impostaServizi(std::move(s));
        AnalisiSpazio a;
        a.misure = {{"File personali", 500'000'000}};
        st_.ricominciaDa(a);
    }
    void TearDown() override {
        impostaPianificatore(nullptr);
        impostaOrologio(nullptr);
    }
    NodoMappa cartella(const std::string& nome) { return {nome, "/casa/" + nome, 200'000'000, true}; }

    std::shared_ptr<OrologioFinto> orologio_ = std::make_shared<OrologioFinto>(Orologio::Istante{} + 1000h);
    std::shared_ptr<PianificatoreFinto> pianificatore_ = std::make_shared<PianificatoreFinto>(orologio_);
    StatoMappa st_{StatoMappa::Servizi{}};
    std::vector<std::string> richieste;
    std::vector<std::function<void(std::vector<NodoMappa>)>> fini;
    int lavora = 0, fatto = 0;
};

TEST_F(Mappa, ApreMisuraRicordaETorna) {
    ASSERT_EQ(st_.livelli().size(), 1u);
    EXPECT_EQ(st_.livelli()[0].nome, "Disco");
    st_.apri({"File sciolti", "/casa/", 5, false});
    st_.apri({"Ignota", "", 5, true});
    EXPECT_TRUE(richieste.empty());   // neither can be opened

    st_.apri(cartella("Foto"));
    EXPECT_EQ(st_.misura(), "Foto");
    pianificatore_->scorri(600ms);   // a long measurement plays the working sound, then the finishing one
    fini.back()({{"x", "/casa/Foto/x", 9, false}});
    EXPECT_FALSE(st_.misura());
    ASSERT_EQ(st_.livelli().size(), 2u);
    EXPECT_EQ(st_.livelli()[1].nodi.size(), 1u);
    EXPECT_EQ(lavora, 1);
    EXPECT_EQ(fatto, 1);

    st_.torna(0);
    EXPECT_EQ(st_.livelli().size(), 1u);
    st_.apri(cartella("Foto"));   // from memory: no child
    EXPECT_EQ(richieste.size(), 1u);
    EXPECT_EQ(st_.livelli().size(), 2u);
    st_.torna(5);
    EXPECT_EQ(st_.livelli().size(), 2u);
}

TEST_F(Mappa, UnaMisuraVeloceNonSuonaEUnaBloccataNonFermaLaMappa) {
    st_.apri(cartella("Veloce"));
    pianificatore_->scorri(100ms);
    fini.back()({});
    pianificatore_->scorri(1s);
    EXPECT_EQ(lavora + fatto, 0);
    ASSERT_EQ(st_.livelli().size(), 2u);
    EXPECT_TRUE(st_.livelli()[1].nodi.empty());

    // A folder that never answers: going back leaves it, and its late answer lands only in memory.
    st_.apri(cartella("Bloccata"));
    ASSERT_EQ(st_.misura(), "Bloccata");
    st_.torna(0);
    EXPECT_FALSE(st_.misura());
    EXPECT_EQ(st_.livelli().size(), 1u);
    fini.back()({{"y", "/casa/Bloccata/y", 1, false}});
    EXPECT_EQ(st_.livelli().size(), 1u);
    st_.apri(cartella("Bloccata"));
    EXPECT_EQ(richieste.size(), 2u);
    EXPECT_EQ(st_.livelli().back().nodi.size(), 1u);
}

// Each change tells every observer once and moves on the version of the part
// it changed; the opening of the map is a part of its own.
TEST_F(Mappa, OgniCambioAvvisaEMuoveLaSuaVersione) {
    int avvisi = 0, tolti = 0;
    st_.osserva([&] { ++avvisi; });
    const int gettone = st_.osserva([&] { ++tolti; });
    const auto livelli = st_.versioneLivelli().attuale();
    const auto aperta = st_.versioneAperta().attuale();

    st_.impostaAperta(true);
    st_.impostaAperta(true);   // the same value tells nobody
    EXPECT_EQ(avvisi, 1);
    EXPECT_EQ(st_.versioneAperta().attuale(), aperta + 1);
    EXPECT_EQ(st_.versioneLivelli().attuale(), livelli);

    st_.smettiDiOsservare(gettone);
    st_.apri(cartella("Foto"));   // the measurement starts, then its answer lands
    fini.back()({});
    st_.torna(0);
    EXPECT_EQ(avvisi, 4);
    EXPECT_EQ(tolti, 1) << "an observer that stopped hears nothing more";
    EXPECT_EQ(st_.versioneLivelli().attuale(), livelli + 3);
    EXPECT_EQ(st_.versioneAperta().attuale(), aperta + 1);
}

}  // namespace
}  // namespace velto

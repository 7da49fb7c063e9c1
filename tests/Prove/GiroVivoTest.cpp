// The live check recorder: how it reads its arguments, names its frames and
// bounds their memory, and a whole recording in the harness executable,
// with the switch left out when its arguments are too few and the exit when
// the platform cannot picture a window.
#include "Prove/GiroVivo.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <thread>

#include "GiroProve.h"
#include "Prove/ArgomentiProve.h"
#include "interfaccia/Condivisi/Controlli.h"
#include "interfaccia/Puntini/EsecutoreQt.h"
#include "interfaccia/Puntini/PianificatoreQt.h"
#include "supporto/Fixture.h"
#include "supporto/InFiglio.h"

namespace velto::Prove {
namespace {
namespace fs = std::filesystem;

TEST(GiroVivo, ArgomentiELatiPredefiniti) {
    struct Caso {
        std::vector<std::string> dopo;
        std::string cartella;
        bool scuro;
        double larghezza, altezza;
    };
    const std::vector<Caso> casi = {
        {{"out", "800", "600", "scuro"}, "out", true, 800, 600},
        {{"out", "x", "y"}, "out", false, 1200, 820},
        {{"out", "scuro", "600"}, "out", true, 1200, 600},
        {{"scuro", "0", "-5"}, "scuro", true, 1200, 820},
        {{"out", "1e9", "700.5"}, "out", false, 1200, 700.5},
    };
    for (const auto& c : casi) {
        std::vector<std::string> a{"VeltoProve", "--giro-vivo"};
        a.insert(a.end(), c.dopo.begin(), c.dopo.end());
        const auto r = leggiGiroVivo(ArgomentiProve(a));
        ASSERT_TRUE(r) << c.dopo[1];
        EXPECT_EQ(r->cartella, c.cartella);
        EXPECT_EQ(r->scuro, c.scuro) << c.dopo[1];
        EXPECT_EQ(r->larghezza, c.larghezza) << c.dopo[1];
        EXPECT_EQ(r->altezza, c.altezza) << c.dopo[2];
    }
    EXPECT_FALSE(leggiGiroVivo(ArgomentiProve({"VeltoProve", "--giro-vivo", "out", "800"})));
}

TEST(GiroVivo, ParolaDellaFaseENomeDelFotogramma) {
    using C = StatoControllo;
    const Fase giro = Fase::giro(Sezione::prestazioni), resoconto = Fase::di(FaseControllo::resoconto);
    struct Caso {
        std::map<Sezione, StatoControllo> stati;
        Fase fase;
        std::string parola;
    };
    const std::vector<Caso> casi = {
        {{}, resoconto, "pronto"},
        {{{Sezione::spazio, C::fatto()}}, giro, "pronto"},
        {{{Sezione::prestazioni, C::pronto()}}, giro, "pronto"},
        {{{Sezione::prestazioni, C::inCorso("Memoria", 0.2)}}, giro, "corso-Memoria"},
        // Twelve characters, not bytes: "à" stays whole.
        {{{Sezione::prestazioni, C::inCorso("Velocità del disco", 0.5)}}, giro, "corso-Velocità_del"},
        {{{Sezione::prestazioni, C::fatto()}}, giro, "fatto"},
        {{{Sezione::prestazioni, C::fatto()}}, resoconto, "resoconto"},
    };
    for (const auto& c : casi) EXPECT_EQ(parolaFaseGiroVivo(c.stati, c.fase), c.parola);

    EXPECT_EQ(nomeFotogramma(7, 3.456, "resoconto"), "007-03.46-resoconto.png");
    EXPECT_EQ(nomeFotogramma(0, 0.2, "pronto"), "000-00.20-pronto.png");
    EXPECT_EQ(nomeFotogramma(12, 123.4, "fatto"), "012-123.40-fatto.png");
    EXPECT_EQ(nomeFotogramma(1234, 5, "fatto"), "1234-05.00-fatto.png");
}

TEST(GiroVivo, LaMemoriaDeiFotogrammiHaUnTetto) {
    QImage immagine(10, 10, QImage::Format_ARGB32);
    immagine.fill(Qt::red);
    const auto byte = static_cast<std::size_t>(immagine.sizeInBytes());
    FotogrammiInMemoria f(byte * 2 + byte / 2);
    EXPECT_TRUE(f.aggiungi({0.1, "pronto", immagine}));
    EXPECT_TRUE(f.aggiungi({0.2, "corso-x", immagine}));
    EXPECT_FALSE(f.aggiungi({0.3, "fatto", immagine}));
    ASSERT_EQ(f.tutti().size(), 2u);

    prova::CartellaTemporanea t;
    f.scrivi(t.percorso().string());
    EXPECT_EQ(QImage(QString::fromStdString((t / "000-00.10-pronto.png").string())).size(), QSize(10, 10));
    EXPECT_TRUE(fs::exists(t / "001-00.20-corso-x.png"));
    f.scrivi((t / "manca").string());   // a folder that is not there: nothing, silently
    EXPECT_FALSE(fs::exists(t / "manca"));
}

std::vector<std::string> nomiIn(const fs::path& cartella) {
    std::vector<std::string> nomi;
    for (const auto& e : fs::directory_iterator(cartella)) nomi.push_back(e.path().filename().string());
    std::sort(nomi.begin(), nomi.end());
    return nomi;
}

constexpr const char* cartellaDelGiro = "VELTO_PROVA_GIRO_VIVO";

// The recorder over a check with no engines behind it, which walks its
// sections with only its own pauses. It runs in a process of its own, which the
// recorder ends: a fork of this program would lack the painting threads an
// earlier test may have started.
TEST(GiroVivo, DISABLED_RegistraInUnProcessoNuovo) {
    const char* cartella = std::getenv(cartellaDelGiro);
    if (!cartella) GTEST_SKIP() << "run by RegistraIlControlloFinoAlResoconto";
    static int argc = 1;
    static char nome[] = "giro";
    static char* argv[] = {nome, nullptr};
    if (!qApp) new QApplication(argc, argv);
    installaEsecutoreQt();
    installaPianificatoreQt();
    ServiziControlli s;
    s.sfondo = [](std::function<void()> f) { std::thread(std::move(f)).detach(); };
    Controlli::condiviso().motore().impostaServizi(std::move(s));
    registraGiroVoto({cartella, true, 320, 240});
    QApplication::exec();
    ADD_FAILURE() << "the recorder ends the process itself";
}

int registraInProcessoNuovo(const fs::path& cartella) {
    return prova::inProcessoNuovo("GiroVivo.DISABLED_RegistraInUnProcessoNuovo", cartellaDelGiro, cartella.string());
}

TEST(GiroVivo, RegistraIlControlloFinoAlResoconto) {
    prova::CartellaTemporanea t;
    const auto cartella = t / "vivo/scuro";
    ASSERT_EQ(registraInProcessoNuovo(cartella), 0);
    const auto nomi = nomiIn(cartella);
    ASSERT_FALSE(nomi.empty());
    const std::regex forma("(\\d{3})-\\d{2,}\\.\\d\\d-(pronto|corso-[^ /]{1,12}|fatto|resoconto)\\.png");
    for (std::size_t i = 0; i < nomi.size(); ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(nomi[i], m, forma)) << nomi[i];
        EXPECT_EQ(std::stoul(m[1].str()), i) << "frames are numbered from 0 without gaps";
    }
    EXPECT_TRUE(nomi.front().starts_with("000-00.")) << nomi.front();
    // Without probes the performance section never shows as done, so every frame says "pronto";
    // the recording ends 2.5 s after the report, long before the 400-s deadline.
    EXPECT_LT(std::stod(nomi.back().substr(4, nomi.back().find('-', 4) - 4)), 60) << nomi.back();
    for (const auto* n : {&nomi.front(), &nomi.back()}) {
        const QImage foto(QString::fromStdString((cartella / *n).string()));
        EXPECT_EQ(foto.size(), QSize(320, 240)) << *n;
    }
}

TEST(GiroVivo, ConDueArgomentiLaCatenaVaAvanti) {
    prova::GiroProve g;
    // Two arguments after the switch: it is left out and the chain goes on to the tidy-up report.
    const auto rapporto = g.uscite / "proposte.txt";
    ASSERT_EQ(g.esegui({"--proposte-prova", rapporto.string(), "--giro-vivo", (g.uscite / "d").string(), "800"}).stato, 0);
    EXPECT_TRUE(fs::exists(rapporto));
    EXPECT_FALSE(fs::exists(g.uscite / "d"));
}

}  // namespace
}  // namespace velto::Prove

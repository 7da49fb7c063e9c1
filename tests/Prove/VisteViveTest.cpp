// The views tour: where its window stands at each size, its diary lines, and
// a security-only run end to end with its options anywhere on the command line.
#include "Prove/VisteVive.h"

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <regex>

#include "FotoProva.h"
#include "GiroProve.h"
#include "supporto/Fixture.h"

namespace velto::prova {
namespace {
namespace fs = std::filesystem;

TEST(VisteVive, PosizioneSulloSchermoOSenza) {
    const QRect senza = Prove::areaDelleViste(nullptr);
    EXPECT_EQ(senza, QRect(0, 0, 2560, 1410)) << "no screen: the fallback area";
    struct Caso {
        QRect area;
        QSize misura;
        QRect attesa;
    };
    const Caso casi[] = {
        {senza, {1080, 800}, {740, 0, 1080, 800}},
        {senza, {2560, 1410}, {0, 0, 2560, 1410}},
        {{100, 30, 1920, 1050}, {1366, 900}, {377, 30, 1366, 900}},   // a panel at the top: under it
        {{0, 0, 1280, 800}, {1700, 1150}, {-210, 0, 1700, 1150}},     // larger than the screen: centred all the same
    };
    for (const auto& c : casi) EXPECT_EQ(Prove::posizioneVista(c.area, c.misura), c.attesa) << c.misura.width();
}

TEST(VisteVive, RigaDelDiario) {
    EXPECT_EQ(Prove::rigaDiario(2.54, "1-base", "1-minima", {1080, 800}), "   2.5 s  1-base-1-minima  1080x800");
    EXPECT_EQ(Prove::rigaDiario(1234.56, "5b-giro-antivirus", "4-intera", {2560, 1410}),
              "1234.6 s  5b-giro-antivirus-4-intera  2560x1410");
}

TEST(VisteVive, SoloSicurezzaConLeParoleOvunque) {
    GiroProve g;
    const auto cartella = g.uscite / "viste";
    // "dietro" before the switch, "solo-sicurezza" after the folder; "Scuro" is not "scuro".
    const auto e = g.esegui({"dietro", "--viste-vive", cartella.string(), "solo-sicurezza", "Scuro"});
    ASSERT_EQ(e.stato, 0) << e.errore;
    std::vector<std::string> attese;
    for (const char* passo : {"1-base", "2-solo-sicurezza"})
        for (const auto& m : Prove::misureViste) {
            const std::string nome = std::string(passo) + "-" + m.etichetta;
            attese.push_back(nome);
            const QImage immagine = leggiFoto(cartella / (nome + ".png"));
            EXPECT_EQ(immagine.size(), QSize(m.larghezza, m.altezza)) << nome;
            EXPECT_FALSE(fotoVuota(immagine)) << nome;
            const QImage disegno = leggiFoto(cartella / ("2-solo-sicurezza-disegno-" + std::string(m.etichetta) + ".png"));
            EXPECT_EQ(disegno.size(), QSize(m.larghezza, m.altezza)) << m.etichetta;
        }
    const std::string diario = leggiFile(cartella / "diario.txt");
    std::vector<std::string> scritte;
    const std::regex riga(" *\\d+\\.\\d s  (\\S+)  (\\d+)x(\\d+)(\n|$)");
    for (auto it = std::sregex_iterator(diario.begin(), diario.end(), riga); it != std::sregex_iterator(); ++it)
        scritte.push_back((*it)[1]);
    EXPECT_EQ(scritte, attese) << diario;
    EXPECT_FALSE(diario.ends_with("\n"));
}

}  // namespace
}  // namespace velto::prova

// Similar photos: the look of real image files, and the step that gathers
// near photos of one folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

#include "ProvaGiro.h"
#include "motore/Analisi/Sorgenti/FotoSimili.h"
#include "motore/Analisi/Sorgenti/GiroFileUtente.h"
#include "motore/Analisi/Sorgenti/LimitiFileUtente.h"

namespace velto::prova {
namespace {

using FotoSimili = ProvaGiro;

std::string foto(const char* nome) { return (fs::path(VELTO_CARTELLA_DATI_PROVE) / "Foto" / nome).string(); }

TEST(ImprontaFoto, copieVicineFotoDiverseLontane) {
    const auto scatto = improntaFoto(foto("scatto.jpg"));
    ASSERT_TRUE(scatto);
    for (const char* copia : {"scatto-ricompresso.jpg", "scatto-ridotto.png", "scatto-ritagliato.webp", "scatto.heic"}) {
        const auto c = improntaFoto(foto(copia));
        ASSERT_TRUE(c) << copia;
        EXPECT_LT(distanzaImpronte(*scatto, *c), limiti::sogliaSomiglianza) << copia;
    }
    const auto altra = improntaFoto(foto("altra.jpg"));
    ASSERT_TRUE(altra);
    EXPECT_GT(distanzaImpronte(*scatto, *altra), limiti::sogliaSomiglianza);
}

// The image library's other plugins (PDF, ImageMagick, slides, JPEG XL) and
// the libraries they bring are never mapped: only photo loaders are admitted.
TEST(ImprontaFoto, DeiPluginDellaLibreriaSoloQuelloDelleFoto) {
    ASSERT_TRUE(improntaFoto(foto("scatto.heic")));
    std::ifstream mappe("/proc/self/maps");
    const std::string testo((std::istreambuf_iterator<char>(mappe)), std::istreambuf_iterator<char>());
    for (const char* estraneo : {"vips-magick", "vips-poppler", "vips-openslide", "vips-jxl"})
        EXPECT_EQ(testo.find(estraneo), std::string::npos) << estraneo;
}

TEST(ImprontaFoto, cioCheNonSiDecodificaNonHaImpronta) {
    // Text named .jpg, a PNG whose header claims 40000 × 40000 pixels, a missing file.
    for (const char* nome : {"finta.jpg", "enorme.png", "assente.jpg"}) EXPECT_FALSE(improntaFoto(foto(nome))) << nome;
    // A cut-off JPEG decodes as far as it goes and never looks like the whole photo.
    const auto troncata = improntaFoto(foto("troncata.jpg"));
    if (troncata) {
        EXPECT_GT(distanzaImpronte(*troncata, *improntaFoto(foto("scatto.jpg"))), limiti::sogliaSomiglianza);
    }
}

TEST(InsiemiSimili, catenaDiVicineEUnSoloGruppo) {
    InsiemiSimili s(5);
    s.unisci(0, 1);
    s.unisci(1, 2);
    s.unisci(3, 4);
    EXPECT_EQ(s.gruppi(), (std::vector<std::vector<std::size_t>>{{0, 1, 2}, {3, 4}}));
}

// Fingerprints by name: photos with the same first letter look alike.
ImprontaFoto aspetto(const std::string& percorso) {
    const char c = percorso[percorso.rfind('/') + 1];
    switch (c) {
    case 'a': return ImprontaFoto{{0ULL}};
    case 'b': return ImprontaFoto{{~0ULL}};
    case 'c': return ImprontaFoto{{0x00000000FFFFFFFFULL}};
    default: return ImprontaFoto{{0xFFFF0000FFFF0000ULL}};
    }
}

TEST_F(FotoSimili, gruppiNelleCartelleSoloTraVicini) {
    conGrado(GradoControllo::profondo);
    file("Immagini/gita/a1.jpg", 200 * 1024, giorni(1));
    file("Immagini/gita/a2.jpg", 900 * 1024, giorni(1));
    file("Immagini/gita/a10.jpg", 900 * 1024, giorni(1));   // after a2 in the file manager's order
    file("Immagini/gita/c1.jpg", 300 * 1024, giorni(1));
    // Positions 0 and 4 are never compared: b1 and b2 are four places apart.
    for (const char* n : {"b1.jpg", "c2.jpg", "c3.jpg", "c4.jpg", "b5.jpg", "d1.jpg"})
        file(std::string("Immagini/mare/") + n, (n[0] == 'c' ? 900 : 200) * 1024, giorni(1));
    file("Immagini/mare/e1.jpg", 200 * 1024, giorni(1));
    file("Immagini/mare/e2.jpg", 200 * 1024, giorni(1));
    file("Immagini/altrove/a3.jpg", 900 * 1024, giorni(1));   // alone in its folder
    std::mutex lucchetto;
    std::vector<std::string> guardate;
    auto c = corsa();
    c.improntaFoto = [&](const std::string& p) -> std::optional<ImprontaFoto> {
        std::lock_guard chiuso(lucchetto);
        guardate.push_back(p);
        if (p.ends_with("d1.jpg")) return std::nullopt;
        return aspetto(p);
    };
    giraFileUtente(c);

    const auto* gita = voce("3 foto quasi uguali in Immagini/gita");
    ASSERT_TRUE(gita) << titoli();
    // Equal sizes: the first in the file manager's order stays.
    EXPECT_EQ(gita->tengo, in("Immagini/gita/a2.jpg"));
    EXPECT_EQ(gita->percorsi, (std::vector<std::string>{in("Immagini/gita/a1.jpg"), in("Immagini/gita/a10.jpg")}));
    EXPECT_EQ(gita->byte, 1100 * 1024);
    EXPECT_EQ(gita->spiegazione,
              "Foto quasi identiche, come gli scatti in serie o le esportazioni doppie. Tengo la più grande: a2.jpg.");
    EXPECT_FALSE(gita->consigliato);
    EXPECT_TRUE(voce("3 foto quasi uguali in Immagini/mare")) << titoli();   // c2, c3, c4 (e1, e2 too small an item)
    EXPECT_FALSE(voce("2 foto quasi uguali in Immagini/mare")) << titoli();
    EXPECT_EQ(std::count(guardate.begin(), guardate.end(), in("Immagini/altrove/a3.jpg")), 0);
    EXPECT_EQ(std::set<std::string>(guardate.begin(), guardate.end()).size(), guardate.size());   // each once
    EXPECT_TRUE(a->voci.avvisi().empty());
}

TEST_F(FotoSimili, limitiDiNumeroEDiTempoConAvviso) {
    conGrado(GradoControllo::profondo);
    auto orologioFinto = std::make_shared<OrologioFinto>(orologio.adesso());
    impostaOrologio(orologioFinto);
    std::vector<FileTrovato> candidati;
    for (int i = 0; i < 2000; ++i)
        candidati.push_back({in("Foto/c" + std::to_string(i / 2) + "/f" + std::to_string(i) + ".jpg"), 200 * 1024,
                             static_cast<double>(i)});
    std::mutex lucchetto;
    std::vector<std::string> guardate;
    auto c = corsa();
    c.improntaFoto = [&](const std::string& p) -> std::optional<ImprontaFoto> {
        std::lock_guard chiuso(lucchetto);
        guardate.push_back(p);
        orologioFinto->avanza(std::chrono::milliseconds(100));
        return std::nullopt;
    };
    guardaFotoSimili(c, candidati);
    EXPECT_TRUE(candidati.empty());
    // The 1500 newest are f500 … f1999, two a folder; each folder costs 0.2 s: the minute is over after 301.
    EXPECT_EQ(guardate.size(), 602u);
    ASSERT_EQ(a->voci.avvisi().size(), 1u);
    EXPECT_EQ(a->voci.avvisi()[0], "Foto simili: ho guardato le 1500 foto più recenti, poi mi sono fermata dopo un minuto.");
    impostaOrologio(std::make_shared<OrologioDiSistema>());
}

// A second run decodes only the photos that changed; a remembered file that is
// cut short, foreign or a link is ignored whole, and the run is as if none existed.
TEST_F(FotoSimili, impronteRicordateTraUnaCorsaELAltra) {
    for (const char* n : {"a1.jpg", "a2.jpg", "a3.jpg", "b1.jpg"}) file(std::string("Immagini/gita/") + n, 900 * 1024, giorni(2));
    std::mutex lucchetto;
    std::map<std::string, int> decodifiche;
    const auto gira = [&] {
        decodifiche.clear();
        conGrado(GradoControllo::profondo);
        auto c = corsa();
        c.improntaFoto = [&](const std::string& p) -> std::optional<ImprontaFoto> {
            std::lock_guard chiuso(lucchetto);
            ++decodifiche[p.substr(p.rfind('/') + 1)];
            return p.ends_with("b1.jpg") ? std::nullopt : std::optional(aspetto(p));
        };
        giraFileUtente(c);
        EXPECT_TRUE(voce("3 foto quasi uguali in Immagini/gita")) << titoli();
        return decodifiche.size();
    };
    EXPECT_EQ(gira(), 4u);
    const fs::path ricordo = corsa().fileImpronteFoto;
    ASSERT_TRUE(fs::is_regular_file(ricordo));
    EXPECT_EQ(gira(), 0u);   // the one without a look is remembered as such

    impostaModifica(casa() / "Immagini/gita/a2.jpg", orologio.fa(giorni(1)));
    EXPECT_EQ(gira(), 1u);
    EXPECT_EQ(decodifiche.count("a2.jpg"), 1u);

    const std::string buono = leggiFile(ricordo);
    const auto guasto = [&](const std::string& come) {
        fs::remove(ricordo);
        if (come == "corto") scriviFile(ricordo, buono.substr(0, buono.size() - 1));
        if (come == "altrui") scriviFile(ricordo, "XXXXXXXX" + buono.substr(8));
        if (come == "di un altro") {
            scriviFile(ricordo, buono);
            ASSERT_EQ(::chown(ricordo.c_str(), 65534, 65534), 0);
        }
        if (come == "collegamento") {
            scriviFile(ricordo.string() + ".vero", buono);
            fs::create_symlink(ricordo.string() + ".vero", ricordo);
        }
    };
    for (const char* come : {"corto", "altrui", "di un altro", "collegamento"}) {
        if (std::string(come) == "di un altro" && ::geteuid() != 0) continue;
        guasto(come);
        EXPECT_EQ(gira(), 4u) << come;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(ricordo))) << come;   // written anew in its place
        EXPECT_EQ(gira(), 0u) << come;
    }
}

}  // namespace
}  // namespace velto::prova

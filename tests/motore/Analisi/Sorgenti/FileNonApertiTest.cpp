// Large files not opened for a year, from the tour's large files.
#include <gtest/gtest.h>

#include "ProvaGiro.h"
#include "motore/Analisi/Sorgenti/FileNonAperti.h"

namespace velto::prova {
namespace {

using FileNonAperti = ProvaGiro;

TEST_F(FileNonAperti, soloIFileDellUtenteFermiDaUnAnno) {
    const std::vector<std::string> nomi{"Movies/viaggio.mov", "vecchio.iso",       "Library/x.bin",
                                        "Documenti/.nascosta/y.bin", "Applicazioni/Tool.app/z.bin", "Musica/recente.flac",
                                        "Downloads/offerto.dmg",     "Foto/Vita.photoslibrary/w.bin"};
    std::vector<FileGrande> candidati;
    for (const auto& n : nomi) {
        file(n, 2 * MiB);
        const auto uso = n == "Musica/recente.flac" ? orologio.fa(giorni(200)) : orologio.fa(giorni(730));
        candidati.push_back({in(n), 2 * MiB, Momento::da(uso)});
    }
    candidati.push_back({"/altrove/fuori.bin", 2 * MiB, std::nullopt});
    std::vector<VoceSpazio> prima = {VoceSpazio{}};
    prima[0].percorsi = {in("Downloads")};
    std::vector<Ritrovamento> aggiunti;
    guardaFileNonAperti(casa().string(), candidati, prima, [&](Ritrovamento r) { aggiunti.push_back(std::move(r)); });
    ASSERT_EQ(aggiunti.size(), 2u);
    EXPECT_EQ(aggiunti[0].titolo, "viaggio.mov");
    EXPECT_EQ(aggiunti[0].gruppo, "Non aperti da un anno");
    EXPECT_EQ(aggiunti[0].spiegazione, "File grande che non apri" + testoDalGiorno(*candidati[0].ultimo) + ". Sta in Movies.");
    EXPECT_TRUE(aggiunti[0].spiegazione.starts_with("File grande che non apri dal ")) << aggiunti[0].spiegazione;
    EXPECT_EQ(aggiunti[0].cosaPerdi, "Va nel Cestino: lo recuperi finché non lo svuoti.");
    EXPECT_FALSE(aggiunti[0].consigliato);
    EXPECT_TRUE(aggiunti[1].spiegazione.ends_with(". Sta in Inizio.")) << aggiunti[1].spiegazione;
}

TEST_F(FileNonAperti, senzaDataDaPiuDiUnAnno) {
    file("Video/vecchio.mkv", 2 * MiB);
    std::vector<Ritrovamento> aggiunti;
    guardaFileNonAperti(casa().string(), {{in("Video/vecchio.mkv"), 2 * MiB, std::nullopt}}, {},
                        [&](Ritrovamento r) { aggiunti.push_back(std::move(r)); });
    ASSERT_EQ(aggiunti.size(), 1u);
    EXPECT_EQ(aggiunti[0].spiegazione, "File grande che non apri da più di un anno. Sta in Video.");
}

}  // namespace
}  // namespace velto::prova

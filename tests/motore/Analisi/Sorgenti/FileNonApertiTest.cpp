// Large files not opened for a year, from the tour's large files.
#include <gtest/gtest.h>

#include "ProvaGiro.h"
#include "motore/Analisi/Sorgenti/FileNonAperti.h"

namespace velto::prova {
namespace {

using FileNonAperti = ProvaGiro;

TEST_F(FileNonAperti, soloIFileDellUtenteFermiDaUnAnno) {
    // Only the first two may become items. The others are ruled out by their place (Library, a
    // hidden folder, an app bundle, a photo library), by recent use, or because their folder is
    // already offered.
    const std::vector<std::string> nomi{"Movies/viaggio.mov",          "vecchio.iso",
                                        "Library/x.bin",               "Documenti/.nascosta/y.bin",
                                        "Applicazioni/Tool.app/z.bin", "Musica/recente.flac",
                                        "Archivio/offerto.dmg",        "Foto/Vita.photoslibrary/w.bin"};
    std::vector<FileGrande> candidati;
    for (const auto& n : nomi) {
        file(n, 2 * MiB);
        // 730 days is well past the year and 200 well short of it.
        const auto uso = n == "Musica/recente.flac" ? orologio.fa(giorni(200)) : orologio.fa(giorni(730));
        candidati.push_back({in(n), 2 * MiB, Momento::da(uso)});
    }
    // Lies outside the home, so it is ignored whatever its date.
    candidati.push_back({"/altrove/fuori.bin", 2 * MiB, std::nullopt});
    offerto("Archivio", 2 * MiB);   // the whole folder

    guardaFileNonAperti(casa().string(), candidati, a->voci);
    const auto& voci = a->voci.elenco();
    // The Archivio item added beforehand comes first, followed by the two new ones in candidate
    // order.
    ASSERT_EQ(voci.size(), 3u) << titoli();
    const auto& viaggio = voci[1];
    EXPECT_EQ(viaggio.titolo, "viaggio.mov");
    EXPECT_EQ(viaggio.gruppo, "Non aperti da un anno");
    // The expected date is built from the candidate's own timestamp, so the text holds on whatever
    // day the test runs.
    EXPECT_EQ(viaggio.spiegazione, "File grande che non apri" + testoDalGiorno(*candidati[0].ultimo) + ". Sta in Movies.");
    EXPECT_TRUE(viaggio.spiegazione.starts_with("File grande che non apri dal ")) << viaggio.spiegazione;
    EXPECT_EQ(viaggio.cosaPerdi, "Va nel Cestino: lo recuperi finché non lo svuoti.");
    EXPECT_EQ(viaggio.azione, VoceSpazio::Azione::cestino());
    EXPECT_FALSE(viaggio.consigliato);
    // vecchio.iso lies directly in the home and has no folder to name, so the place reads Inizio.
    EXPECT_TRUE(voci[2].spiegazione.ends_with(". Sta in Inizio.")) << voci[2].spiegazione;
}

TEST_F(FileNonAperti, senzaDataDaPiuDiUnAnno) {
    file("Video/vecchio.mkv", 2 * MiB);
    // A missing last-use date does not discard the file; the text falls back to more than a year.
    guardaFileNonAperti(casa().string(), {{in("Video/vecchio.mkv"), 2 * MiB, std::nullopt}}, a->voci);
    ASSERT_EQ(a->voci.elenco().size(), 1u);
    EXPECT_EQ(a->voci.elenco()[0].spiegazione, "File grande che non apri da più di un anno. Sta in Video.");
}

}  // namespace
}  // namespace velto::prova

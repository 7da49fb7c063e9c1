// iCloud Drive copies and unused apps.
#include <gtest/gtest.h>

#include "AiutiSorgenti.h"
#include "motore/Analisi/SorgentiAnalisi.h"
#include "motore/Analisi/TabelleCorsa.h"
#include "motore/Analisi/Sorgenti/AppInutilizzate.h"
#include "motore/Analisi/Sorgenti/CopieICloud.h"
#include "motore/Analisi/PesoPercorso.h"
#include "motore/Analisi/ValoriAnalisi.h"
#include "motore/Formato/Lingua.h"
#include "piattaforma/Impostazioni.h"
#include "piattaforma/Minuscolo.h"
#include "supporto/Fixture.h"

namespace velto::prova {
namespace {

namespace fs = std::filesystem;
using std::chrono::hours;

// Builds a false home and system root with a stopped clock, so that ages are exact to the day.
// Language, first cleaning and reserved folders are set through free functions and outlive a test,
// so SetUp gives them a known value before each one.
class ICloudEApp : public ::testing::Test {
protected:
    LuoghiDiProva luoghi;
    OrologioFermo orologio;
    TabelleCorsa analisi = tabelleDellaCorsa(GradoControllo::intermedio);

    void SetUp() override {
        // The expected titles and the date in an explanation are Italian text, and the time zone
        // decides which day is written.
        impostaLingua(Lingua{"it_IT", "UTC"});
        impostaPrimaPuliziaProfonda(false);
        impostaCartelleRiservate({});
    }
    void TearDown() override {
        impostaPrimaPuliziaProfonda(std::nullopt);
        impostaLingua(std::nullopt);
    }
    fs::path icloud() const { return luoghi.casa() / "Library/Mobile Documents"; }
    void file(const fs::path& p, off_t byte, std::chrono::seconds eta) {
        fileAllocato(p, byte);
        // The time is set after the contents, since writing would move it to now.
        impostaModifica(p, orologio.fa(eta));
    }
    // Makes a bundle whose weight is one binary. Without an id no Info.plist is written, so the
    // app can be recognised by its name alone.
    fs::path app(const std::string& relativo, off_t byte, const std::string& id) {
        const fs::path a = luoghi.luoghi().diSistema("/Applications") / relativo;
        fileAllocato(a / "Contents/MacOS/binario", byte);
        if (!id.empty()) {
            EXPECT_TRUE(scriviPlistAtomico(a / "Contents/Info.plist",
                                           {MappaImpostazioni{{"CFBundleIdentifier", {std::string(id)}}}}));
        }
        return a;
    }
};

// Files are grouped by the folder they lie in at the top of the drive, loose ones under "iCloud
// Drive", and those of another container under the last part of its name, Note. In Documents the
// files of 3 and 14 days stay out and those of 15 and 20 enter, so a copy must be older than 14
// days.
TEST_F(ICloudEApp, copieDiICloudPerGruppo) {
    const fs::path drive = icloud() / "com~apple~CloudDocs";
    file(drive / "Documents/tesi.pdf", 3 * MiB, giorni(15));
    file(drive / "Documents/relazione.pdf", 3 * MiB, giorni(20));
    file(drive / "Documents/nuovo.pdf", 30 * MiB, giorni(3));
    file(drive / "Documents/limite.pdf", 30 * MiB, giorni(14));
    file(drive / "sciolto.zip", 6 * MiB, giorni(30));
    file(drive / "Foto/piccola.jpg", 4 * MiB, giorni(30));
    file(icloud() / "iCloud~com~esempio~Note/Documents/a.db", 6 * MiB, giorni(30));
    sorgentiAnalisi().guardaICloud(analisi);

    const auto* documenti = voceConTitolo(analisi.voci.elenco(), "Documents (2 elementi)");
    ASSERT_TRUE(documenti);
    EXPECT_EQ(documenti->grado, 4);
    EXPECT_EQ(documenti->gruppo, "iCloud Drive");
    EXPECT_EQ(documenti->azione, VoceSpazio::Azione::alleggerisci());
    EXPECT_FALSE(documenti->consigliato);
    ASSERT_TRUE(documenti->data);
    // The item's date is that of its newest file, 15 days and not 20.
    EXPECT_EQ(documenti->data->istante(), orologio.fa(giorni(15)));
    EXPECT_TRUE(voceConTitolo(analisi.voci.elenco(), "iCloud Drive (1 elemento)"));
    EXPECT_TRUE(voceConTitolo(analisi.voci.elenco(), "Note (1 elemento)"));
    EXPECT_EQ(analisi.voci.elenco().size(), 3u);   // 4 MiB of photos is below a group's minimum
}

// Other clouds give a notice, not an item, and need enough weight: 101 MiB is reported, 10 is not.
// The name is cut at the hyphen, so Dropbox-Personale reads Dropbox.
TEST_F(ICloudEApp, nuvoleDiAltriEICloudChiuso) {
    fileAllocato(luoghi.casa() / "Library/CloudStorage/Dropbox-Personale/a", 101 * MiB);
    fileAllocato(luoghi.casa() / "Library/CloudStorage/Box/a", 101 * MiB);
    fileAllocato(luoghi.casa() / "Library/CloudStorage/Piccola-x/a", 10 * MiB);
    fs::create_directories(icloud());
    sorgentiAnalisi().guardaICloud(analisi);
    auto avvisi = analisi.voci.avvisi();
    ASSERT_EQ(avvisi.size(), 2u);
    // Sorted here so that the checks do not depend on the order in which the folders are read.
    std::sort(avvisi.begin(), avvisi.end());
    // Matched up to the first digits, since 101 MiB is about 105.9 million bytes and what is
    // allocated on disk may shift the rest.
    EXPECT_TRUE(avvisi[0].starts_with("Box: 10")) << avvisi[0];
    EXPECT_TRUE(avvisi[1].starts_with("Dropbox: 10"));
    EXPECT_TRUE(avvisi[1].ends_with(" scaricati sul computer. Si alleggeriscono dalla sua app (tasto destro › Rimuovi download), restano nel cloud."));

    // Emptied first, or the notices of the run above would still be there. Reserving the iCloud
    // folder then silences the other clouds too, although theirs is a different folder.
    analisi.voci = {};
    impostaCartelleRiservate({icloud().string()});
    sorgentiAnalisi().guardaICloud(analisi);
    EXPECT_TRUE(analisi.voci.avvisi().empty());
}

// Three apps of the nine remain. Piccola is too light, Utility Apple has an Apple identifier,
// Nascosta lies two folders down where Grande lies one, Recente has a preference file of 179 days,
// Aperta is running and Lontana is reached through a link alone.
TEST_F(ICloudEApp, appMaiUsateEUsateDiRecente) {
    const fs::path foto = app("Editor Foto.app", 120 * MiB, "com.esempio.editor");
    app("Piccola.app", 50 * MiB, "");
    app("Utility Apple.app", 120 * MiB, "com.apple.utility");
    const fs::path dentro = app("Suite/Grande.app", 200 * MiB, "com.esempio.grande");
    app("Suite/Profonda/Nascosta.app", 200 * MiB, "");
    const fs::path recente = app("Recente.app", 150 * MiB, "org.recente");
    // Named after the bundle identifier, which ties the file to Recente.app. At 179 days it still
    // counts as use, while the 180 days of the next one do not.
    scriviFile(luoghi.casa() / "Library/Preferences/org.recente.plist", "x");
    impostaModifica(luoghi.casa() / "Library/Preferences/org.recente.plist", orologio.fa(giorni(179)));
    const fs::path vecchia = app("Vecchia Cara.app", 130 * MiB, "");
    // A preference file that writes the name's two words run together, in another case.
    scriviFile(luoghi.casa() / "Library/Preferences/VECCHIACARA-impostazioni.plist", "x");
    impostaModifica(luoghi.casa() / "Library/Preferences/VECCHIACARA-impostazioni.plist", orologio.fa(giorni(180)));
    const fs::path aperta = app("Aperta.app", 150 * MiB, "");
    analisi.app.processi = aperta.string() + "/contents/macos/aperta\n";
    // The whole text is lowered because the temporary path in front may contain capitals; the list
    // of processes is compared in lower case.
    analisi.app.processi = minuscolo(analisi.app.processi);
    app("../Fuori/Lontana.app", 150 * MiB, "");
    fs::create_directory_symlink(luoghi.radice() / "Fuori", luoghi.luoghi().diSistema("/Applications") / "Collegamento");

    sorgentiAnalisi().guardaAppInutilizzate(analisi);
    std::vector<std::string> titoli;
    for (const auto& v : analisi.voci.elenco()) titoli.push_back(v.titolo);
    // Heaviest first: 200, 130 and 120 MiB.
    EXPECT_EQ(titoli, (std::vector<std::string>{"Grande", "Vecchia Cara", "Editor Foto"}));
    EXPECT_EQ(analisi.voci.elenco()[0].spiegazione, "App nessuna traccia di uso.");
    EXPECT_EQ(analisi.voci.elenco()[0].percorsi, std::vector<std::string>{dentro.string()});
    // The date comes from the preference file, 180 days before the stopped clock; Grande has no
    // such file and so no trace of use.
    EXPECT_EQ(analisi.voci.elenco()[1].spiegazione, "App usata l'ultima volta intorno al 11 dicembre 2025.");
    EXPECT_EQ(analisi.voci.elenco()[1].grado, 3);
    EXPECT_EQ(analisi.voci.elenco()[1].gruppo, "App poco usate");
    EXPECT_EQ(analisi.voci.elenco()[1].azione, VoceSpazio::Azione::cestino());
    EXPECT_FALSE(analisi.voci.elenco()[1].consigliato);
    (void)foto;
    (void)recente;
    (void)vecchia;
}

}  // namespace
}  // namespace velto::prova

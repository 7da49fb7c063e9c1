// Unused apps.
#include <gtest/gtest.h>

#include "AiutiSorgenti.h"
#include "motore/Analisi/SorgentiAnalisi.h"
#include "motore/Analisi/TabelleCorsa.h"
#include "motore/Analisi/Sorgenti/AppInutilizzate.h"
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

// Builds application bundles under a temporary root and fixes the clock, language and time zone,
// so sizes, ages and the dates written in the explanations do not depend on the machine.
class AppInutilizzate : public ::testing::Test {
protected:
    LuoghiDiProva luoghi;
    OrologioFermo orologio;
    // Members are built in the order declared, so the test places and the held clock already exist
    // when the tables are made.
    TabelleCorsa analisi = tabelleDellaCorsa(GradoControllo::intermedio);

    void SetUp() override {
        impostaLingua(Lingua{"it_IT", "UTC"});
        impostaPrimaPuliziaProfonda(false);
        impostaCartelleRiservate({});
    }
    void TearDown() override {
        // Clears the overrides put in by SetUp, which are global and would otherwise reach later
        // tests.
        impostaPrimaPuliziaProfonda(std::nullopt);
        impostaLingua(std::nullopt);
    }
    void file(const fs::path& p, off_t byte, std::chrono::seconds eta) {
        fileAllocato(p, byte);
        impostaModifica(p, orologio.fa(eta));
    }
    fs::path app(const std::string& relativo, off_t byte, const std::string& id) {
        const fs::path a = luoghi.luoghi().diSistema("/Applications") / relativo;
        fileAllocato(a / "Contents/MacOS/binario", byte);
        // An empty id leaves the bundle without an Info.plist, so it can be recognised only by its
        // file name.
        if (!id.empty()) {
            EXPECT_TRUE(scriviPlistAtomico(a / "Contents/Info.plist",
                                           {MappaImpostazioni{{"CFBundleIdentifier", {std::string(id)}}}}));
        }
        return a;
    }
};

TEST_F(AppInutilizzate, appMaiUsateEUsateDiRecente) {
    const fs::path foto = app("Editor Foto.app", 120 * MiB, "com.esempio.editor");
    // Too small to be listed at 50 MiB, while the 120 MiB app above is. The next one is large
    // enough but has an Apple identifier, which excludes it.
    app("Piccola.app", 50 * MiB, "");
    app("Utility Apple.app", 120 * MiB, "com.apple.utility");
    // One folder below Applications is searched, so Grande is found; Nascosta, two folders down,
    // is not.
    const fs::path dentro = app("Suite/Grande.app", 200 * MiB, "com.esempio.grande");
    app("Suite/Profonda/Nascosta.app", 200 * MiB, "");
    const fs::path recente = app("Recente.app", 150 * MiB, "org.recente");
    scriviFile(luoghi.casa() / "Library/Preferences/org.recente.plist", "x");
    // At 179 days the preference file still counts as recent use; the one for Vecchia Cara, at
    // 180, no longer does. The file is tied to its app by the bundle identifier here, and by the
    // app's name there.
    impostaModifica(luoghi.casa() / "Library/Preferences/org.recente.plist", orologio.fa(giorni(179)));
    const fs::path vecchia = app("Vecchia Cara.app", 130 * MiB, "");
    // A preference file that writes the name's two words run together, in another case.
    scriviFile(luoghi.casa() / "Library/Preferences/VECCHIACARA-impostazioni.plist", "x");
    impostaModifica(luoghi.casa() / "Library/Preferences/VECCHIACARA-impostazioni.plist", orologio.fa(giorni(180)));
    const fs::path aperta = app("Aperta.app", 150 * MiB, "");
    analisi.app.processi = aperta.string() + "/contents/macos/aperta\n";
    // The process list is lower-case text, so the temporary root's own capitals must be lowered
    // too, or the open app would not be matched.
    analisi.app.processi = minuscolo(analisi.app.processi);
    app("../Fuori/Lontana.app", 150 * MiB, "");
    // Lontana is large and unused but reachable only through this link, so a search that followed
    // links would list it.
    fs::create_directory_symlink(luoghi.radice() / "Fuori", luoghi.luoghi().diSistema("/Applications") / "Collegamento");

    sorgentiAnalisi().guardaAppInutilizzate(analisi);
    std::vector<std::string> titoli;
    for (const auto& v : analisi.voci.elenco()) titoli.push_back(v.titolo);
    // Largest first: 200, 130 and 120 MiB, not the order in which the apps were made.
    EXPECT_EQ(titoli, (std::vector<std::string>{"Grande", "Vecchia Cara", "Editor Foto"}));
    EXPECT_EQ(analisi.voci.elenco()[0].spiegazione, "App nessuna traccia di uso.");
    EXPECT_EQ(analisi.voci.elenco()[0].percorsi, std::vector<std::string>{dentro.string()});
    // The held clock stands at 9 June 2026 UTC, and 180 days earlier is 11 December 2025, the date
    // of the preference file.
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

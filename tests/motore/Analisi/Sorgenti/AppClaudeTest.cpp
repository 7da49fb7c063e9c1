/*
 * Checks which entries guardaAppClaude adds for the Claude app's folder under a temporary home.
 * Each test lays out folders with set ages, runs the source and looks entries up by title in the
 * run's list. The clock is held still, so ages close to a limit give the same result on every run.
 */
#include "motore/Analisi/Sorgenti/AppClaude.h"

#include "motore/Analisi/Sorgenti/AiutiSorgenti.h"
#include "motore/Analisi/Sorgenti/ProvaSorgenti.h"

namespace velto::prova {
namespace {

class AppClaude : public ProvaSorgenti {
protected:
    OrologioFermo fermo;
    fs::path app() const { return casa() / "Library/Application Support/Claude"; }
    void guarda() { sorgentiAnalisi().guardaAppClaude(*a); }
    // A folder holding one file, the folder and the file last changed `g` days ago.
    fs::path ferma(const fs::path& cartella, double g, long long byte = 2 * MiB, const std::string& file = "dati") {
        // The order matters: writing the file renews the folder's modification time, so the folder
        // is dated last. Dating the file does not touch the folder.
        fileAllocato(cartella / file, byte);
        impostaModifica(cartella / file, fermo.fa(giorni(g)));
        impostaModifica(cartella, fermo.fa(giorni(g)));
        return cartella;
    }
};

TEST_F(AppClaude, SenzaCartellaVeraNessunaVoce) {
    ferma(casa() / "altrove/Cache", 100);
    guarda();
    EXPECT_TRUE(a->voci.elenco().empty());
    fs::create_directories(app().parent_path());
    // The app folder is now a link to a folder with an old Cache inside. It must not be followed,
    // or files outside the app's place would be offered.
    fs::create_directory_symlink(casa() / "altrove", app());
    guarda();
    EXPECT_TRUE(a->voci.elenco().empty()) << titoli();
}

TEST_F(AppClaude, MacchinaVirtualeDopoTrentaGiorni) {
    ferma(app() / "vm_bundles", 29.5);
    guarda();
    EXPECT_TRUE(a->voci.elenco().empty()) << titoli();
    // The same folder is dated again, from 29.5 to 30.2 days, so that only its age changes across
    // the 30-day limit.
    ferma(app() / "vm_bundles", 30.2);
    guarda();
    const auto* v = voce("Macchina virtuale di Claude, non usata da 30 giorni");
    ASSERT_NE(v, nullptr) << titoli();
    EXPECT_EQ(v->gruppo, "Claude");
    EXPECT_EQ(v->app, "Claude");
    EXPECT_TRUE(v->appChiusa);
    EXPECT_FALSE(v->consigliato);
}

TEST_F(AppClaude, VecchieChatSecondoLEta) {
    const fs::path scratch = app() / "scratch-workspaces";
    // Found inside a folder of another name; the folder of a chat is not entered.
    ferma(scratch / "gruppo/scratch-annidata", 20);
    // Made before scratch-dieci gets its own date, since adding an entry to a folder renews its
    // time. At 20 days it is old enough to be listed, so its absence shows that the search stops
    // at the chat folder around it.
    ferma(scratch / "scratch-dieci/scratch-dentro", 20);
    // Six days is too recent and ten is enough, so these two folders enclose the age limit.
    ferma(scratch / "scratch-recente", 6);
    ferma(scratch / "scratch-dieci", 10);
    ferma(scratch / "scratch-ventigiorniefuori", 20);
    const fs::path elenco = ferma(scratch / "scratch-elenco", 20, 2 * MiB, "b");
    for (const std::string n : {"a", ".nascosto", "d", "c", "e"}) scriviFile(elenco / n, "x");
    // The new files have just renewed the folder's time, so its 20 days are set again; dating the
    // files afterwards leaves it unchanged.
    impostaModifica(elenco, fermo.fa(giorni(20)));
    for (const std::string n : {"a", ".nascosto", "d", "c", "e"}) impostaModifica(elenco / n, fermo.fa(giorni(20)));
    guarda();

    EXPECT_EQ(voce("Cartella di una vecchia chat di Claude (recente)"), nullptr) << titoli();
    EXPECT_EQ(voce("Cartella di una vecchia chat di Claude (dentro)"), nullptr) << titoli();
    const auto* dieci = voce("Cartella di una vecchia chat di Claude (dieci)");
    ASSERT_NE(dieci, nullptr) << titoli();
    EXPECT_FALSE(dieci->consigliato);
    EXPECT_EQ(dieci->grado, 3);
    EXPECT_EQ(dieci->azione, VoceSpazio::Azione::cestino());
    // The title drops "scratch-" and keeps ten characters of the rest: "ventigiorniefuori" becomes
    // "ventigiorn".
    ASSERT_NE(voce("Cartella di una vecchia chat di Claude (ventigiorn)"), nullptr) << titoli();
    ASSERT_NE(voce("Cartella di una vecchia chat di Claude (annidata)"), nullptr) << titoli();
    const auto* conElenco = voce("Cartella di una vecchia chat di Claude (elenco)");
    ASSERT_NE(conElenco, nullptr) << titoli();
    // Of the six names inside, the hidden one is skipped and the others are sorted and cut to
    // four, so e is missing.
    EXPECT_EQ(conElenco->spiegazione,
              "Cartella temporanea di una chat senza progetto, ferma da 20 giorni. Dentro: a, b, c, d.");
}

TEST_F(AppClaude, SoloLeCacheCheCiSono) {
    ferma(app() / "GPUCache", 1, MiB);
    ferma(app() / "Code Cache", 1, MiB);
    scriviFile(app() / "Cache", "un file, non una cartella");
    guarda();
    const auto* v = voce("Cache dell'app Claude");
    ASSERT_NE(v, nullptr) << titoli();
    // The plain file named Cache is left out, and the paths come in an order different from the
    // one in which the folders were made. One day of age is enough here.
    EXPECT_EQ(v->percorsi, (std::vector<std::string>{(app() / "Code Cache").string(), (app() / "GPUCache").string()}));
    // A lower bound, as the folders themselves may add to the two files of 1 MiB.
    EXPECT_GE(v->byte, 2 * MiB);
    EXPECT_FALSE(v->data.has_value());
}

}  // namespace
}  // namespace velto::prova

// Build outputs of projects, old installers and the Downloads folder.
#include <gtest/gtest.h>

#include "ProvaGiro.h"
#include "motore/Analisi/Sorgenti/GiroFileUtente.h"

namespace velto::prova {
namespace {

using Compilazioni = ProvaGiro;
using Installer = ProvaGiro;

// Shared by the two project tests. Items are looked up by their full title, so a change in the
// wording makes the lookup return nothing rather than a near match.
const char* const titoloSito = "librerie JavaScript scaricate di Progetti/sito";

// ~/Progetti/sito with a 30 MiB node_modules; the project's newest file changed `eta` ago.
void progetto(ProvaGiro& p, std::chrono::seconds eta, bool blocco) {
    // The manifest, and the lock file when asked for, carry `eta`, while everything under
    // node_modules is dated 400 days ago. A reported age of 30 days can therefore only come from
    // the project's own files, not from the modules.
    p.contenuto("Progetti/sito/package.json", "{}", eta);
    if (blocco) p.contenuto("Progetti/sito/package-lock.json", "{}", eta);
    p.file("Progetti/sito/node_modules/react/index.js", 30 * MiB, giorni(400));
    // Creating index.js gives both folders a current date, so they are aged only after the file
    // exists. Done the other way round, the write would make them look fresh again.
    impostaModifica(p.casa() / "Progetti/sito/node_modules/react", p.orologio.fa(giorni(400)));
    impostaModifica(p.casa() / "Progetti/sito/node_modules", p.orologio.fa(giorni(400)));
}

TEST_F(Compilazioni, progettoFermoConBloccoConsigliato) {
    progetto(*this, giorni(30), true);
    const auto r = giraFileUtente(corsa());
    const auto* v = voce(titoloSito);
    ASSERT_TRUE(v) << titoli();
    EXPECT_TRUE(v->consigliato);
    EXPECT_FALSE(v->esclusa);
    EXPECT_EQ(v->grado, 2);
    // The item holds the folder itself as its single path, not the files found inside it.
    EXPECT_EQ(v->percorsi, std::vector<std::string>{in("Progetti/sito/node_modules")});
    EXPECT_EQ(v->spiegazione, "File generati dalla compilazione (node_modules). Il progetto è fermo da 30 giorni.");
    // Nothing inside the build output counts for the walk's tables, but its bytes count in the total.
    EXPECT_GE(r.byte, 30 * MiB);
}

TEST_F(Compilazioni, formeDellaVoceSecondoEtaBloccoEUso) {
    // Each row departs from the recommended case above (30 days still, lock file present). Without
    // the lock file, or at 10 days, the item stays offered but unticked. At 3 days, or with a
    // working folder inside the project, it is excluded as well, even when the files are 30 days
    // old.
    struct Caso {
        const char* nome;
        int giorniFermo;
        bool blocco;
        const char* alLavoro;   // a working folder, relative to the home
        bool esclusa;
        bool consigliato;
    };
    const Caso casi[] = {
        {"senza file di blocco", 30, false, nullptr, false, false},
        {"fermo da 10 giorni", 10, true, nullptr, false, false},
        {"toccato 3 giorni fa", 3, true, nullptr, true, false},
        {"terminale aperto nel progetto", 30, true, "Progetti/sito/src", true, false},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // Rows share one fixture, so the tree, the working folders and the state of the last run
        // are renewed each time. Leftovers would change the single item expected below, or let one
        // row's lock file or open terminal decide another's result.
        fs::remove_all(casa() / "Progetti");
        conGrado(GradoControllo::intermedio);
        svuotaTabellaGemelle();
        alLavoro.clear();
        // Only the path is registered: `progetto` never creates src. Lying below the project's
        // folder is enough to put the project in use.
        if (c.alLavoro) alLavoro.insert(in(c.alLavoro));
        progetto(*this, giorni(c.giorniFermo), c.blocco);
        giraFileUtente(corsa());
        // This must stop the test on failure, because the next line takes element 0 and an empty
        // list has none.
        ASSERT_EQ(a->voci.elenco().size(), 1u) << titoli();
        const auto& v = a->voci.elenco()[0];
        EXPECT_EQ(v.esclusa, c.esclusa);
        EXPECT_EQ(v.consigliato, c.consigliato);
        // Exclusion also shows in the title: the last two rows expect the suffix, the first two
        // the bare title.
        EXPECT_EQ(v.titolo, std::string(titoloSito) + (c.esclusa ? " — in uso, esclusa" : ""));
    }
}

TEST_F(Compilazioni, cartelleDelProgettoRiconoscimentoESoglia) {
    // The manifest sits in src-tauri, yet the title expected below names Progetti/app: the project
    // is called after the folder that holds src-tauri.
    contenuto("Progetti/app/src-tauri/Cargo.toml", "[package]", giorni(20));
    file("Progetti/app/src-tauri/target/debug/app", 25 * MiB, giorni(20));
    // Writing the binary refreshed these folders, so their dates are put back to 20 days to match
    // the manifest.
    for (const char* c : {"target/debug", "target"}) impostaModifica(casa() / "Progetti/app/src-tauri" / c, orologio.fa(giorni(20)));
    // Without package.json beside it, node_modules is an ordinary folder.
    file("Altro/node_modules/pacchetto.bin", 60 * MiB, giorni(20));
    // Same size as pacchetto.bin, so the two can pair as duplicates. That pairing is the proof
    // that the node_modules without a manifest was walked like any other folder.
    file("Altro/copia.bin", 60 * MiB, giorni(20));
    // A venv counts only with its pyvenv.cfg; a small build output is counted, never offered.
    contenuto("Py/venv/pyvenv.cfg", "home = /usr/bin", giorni(20));
    file("Py/venv/lib/x.so", 5 * MiB, giorni(20));
    const auto r = giraFileUtente(corsa());
    EXPECT_TRUE(voce("compilazione Rust di Progetti/app")) << titoli();
    EXPECT_FALSE(voce("ambiente Python di Py"));
    // Either copy may be the one kept, so both titles are accepted.
    EXPECT_TRUE(voce("Doppione di pacchetto.bin (1 copia in più)") || voce("Doppione di copia.bin (1 copia in più)"))
        << titoli();
    // 25 MiB of Rust output, 2 × 60 MiB of duplicates and 5 MiB of venv make at least 150 MiB. The
    // venv is in the sum although no item offers it.
    EXPECT_GE(r.byte, 25 * MiB + 120 * MiB + 5 * MiB);
}

TEST_F(Installer, versioniVecchieFuoriDaDownload) {
    file("Desktop/Setup/Tool-1.2.AppImage", 2 * MiB, giorni(90));
    file("Desktop/Setup/Tool-1.3.AppImage", 2 * MiB, giorni(30));
    file("Desktop/Setup/Tool.AppImage", 2 * MiB, giorni(200));           // no version: no item with "Tool (1)"
    file("Desktop/Setup/Tool (1).AppImage", 2 * MiB, giorni(100));
    file("Desktop/Pacchetti/editor_2.0_amd64.deb", 2 * MiB, giorni(90));
    file("Desktop/Pacchetti/editor_2.1_amd64.deb", 2 * MiB, giorni(10));
    file("Desktop/Pacchetti/editor_2.2_amd64.deb", 900 * 1024, giorni(1));   // under 1 MiB: not in the group
    // A disk image installs nothing here: no versions of an installer.
    file("Desktop/Immagini/debian-12.1.iso", 2 * MiB, giorni(90));
    // Named and dated like the versioned pairs above, so only the file type can keep these two
    // from forming a group.
    file("Desktop/Immagini/debian-12.2.iso", 2 * MiB, giorni(10));
    giraFileUtente(corsa());
    // Of the two versioned AppImages the newer is kept, which leaves one old version in the
    // title's count.
    const auto* dmg = voce("1 versione vecchia in Desktop/Setup");
    ASSERT_TRUE(dmg) << titoli();
    EXPECT_EQ(dmg->percorsi, std::vector<std::string>{in("Desktop/Setup/Tool-1.2.AppImage")});
    EXPECT_EQ(dmg->tengo, in("Desktop/Setup/Tool-1.3.AppImage"));
    EXPECT_EQ(dmg->spiegazione, "Pacchetti di installazione di versioni superate. Tengo il più recente: Tool-1.3.AppImage.");
    EXPECT_FALSE(dmg->consigliato);
    // Named for what it holds on Linux too; the identifier keeps the group's first
    // name, so the choices an earlier version remembered still find the item.
    EXPECT_EQ(dmg->gruppo, "Pacchetti e installer vecchi");
    // The identifier joins its parts with bars and includes both the title and the first path, so
    // rewording the title changes it too.
    EXPECT_EQ(dmg->id, "3|DMG e installer vecchi|1 versione vecchia in Desktop/Setup|" + in("Desktop/Setup/Tool-1.2.AppImage"));
    const auto* deb = voce("1 versione vecchia in Desktop/Pacchetti");
    ASSERT_TRUE(deb) << titoli();
    // 2.1 is kept although 2.2 is newer: at 900 KiB that file never entered the group, so it
    // cannot be the one that makes the others old.
    EXPECT_EQ(deb->tengo, in("Desktop/Pacchetti/editor_2.1_amd64.deb"));
    // The exact count shows that the unversioned Tool files and the disk images produced nothing.
    EXPECT_EQ(a->voci.elenco().size(), 2u) << titoli();
}

TEST_F(Installer, downloadGrandiEPiccoliPerTipo) {
    // The same pair that forms a version group under Desktop/Setup. In Downloads it must be
    // gathered by type instead, and must not appear a second time as an old version.
    file("Downloads/Tool-1.2.AppImage", 2 * MiB);
    file("Downloads/Tool-1.3.AppImage", 2 * MiB);
    file("Downloads/progetto/dati.bin", 250 * MiB, giorni(12));
    // The item for a folder reports the folder's stillness, so its date is restored after dati.bin
    // has been written into it.
    impostaModifica(casa() / "Downloads/progetto", orologio.fa(giorni(12)));
    for (const char* v : {"a.mp4", "b.mkv", "c.webm"}) file(std::string("Downloads/") + v, 1 * MiB);
    for (const char* v : {"x.pdf", "y.pdf"}) file(std::string("Downloads/") + v, 1 * MiB);
    file("Downloads/.nascosto.bin", 200 * MiB);
    fs::create_symlink(casa() / "Downloads/progetto/dati.bin", casa() / "Downloads/collegamento");
    // At 150 MiB it passes the 100 MB limit and gets an item of its own, which is why the small
    // installers count 2 and not 3.
    file("Downloads/vecchio.deb", 150 * MiB);
    // A disk image and an archive just downloaded are downloads of their own
    // kind: never an installer, never ticked for the person.
    file("Downloads/grande.iso", 400 * MiB, std::chrono::minutes(4));
    file("Downloads/sorgenti.tar.gz", 120 * MiB, giorni(1));
    // Small enough to be grouped by type; a group of a single file still makes an item.
    file("Downloads/chiavetta.img", 2 * MiB);
    giraFileUtente(corsa());

    const auto* installer = voce("Download piccoli: installer (2)");
    ASSERT_TRUE(installer) << titoli();
    EXPECT_TRUE(installer->consigliato);
    EXPECT_FALSE(voce("1 versione vecchia in Downloads"));
    const auto* video = voce("Download piccoli: video (3)");
    ASSERT_TRUE(video);
    EXPECT_FALSE(video->consigliato);
    EXPECT_EQ(video->spiegazione, "File sotto i 100 MB in Download, tipo «video».");
    // The two PDFs, which fall into the catch-all type.
    EXPECT_TRUE(voce("Download piccoli: altro (2)"));
    const auto* cartella = voce("progetto");
    ASSERT_TRUE(cartella);
    EXPECT_EQ(cartella->spiegazione, "File in Download (cartelle), fermo da 12 giorni.");
    EXPECT_FALSE(cartella->consigliato);
    const auto* deb = voce("vecchio.deb");
    ASSERT_TRUE(deb);
    EXPECT_TRUE(deb->consigliato);
    EXPECT_EQ(deb->spiegazione, "Installer già scaricato: se il programma è installato, non serve più.");
    // Downloads that have their own wording but, unlike installers, are never ticked. Two are over
    // 100 MB and appear under their file names, the third under its group title.
    const struct {
        const char* titolo;
        const char* spiegazione;
    } propri[] = {
        {"grande.iso", "Immagine disco già scaricata: se l'hai già usata, non serve più."},
        {"sorgenti.tar.gz", "Archivio già scaricato: se ne hai già estratto i file, non serve più."},
        {"Download piccoli: immagini disco (1)", "File sotto i 100 MB in Download, tipo «immagini disco»."},
    };
    for (const auto& p : propri) {
        const auto* v = voce(p.titolo);
        ASSERT_TRUE(v) << p.titolo << "\n" << titoli();
        EXPECT_FALSE(v->consigliato) << p.titolo;
        EXPECT_EQ(v->spiegazione, p.spiegazione);
    }
    EXPECT_FALSE(voce(".nascosto.bin"));
    // The link points to a 250 MiB file, large enough for an item if it were followed.
    EXPECT_FALSE(voce("collegamento"));
}

TEST_F(Installer, unFileAppenaToccatoNonEFermoDaZeroGiorni) {
    file("Downloads/registrazione.bin", 150 * MiB, std::chrono::minutes(4));
    // 26 hours give one whole day, with two hours to spare so that the boundary is not hit. The
    // wording is then singular, and the four-minute-old file says today instead of zero days.
    file("Downloads/ieri.bin", 150 * MiB, giorni(1) + std::chrono::hours(2));
    giraFileUtente(corsa());
    ASSERT_TRUE(voce("registrazione.bin")) << titoli();
    EXPECT_EQ(voce("registrazione.bin")->spiegazione, "File in Download (altro), toccato oggi.");
    ASSERT_TRUE(voce("ieri.bin"));
    EXPECT_EQ(voce("ieri.bin")->spiegazione, "File in Download (altro), fermo da un giorno.");
}

// The downloads folder the desktop names ("~/Scaricati") is the one read.
TEST_F(Installer, downloadNellaCartellaDelDesktop) {
    contenuto(".config/user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/Scaricati\"\n");
    file("Scaricati/Tool-1.2.deb", 2 * MiB);
    // A .deb and an .rpm both count as installers, so they share one group despite their different
    // formats.
    file("Scaricati/Tool-1.3.rpm", 2 * MiB);
    giraFileUtente(corsa());
    const auto* installer = voce("Download piccoli: installer (2)");
    ASSERT_TRUE(installer) << titoli();
    EXPECT_EQ(installer->percorsi.size(), 2u);
    // Outside the downloads folder, versions 1.2 and 1.3 could be taken for an old and a new one.
    // Finding no such item confirms that Scaricati is treated as Downloads throughout.
    EXPECT_FALSE(voce("1 versione vecchia in Scaricati")) << titoli();
}

}  // namespace
}  // namespace velto::prova

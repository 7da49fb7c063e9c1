// Generated frames and byte-identical duplicates.
#include <gtest/gtest.h>
#include <unistd.h>

#include "ProvaGiro.h"
#include "motore/Analisi/Sorgenti/Doppioni.h"
#include "motore/Analisi/Sorgenti/GiroFileUtente.h"
#include "motore/Analisi/Sorgenti/ImpronteDoppioni.h"

namespace velto::prova {
namespace {

using Fotogrammi = ProvaGiro;
using Doppioni = ProvaGiro;

// Numbers are padded to four digits, so name order is also number order. The fixed age of 20 days
// is what the first test reads back in its explanation text.
void sequenza(ProvaGiro& p, const std::string& cartella, int quante, long long byte) {
    for (int i = 1; i <= quante; ++i) {
        char nome[32];
        std::snprintf(nome, sizeof nome, "/frame_%04d.png", i);
        p.file(cartella + nome, byte, giorni(20));
    }
}

// The folder holds nothing but the 120 frames, so the item carries one path, the folder itself,
// instead of 120 files. Its title names the parent, Video/viaggio.
TEST_F(Fotogrammi, cartellaPuraSiProponeIntera) {
    sequenza(*this, "Video/viaggio/fotogrammi", 120, 1 * MiB);
    giraFileUtente(corsa());
    const auto* v = voce("Fotogrammi intermedi in Video/viaggio");
    ASSERT_TRUE(v) << titoli();
    EXPECT_EQ(v->percorsi, std::vector<std::string>{in("Video/viaggio/fotogrammi")});
    EXPECT_EQ(v->byte, 120 * MiB);
    EXPECT_TRUE(v->spiegazione.starts_with("120 immagini numerate in 1 cartella:")) << v->spiegazione;
    EXPECT_TRUE(v->spiegazione.ends_with("Ultima modifica 20 giorni fa.")) << v->spiegazione;
    EXPECT_FALSE(v->consigliato);
}

// One foreign file changes what is offered: the paths become the 120 images one by one, starting
// from frame_0001.png, and clip.mp4 is not among them. Offering the folder here would take the
// video away with the frames.
TEST_F(Fotogrammi, conUnVideoAccantoSoloLeImmagini) {
    sequenza(*this, "Video/viaggio/fotogrammi", 120, 1 * MiB);
    file("Video/viaggio/fotogrammi/clip.mp4", 5 * MiB);
    giraFileUtente(corsa());
    const auto* v = voce("Fotogrammi intermedi in Video/viaggio");
    ASSERT_TRUE(v) << titoli();
    ASSERT_EQ(v->percorsi.size(), 120u);
    EXPECT_EQ(v->percorsi.front(), in("Video/viaggio/fotogrammi/frame_0001.png"));
}

// The first folder weighs enough (59 x 2 MiB = 118 MiB) but is short of frames, the second has
// enough frames but weighs 40 MiB. The two folders under the same run of "prove" become a single
// item titled with the run, giro1, and their counts are added: 60 + 60 = 120 images in 2 folders.
TEST_F(Fotogrammi, sogliaEGruppiSottoProve) {
    sequenza(*this, "A/frames", 59, 2 * MiB);                  // too few
    sequenza(*this, "B/frames", 80, 512 * 1024);               // too light
    sequenza(*this, "Progetti/prove/giro1/render", 60, 1 * MiB);
    sequenza(*this, "Progetti/prove/giro1/seq", 60, 1 * MiB);
    giraFileUtente(corsa());
    ASSERT_EQ(a->voci.elenco().size(), 1u) << titoli();
    EXPECT_EQ(a->voci.elenco()[0].titolo, "Fotogrammi intermedi in Progetti/prove/giro1");
    EXPECT_TRUE(a->voci.elenco()[0].spiegazione.starts_with("120 immagini numerate in 2 cartelle:"));
}

// Shows which copy is kept and which ones are listed. film.mov stays in Documenti and goes from
// Downloads, though the Downloads copy is the newer. Of the three a.bin the one of 10 days in
// "export" stays, against one of 5 and one of 300 days, so neither the newest nor the oldest wins
// by its age.
TEST_F(Doppioni, sceltaDellaCopiaDaTenere) {
    const std::string dati(60 * MiB, 'x');
    contenuto("Downloads/serie/film.mov", dati, giorni(3));   // in a folder: the Downloads step offers the folder
    contenuto("Documenti/film.mov", dati, giorni(10));
    const std::string altri(2 * MiB, 'y');
    contenuto("Lavori/vecchio/a.bin", altri, giorni(300));
    contenuto("Lavori/export/a.bin", altri, giorni(10));
    contenuto("Lavori/nuovo/a.bin", altri, giorni(5));
    // A copy inside a .git folder is never compared.
    contenuto("Lavori/repo/.git/a.bin", altri, giorni(500));
    // Two names of one file are one file.
    contenuto("Documenti/unico.bin", std::string(3 * MiB, 'z'));
    // A hard link gives the same inode a second name, so removing one of the two would free
    // nothing. Were it taken for a copy, unico.bin would add a fourth item to the count at the
    // end.
    ASSERT_EQ(::link(in("Documenti/unico.bin").c_str(), in("Lavori/unico-link.bin").c_str()), 0);
    // The groups of 2 MiB need the deep grade: at the grade below, even a pair of 10 MiB is passed
    // over, as the next test shows.
    conGrado(GradoControllo::profondo);
    auto c = corsa();
    // Duplicates are found from the bytes of the files and need no photo fingerprint function, so
    // it is left empty.
    c.improntaFoto = {};
    giraFileUtente(c);

    const auto* film = voce("Doppione di film.mov (1 copia in più)");
    ASSERT_TRUE(film) << titoli();
    EXPECT_EQ(film->percorsi, std::vector<std::string>{in("Downloads/serie/film.mov")});
    EXPECT_EQ(film->tengo, in("Documenti/film.mov"));
    EXPECT_TRUE(film->consigliato);
    EXPECT_EQ(film->spiegazione, "File identici byte per byte. Tengo: Documenti/film.mov.");

    const auto* tre = voce("Doppione di a.bin (2 copie in più)");
    ASSERT_TRUE(tre) << titoli();
    EXPECT_EQ(tre->tengo, in("Lavori/export/a.bin"));
    // With the .git copy counted, the title would say 3 extra copies and this list would hold
    // three paths.
    EXPECT_EQ(tre->percorsi, (std::vector<std::string>{in("Lavori/vecchio/a.bin"), in("Lavori/nuovo/a.bin")}));
    // The extra film.mov lies in Downloads and is recommended; the extra a.bin files lie among the
    // work folders and are offered without a recommendation.
    EXPECT_FALSE(tre->consigliato);
    EXPECT_EQ(a->voci.elenco().size(), 3u) << titoli();   // with the Downloads step's item of the folder "serie"
}

// The fixture's grade is left as it is. The pair is identical, so size is what keeps it out: 10
// MiB is under the fifty of the test's name.
TEST_F(Doppioni, sottoIlGradoProfondoSoloDaCinquantaMega) {
    const std::string piccoli(10 * MiB, 'p');
    contenuto("A/uno.bin", piccoli);
    contenuto("B/uno.bin", piccoli);
    giraFileUtente(corsa());
    EXPECT_TRUE(a->voci.elenco().empty()) << titoli();
}

// The installer step runs before the search for duplicates, so by then Tool-1.2 in Desktop/Setup
// is already in an item. Tool-1.3 has the same size but other bytes, which leaves the copy in
// Documenti as the one match.
TEST_F(Doppioni, copiaGiaOffertaNonSiTieneNeSiRipropone) {
    const std::string dati(2 * MiB, 'q');
    contenuto("Desktop/Setup/Tool-1.2.AppImage", dati, giorni(90));
    contenuto("Desktop/Setup/Tool-1.3.AppImage", std::string(2 * MiB, 'r'), giorni(30));
    contenuto("Documenti/Tool-1.2.AppImage", dati, giorni(200));
    conGrado(GradoControllo::profondo);
    auto c = corsa();
    c.improntaFoto = {};
    giraFileUtente(c);
    // The old version is already offered; its only other copy is the kept one: nothing to add.
    EXPECT_TRUE(voce("1 versione vecchia in Desktop/Setup")) << titoli();
    // If the offered copy counted as the one to keep, the copy in Documenti would be listed as
    // extra, and accepting both items would delete the content altogether.
    EXPECT_EQ(a->voci.elenco().size(), 1u) << titoli();
}

// Copies are told by their ends first, then read whole: a file alike only at
// its ends, or shorter than the walk saw it, is never part of a group.
TEST_F(Doppioni, soloLeCopieInteramenteUguali) {
    std::string dati(3 * MiB, 'd');
    contenuto("A/x.bin", dati);
    contenuto("B/x.bin", dati);
    // The changed byte is 1 MiB into a file of 3 MiB, far from both ends, so C passes the first
    // comparison and is told apart when read whole.
    dati[MiB] = 'e';
    contenuto("C/x.bin", dati);
    // D is 4096 bytes shorter than the size it is filed under below, as if it had shrunk after the
    // walk.
    contenuto("D/x.bin", dati.substr(0, dati.size() - 4096));
    conGrado(GradoControllo::profondo);
    // The table is written by hand because a real walk would file D under its own size and the
    // case would not arise.
    const std::map<std::int64_t, std::vector<std::string>> perDimensione{
        {3 * MiB, {in("A/x.bin"), in("B/x.bin"), in("C/x.bin"), in("D/x.bin")}}};
    guardaDoppioni(corsa(), perDimensione);
    ASSERT_EQ(a->voci.elenco().size(), 1u) << titoli();
    EXPECT_EQ(a->voci.elenco()[0].titolo, "Doppione di x.bin (1 copia in più)");
    EXPECT_EQ(a->voci.elenco()[0].percorsi.size(), 1u);
    // A and B differ in nothing the test sets, so it does not say which of them is kept.
    EXPECT_TRUE(a->voci.elenco()[0].spiegazione.starts_with("File identici byte per byte. Tengo:"));

    // The same three cases on the fingerprints themselves: equal ends for A and C, different whole
    // contents, and no value for D because its size is not the one asked for.
    EXPECT_EQ(improntaEstremi(in("A/x.bin"), 3 * MiB), improntaEstremi(in("C/x.bin"), 3 * MiB));
    EXPECT_NE(improntaDoppione(in("A/x.bin"), 3 * MiB), improntaDoppione(in("C/x.bin"), 3 * MiB));
    EXPECT_FALSE(improntaEstremi(in("D/x.bin"), 3 * MiB));
}

// A copy unchanged since the last run is not read again: what is remembered
// of it stands (a forged whole fingerprint here splits the pair). A copy
// changed since, or a remembered file that is broken, is read anew.
TEST_F(Doppioni, impronteRicordateDeiFileNonCambiati) {
    const std::string dati(2 * MiB, 'd');
    contenuto("A/x.bin", dati);
    contenuto("B/x.bin", dati);
    const std::map<std::int64_t, std::vector<std::string>> perDimensione{{2 * MiB, {in("A/x.bin"), in("B/x.bin")}}};
    const auto gira = [&] {
        // Setting the grade also starts a fresh list of items; without it the 0 expected after the
        // first run's 1 could not come out.
        conGrado(GradoControllo::profondo);
        guardaDoppioni(corsa(), perDimensione);
        return a->voci.elenco().size();
    };
    EXPECT_EQ(gira(), 1u);
    const fs::path ricordo = corsa().fileImpronteDoppioni;
    ASSERT_TRUE(fs::is_regular_file(ricordo));
    // Rewrites the remembered whole fingerprint of B with 64 "f", well formed but unlike A's. The
    // keys are taken from the files as they are now, so the next run finds the forged record valid
    // for B. The lambda returns void because the ASSERT macros need it.
    const auto falsaB = [&] {
        ImpronteDoppioni r(ricordo);
        r.carica();
        ASSERT_EQ(r.caricate(), 2u);
        const auto chiaveA = chiaveDoppione(in("A/x.bin"));
        const auto chiaveB = chiaveDoppione(in("B/x.bin"));
        ASSERT_TRUE(chiaveA && chiaveB);
        EXPECT_EQ(r.cerca(*chiaveA).intera.size(), 64u);
        r.cerca(*chiaveB);
        r.ricorda(*chiaveB, "", std::string(64, 'f'));
        ASSERT_TRUE(r.salva());
    };
    falsaB();
    // No group means that B was not read: its bytes still equal A's, and the forged record alone
    // separates them.
    EXPECT_EQ(gira(), 0u);
    // A new modification time gives B another key, so the forged record no longer applies and the
    // pair is found again.
    impostaModifica(casa() / "B/x.bin", orologio.fa(giorni(1)));
    EXPECT_EQ(gira(), 1u);

    for (const std::string come : {"corto", "altrui", "non esadecimale"}) {
        // Each round forges B before damaging the file. A damaged file still believed would split
        // the pair and give 0, so 1 proves it was discarded. The forging expects two records,
        // hence the run before it must have written a sound file again.
        falsaB();
        std::string guasto = leggiFile(ricordo);
        if (come == "corto") guasto.pop_back();
        if (come == "altrui") guasto[0] = 'X';
        if (come == "non esadecimale") guasto.back() = 'z';
        fs::remove(ricordo);
        scriviFile(ricordo, guasto);
        EXPECT_EQ(gira(), 1u) << come;
    }
    fs::create_symlink(casa() / "A/x.bin", casa() / "collegamento");
    // A link gets no key even though it points to a regular file that has one.
    EXPECT_FALSE(chiaveDoppione(in("collegamento")));
}

TEST(ImprontaDoppione, copreSempreQuelloCheDice) {
    CartellaTemporanea t;
    scriviFile(t / "a", std::string(5 * MiB, 'a') + "fine");
    // The two files share their first 5 MiB and differ in the last four bytes, so a fingerprint
    // that stopped early would call them equal.
    scriviFile(t / "b", std::string(5 * MiB, 'a') + "FINE");
    const std::int64_t n = 5 * MiB + 4;
    const auto a = improntaDoppione((t / "a").string(), n);
    const auto b = improntaDoppione((t / "b").string(), n);
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b);
    // With 4 MiB as the third argument the tail is no longer covered, and the two fingerprints are
    // the same.
    EXPECT_EQ(improntaDoppione((t / "a").string(), n, 4 * MiB), improntaDoppione((t / "b").string(), n, 4 * MiB));
    // A file whose size is not the one the walk saw has changed: no fingerprint.
    EXPECT_FALSE(improntaDoppione((t / "a").string(), n + 1));
    EXPECT_FALSE(improntaDoppione((t / "nessuno").string(), n));
    fs::create_directory(t / "cartella");
    EXPECT_FALSE(improntaDoppione((t / "cartella").string(), 0));
    fs::create_symlink(t / "a", t / "collegamento");
    EXPECT_FALSE(improntaDoppione((t / "collegamento").string(), n));
}

}  // namespace
}  // namespace velto::prova

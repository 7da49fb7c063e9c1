// Where malware hides: a known malware's traces, hidden folders with Apple's names (used
// by a start-up entry or idle), and programs in folders anyone may write to.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <set>
#include <tuple>

#include "motore/Antivirus/Nascondigli.h"
#include "motore/Antivirus/TestiPaginaAntivirus.h"
#include "motore/Antivirus/ProgrammiTrovati.h"
#include "motore/Antivirus/TestiControlli.h"
#include "supporto/Fixture.h"

namespace velto::prova {
namespace {

using Livello = ControlloMac::Livello;
namespace fs = std::filesystem;

void eseguibile(const fs::path& p, const std::string& contenuto) {
    scriviFile(p, contenuto);
    fs::permissions(p, fs::perms::owner_all);
}

TEST(Nascondigli, UnaCasaPulita) {
    LuoghiDiProva luoghi;
    fs::create_directories(luoghi.casa() / ".local/share/velto/Quarantena");   // a hidden folder without an Apple name
    const auto esito = controllaNascondigli();
    // Nothing of the known malware, no hidden folder with Apple's names: no row
    // tells of either on this desktop.
    ASSERT_EQ(esito.righe.size(), 1u);
    EXPECT_EQ(esito.righe[0].titolo, "Programmi in cartelle condivise o temporanee");
    EXPECT_EQ(esito.righe[0].valore, "nessuno");
    EXPECT_EQ(esito.righe[0].spiegazione, "Nelle cartelle temporanee, dove chiunque può scrivere, non ci sono programmi.");
    EXPECT_TRUE(esito.trovati.empty());
}

TEST(Nascondigli, TracceECartelleDaApple) {
    LuoghiDiProva luoghi;
    const fs::path casa = luoghi.casa();
    const auto tracce = tracceDiLuglio();
    scriviFile(tracce[0], "plist");
    fs::create_directories(casa / ".Apple");
    fs::create_directories(casa / ".apple-update");
    auto esito = controllaNascondigli();
    EXPECT_EQ(esito.righe[0].livello, Livello::problema);
    EXPECT_EQ(esito.righe[0].titolo, "Tracce di un malware noto");
    EXPECT_EQ(esito.righe[0].valore, "trovate");
    ASSERT_EQ(esito.trovati.size(), 1u);
    EXPECT_EQ(esito.trovati[0].percorso, tracce[0]);
    EXPECT_EQ(esito.trovati[0].regole.front().nome, "Traccia di un malware noto");
    ASSERT_EQ(esito.righe.size(), 3u);
    EXPECT_EQ(esito.righe[1].titolo, "Cartelle nascoste con nomi da sistema");
    EXPECT_EQ(esito.righe[1].livello, Livello::info);
    EXPECT_EQ(esito.righe[1].valore, "2, ferme");
    const auto& d = esito.righe[1].dettagli;
    // Each says what Velto found now, and no memory of a day it never saw.
    EXPECT_NE(std::find(d.begin(), d.end(), "~/.Apple · da guardare"), d.end());
    EXPECT_NE(std::find(d.begin(), d.end(), "~/.apple-update · da guardare"), d.end());

    // A start-up entry that names one of them makes it "used".
    fs::create_directories(casa / "Library/Application Support/.com.apple.update");
    scriviFile(casa / ".config/autostart/u.desktop",
               "[Desktop Entry]\nExec=/opt/x --dir ~/Library/Application\\sSupport/.com.apple.update\n");
    esito = controllaNascondigli();
    EXPECT_EQ(esito.righe[1].livello, Livello::problema);
    EXPECT_EQ(esito.righe[1].valore, "1 usata");
    EXPECT_EQ(esito.righe[1].dettagli, std::vector<std::string>{"~/Library/Application Support/.com.apple.update"});
}

TEST(Nascondigli, ProgrammiNelleCartelleCondivise) {
    LuoghiDiProva luoghi;
    const fs::path tmp = luoghi.luoghi().diSistema("/private/tmp");
    const std::string elf = std::string("\x7f" "ELF", 4);
    for (int i = 0; i < 41; ++i) eseguibile(tmp / ("p" + std::to_string(i)), elf);
    eseguibile(luoghi.luoghi().diSistema("/Users/Shared/Relocated Items/vecchio"), "#!/bin/sh\n");
    const auto riga = controllaNascondigli().righe.back();
    EXPECT_EQ(riga.livello, Livello::attenzione);
    EXPECT_EQ(riga.valore, "40 fuori dai pacchetti") << "the count said once";
    // Every program has its line: the details show the first ones and «e altri 10».
    ASSERT_EQ(riga.dettagli.size(), 40u);
    EXPECT_EQ(dettagliDelControllo(riga.dettagli).second, "e altri 10");
    EXPECT_TRUE(riga.dettagli[0].ends_with(" · fuori dai pacchetti"));
}

TEST(Nascondigli, IlValoreDeiProgrammiCondivisiDiceIlContoUnaVolta) {
    const std::tuple<std::size_t, std::size_t, const char*> casi[] = {
        {8, 8, "8 fuori dai pacchetti"}, {8, 3, "8, di cui 3 fuori dai pacchetti"}, {8, 0, "8"}, {1, 1, "1 fuori dai pacchetti"}};
    for (const auto& [trovati, fuori, atteso] : casi) EXPECT_EQ(valoreProgrammiCondivisi(trovati, fuori), atteso);
}

TEST(ProgrammiTrovati, ProgrammiInCartella) {
    CartellaTemporanea t;
    const std::string elf = std::string("\x7f" "ELF", 4);
    const std::string macho = std::string("\xcf\xfa\xed\xfe", 4);
    eseguibile(t / "a/b", elf);                    // depth 1 folder: entered
    eseguibile(t / "a/b2/c", elf);                 // folder of depth 2: not entered
    eseguibile(t / "Prova.app/Contents/MacOS/p", macho);
    eseguibile(t / "copione", "#!/bin/sh\n");
    eseguibile(t / "testo", "echo ciao\n");
    eseguibile(t / "corto", "#");
    scriviFile(t / "macho-non-eseguibile", macho);
    ::mkfifo((t / "fifo").c_str(), 0700);
    fs::permissions(t / "fifo", fs::perms::owner_all);
    fs::create_symlink(t / "copione", t / "collegamento");
    auto trovati = programmiInCartella(t.percorso().string(), 2);
    std::sort(trovati.begin(), trovati.end());
    EXPECT_EQ(trovati, (std::vector<std::string>{(t / "a/b").string(), (t / "copione").string()}));
    EXPECT_TRUE(programmiInCartella((t / "manca").string(), 2).empty());
}

TEST(ProgrammiTrovati, InEsecuzioneFuoriDalSistema) {
    const auto programmi = programmiInEsecuzione();
    for (const auto& p : programmi) EXPECT_FALSE(p.starts_with("/usr/")) << p;
    // This test program runs from the build tree.
    const auto io = fs::canonical("/proc/self/exe").string();
    if (!io.starts_with("/usr/")) {
        EXPECT_NE(std::find(programmi.begin(), programmi.end(), io), programmi.end());
    }
    EXPECT_EQ(std::set<std::string>(programmi.begin(), programmi.end()).size(), programmi.size());
}

}  // namespace
}  // namespace velto::prova

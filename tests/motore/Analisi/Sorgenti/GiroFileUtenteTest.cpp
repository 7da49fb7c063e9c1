// The walk of the user's files: its roots, its tables, the large files and
// heavy folders it returns and its progress lines.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "ProvaGiro.h"
#include "motore/Analisi/Sorgenti/GiroFileUtente.h"

namespace velto::prova {
namespace {

using Giro = ProvaGiro;

// The own blocks of the folders the tour walks, which it counts as `du` does.
std::int64_t blocchiDi(const ProvaGiro& g, std::initializer_list<std::string> cartelle) {
    std::int64_t byte = 0;
    for (const auto& c : cartelle) {
        // lstat describes the entry itself and does not follow a link.
        struct stat st {};
        EXPECT_EQ(::lstat(g.in(c).c_str(), &st), 0) << c;
        // st_blocks counts units of 512 bytes whatever the block size of the file system. The
        // blocks of a folder vary with the file system, so they are read here and not written as a
        // constant.
        byte += static_cast<std::int64_t>(st.st_blocks) * 512;
    }
    return byte;
}

// Two of the entries pass. Library and Applications are left out by name, .config because it is
// hidden, nota.txt because it is a file and Collegata because it is a link. The roots come back in
// name order, though Musica is created first.
TEST_F(Giro, radiciSoloCartelleVisibiliFuoriDaLibraryEApplicazioni) {
    for (const char* c : {"Library", "Applications", ".config", "Musica", "Documenti"})
        fs::create_directories(casa() / c);
    scriviFile(casa() / "nota.txt", "x");
    // The target is outside the home, so following the link would take the walk out of it.
    fs::create_directories(luoghi.radice() / "altrove");
    fs::create_directory_symlink(luoghi.radice() / "altrove", casa() / "Collegata");
    EXPECT_EQ(radiciDelGiro(casa().string()), (std::vector<std::string>{in("Documenti"), in("Musica")}));
}

TEST_F(Giro, soloNascosteNessunaRadiceMaIPassiGiranoLoStesso) {
    fs::create_directories(casa() / "Library");
    fs::create_directories(casa() / ".cache");
    // At 400 MiB this file would be among the large ones if Library were walked, so the empty
    // lists below mean something.
    file("Library/grande.bin", 400 * MiB);
    const auto r = giraFileUtente(corsa());
    EXPECT_EQ(r.byte, 0);
    EXPECT_TRUE(r.grandi.empty());
    EXPECT_TRUE(r.cartelle.empty());
    ASSERT_FALSE(avanzamenti.empty());
    // With no root there is no "Giro dei tuoi file" line, and progress starts directly at the
    // first step after the walk.
    EXPECT_EQ(avanzamenti.front(), std::make_pair(std::string("Guardo le compilazioni dei progetti"), 0.74));
    EXPECT_EQ(avanzamenti.back().first, "Cerco i doppioni");   // no photo step below the deep grade
}

TEST_F(Giro, tabelleDellaCamminata) {
    conGrado(GradoControllo::profondo);
    file("A/B/C/D/E/f.mov", 2 * MiB);
    file("A/g.mov", 1 * MiB);
    file("Foto/Vacanze.photoslibrary/originals/x.jpg", 400 * 1024);
    file("Film/Serie.TVLibrary/e.mp4", 2 * MiB);
    file("Foto/gita/IMG_1.jpg", 400 * 1024);
    file("Foto/gita/IMG_2.heic", 100 * 1024);          // under 150 KiB: no candidate
    file("Scaricati/tool-1.2.deb", 2 * MiB);
    file("Scaricati/mini.AppImage", 512 * 1024);        // under 1 MiB
    // Two names of one file: counted once, never its own duplicate.
    file("A/doppio.bin", 3 * MiB);
    fs::create_directories(casa() / "Z");
    ASSERT_EQ(::link(in("A/doppio.bin").c_str(), in("Z/collegato.bin").c_str()), 0);

    // Calls the walk alone, so the tables are seen before the later steps use them.
    const TabelleGiro t = percorriFileUtente(corsa());
    const auto& l = t.livelliPerCartella;
    // A folder's level counts what lies at any depth below it: f.mov, four folders further down,
    // is included here.
    EXPECT_EQ(l.at(in("A")).file, 3);                   // f.mov, g.mov, doppio.bin
    EXPECT_EQ(l.at(in("A/B")).file, 1);
    EXPECT_EQ(l.at(in("A/B/C")).file, 1);
    // Levels are kept for three folders below the home, A, A/B and A/B/C. What lies deeper is
    // still added to those three.
    EXPECT_FALSE(l.contains(in("A/B/C/D")));
    EXPECT_FALSE(l.contains(in("Z")));   // the second name of doppio.bin
    // 2 MiB of f.mov and 1 of g.mov. The 3 MiB of doppio.bin enter the level's total of 6 but not
    // its videos.
    EXPECT_EQ(l.at(in("A")).tipi.at("video"), 3 * MiB);
    EXPECT_EQ(l.at(in("A")).byte, 6 * MiB);
    // The media libraries are not walked, neither their files nor their folders.
    EXPECT_EQ(t.byte, 6 * MiB + 400 * 1024 + 100 * 1024 + 2 * MiB + 512 * 1024 +
                          blocchiDi(*this, {"A", "A/B", "A/B/C", "A/B/C/D", "A/B/C/D/E", "Foto", "Foto/gita", "Film",
                                            "Scaricati", "Z"}));

    ASSERT_EQ(t.fotoPerSimili.size(), 1u);
    EXPECT_EQ(t.fotoPerSimili[0].percorso, in("Foto/gita/IMG_1.jpg"));
    ASSERT_EQ(t.installerTrovati.size(), 1u);
    EXPECT_EQ(t.installerTrovati[0].percorso, in("Scaricati/tool-1.2.deb"));
    ASSERT_TRUE(t.perDimensione.contains(3 * MiB));
    // One path, not two: the linked name would otherwise make doppio.bin a candidate duplicate of
    // itself.
    EXPECT_EQ(t.perDimensione.at(3 * MiB).size(), 1u);
}

// Many folders, read by many walkers at once, each counting its own piece of
// the tables: the pieces together are the whole, the lists in path order.
TEST_F(Giro, tabelleUgualiConMoltiLettori) {
    conGrado(GradoControllo::profondo);
    constexpr int cartelle = 64;
    std::int64_t totale = 0;
    std::map<std::int64_t, std::vector<std::string>> attesi;
    for (int i = 0; i < cartelle; ++i) {
        // Numbers from 100 to 163 have three digits each, so the order of creation is also path
        // order and the expected lists need no sorting.
        const std::string c = "Lavoro/c" + std::to_string(100 + i);
        // Sizes go round from 1 to 4 MiB, which gives four sizes with 16 paths each.
        const std::int64_t grande = (1 + i % 4) * MiB;
        // The age grows with i, so c100 holds the newest files and must supply the date of Lavoro
        // as a whole.
        file(c + "/a.bin", grande, giorni(1 + i));
        file(c + "/b.txt", 4096, giorni(1 + i));
        totale += grande + 4096;
        attesi[grande].push_back(in(c + "/a.bin"));
    }
    // The expected date is read back from the disk in whole seconds, as a double like the one in
    // the tables.
    const auto cambiato = [](const std::string& p) {
        struct stat st {};
        EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
        return static_cast<double>(st.st_mtime);
    };
    const TabelleGiro t = percorriFileUtente(corsa());
    std::int64_t proprie = blocchiDi(*this, {"Lavoro"});
    for (int i = 0; i < cartelle; ++i) proprie += blocchiDi(*this, {"Lavoro/c" + std::to_string(100 + i)});
    EXPECT_EQ(t.byte, totale + proprie);
    const LivelloCartella& l = t.livelliPerCartella.at(in("Lavoro"));
    EXPECT_EQ(l.file, 2 * cartelle);
    EXPECT_EQ(l.byte, totale);
    EXPECT_EQ(l.recente, cambiato(in("Lavoro/c100/a.bin")));
    for (int i = 0; i < cartelle; ++i) {
        const std::string c = in("Lavoro/c" + std::to_string(100 + i));
        EXPECT_EQ(t.livelliPerCartella.at(c).file, 2) << c;
        const auto recente = std::find_if(t.recentePerCartella.begin(), t.recentePerCartella.end(),
                                          [&](const auto& r) { return r.first == c; });
        ASSERT_NE(recente, t.recentePerCartella.end()) << c;
        EXPECT_EQ(recente->second, cambiato(c + "/a.bin")) << c;
    }
    EXPECT_TRUE(std::is_sorted(t.recentePerCartella.begin(), t.recentePerCartella.end())) << "in path order, one entry a folder";
    // In a sorted list equal folders would be neighbours, so finding no equal pair proves that no
    // folder has two entries, as would happen if the pieces of two walkers were joined without
    // merging.
    EXPECT_EQ(std::adjacent_find(t.recentePerCartella.begin(), t.recentePerCartella.end(),
                                 [](const auto& a, const auto& b) { return a.first == b.first; }),
              t.recentePerCartella.end());
    std::map<std::int64_t, std::vector<std::string>> trovati;
    // The b.txt files are filtered out, so the test does not depend on whether sizes of 4 KiB are
    // kept. The comparison that follows covers the order of the paths as well.
    for (const auto& [dimensione, percorsi] : t.perDimensione)
        if (dimensione >= MiB) trovati[dimensione] = percorsi;
    EXPECT_EQ(trovati, attesi);
}

// Below the deep grade 300 MiB is enough and 200 is not; offerto.mov would qualify with 310 but
// already belongs to an item.
TEST_F(Giro, fileGrandiSecondoIlGradoESenzaQuelliGiaInUnaVoce) {
    file("Video/lungo.mov", 300 * MiB);
    file("Video/medio.mov", 200 * MiB);
    file("Video/offerto.mov", 310 * MiB);
    offerto("Video/offerto.mov", 310 * MiB);

    auto grandi = giraFileUtente(corsa()).grandi;
    ASSERT_EQ(grandi.size(), 1u);
    EXPECT_EQ(grandi[0].percorso, in("Video/lungo.mov"));
    EXPECT_GE(grandi[0].byte, 300 * MiB);
    ASSERT_TRUE(grandi[0].ultimo);
    // No age was given to the file, so this is the one the fixture uses by default.
    EXPECT_EQ(grandi[0].ultimo->istante(), orologio.fa(giorni(30)));

    conGrado(GradoControllo::profondo);
    grandi = giraFileUtente(corsa()).grandi;
    ASSERT_EQ(grandi.size(), 3u);   // from 100 MiB; nothing is offered in this run
    // The largest comes first: 310 MiB, then 300 and 200.
    EXPECT_EQ(grandi[0].percorso, in("Video/offerto.mov"));
}

// A modification time at the epoch counts as no date, so the folder is returned without one
// instead of appearing last changed in 1970. Leggera, at 10 MiB, is too light to be returned.
TEST_F(Giro, cartellePesantiDaTrecentoMegaSenzaDataQuandoTuttoEraA1970) {
    file("Archivio/vecchio.tar", 320 * MiB);
    impostaModifica(casa() / "Archivio/vecchio.tar", Orologio::Istante{});
    file("Leggera/poco.bin", 10 * MiB);
    const auto cartelle = giraFileUtente(corsa()).cartelle;
    ASSERT_EQ(cartelle.size(), 1u);
    EXPECT_EQ(cartelle[0].percorso, in("Archivio"));
    EXPECT_EQ(cartelle[0].file, 1);
    EXPECT_FALSE(cartelle[0].recente);
    // The .tar is the folder's one file, so its type accounts for the whole weight.
    EXPECT_EQ(cartelle[0].tipi.at("archivi"), cartelle[0].byte);
}

TEST_F(Giro, righeDiAvanzamentoDelGiro) {
    conGrado(GradoControllo::profondo);
    for (const char* c : {"Documenti", "Immagini"}) fs::create_directories(casa() / c);
    auto c = corsa();
    // The function finds no fingerprint, but its presence together with the deep grade is enough
    // for the photo step to run and give the last line.
    c.improntaFoto = [](const std::string&) { return std::optional<ImprontaFoto>{}; };
    giraFileUtente(c);
    // The roots share a stretch of 0.3 starting at 0.42, so the second of two begins at 0.57. The
    // comparison of doubles is exact, hence the sum is written out as it is and not as its rounded
    // result. Empty roots still get their line.
    const std::vector<std::pair<std::string, double>> attese{
        {"Giro dei tuoi file: Documenti", 0.42},
        {"Giro dei tuoi file: Immagini", 0.42 + 0.3 / 2},
        {"Guardo le compilazioni dei progetti", 0.74},
        {"Si raggruppano i pacchetti e gli installer", 0.77},
        {"Cerco le generazioni nelle prove", 0.79},
        {"Guardo i Download", 0.81},
        {"Cerco i doppioni", 0.83},
        {"Cerco le foto simili", 0.845},
    };
    EXPECT_EQ(avanzamenti, attese);
}

TEST_F(Giro, sottoalberoIllegibileSaltatoIlRestoContato) {
    file("Documenti/aperta/x.bin", 60 * MiB);
    file("Documenti/chiusa/y.bin", 60 * MiB);
    fs::permissions(casa() / "Documenti/chiusa", fs::perms::none);
    // The walk runs as a user who may enter everything but the closed folder.
    for (fs::path p = casa(); p != p.parent_path() && p != fs::temp_directory_path(); p = p.parent_path())
        fs::permissions(p, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(casa() / "Documenti/aperta", fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    const auto c = corsa();
    // Permission bits do not stop root, so the walk runs in a child that gives up its privileges.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The group goes first: once the user is changed the process may no longer change its
        // group. The switch needs a test run by root; otherwise the child ends with 2, distinct
        // from the 1 of a wrong result.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
        const TabelleGiro t = percorriFileUtente(c);
        // A failed check in the child would not reach the parent's results, so the outcome travels
        // in the exit status. The open file weighs 60 MiB and the closed one would bring the total
        // to at least 120, which sets the two bounds. _exit skips the destructors and exit
        // handlers of the copied process.
        const bool soloAperta = t.perDimensione.size() == 1 &&
                                t.perDimensione.begin()->second == std::vector<std::string>{in("Documenti/aperta/x.bin")};
        ::_exit(soloAperta && t.byte >= 60 * MiB && t.byte < 120 * MiB ? 0 : 1);
    }
    int stato = 0;
    ::waitpid(pid, &stato, 0);
    // Access is given back before the assertions, so the temporary folder can be removed even when
    // one of them ends the test.
    fs::permissions(casa() / "Documenti/chiusa", fs::perms::owner_all);
    ASSERT_TRUE(WIFEXITED(stato));
    EXPECT_EQ(WEXITSTATUS(stato), 0);
}

TEST_F(Giro, nomiNonUtf8ContatiMaMaiOfferti) {
    // The byte 0xff cannot occur in valid UTF-8.
    const std::string nome = std::string("Documenti/rotto\xff") + ".bin";
    file(nome, 60 * MiB);
    file("Documenti/copia.bin", 60 * MiB);
    const TabelleGiro t = percorriFileUtente(corsa());
    EXPECT_EQ(t.byte, 120 * MiB + blocchiDi(*this, {"Documenti"}));
    ASSERT_TRUE(t.perDimensione.contains(60 * MiB));
    // Both files have the same size, so without the rule this list would hold two paths. The one
    // with the broken name counts in the total above and is missing here.
    EXPECT_EQ(t.perDimensione.at(60 * MiB), std::vector<std::string>{in("Documenti/copia.bin")});
}

}  // namespace
}  // namespace velto::prova

#include "motore/Pulizia/AzioniPulizia.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "motore/Analisi/PesoPercorso.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/Formato/Lingua.h"
#include "motore/Pulizia/Cestino.h"
#include "piattaforma/InfoCestino.h"
#include "motore/Analisi/ComandoPermesso.h"
#include "motore/Pulizia/RimuoviAlbero.h"
#include "motore/Pulizia/TestiPulizia.h"
#include "supporto/Fixture.h"
#include "supporto/ProcessiDiProva.h"

namespace velto {
namespace {

namespace fs = std::filesystem;
using Azione = VoceSpazio::Azione;

// Names that break anything that hands a path to a shell or a line to a log.
const std::vector<std::string> nomiOstili{"-rf", "a'b\"c", "$(touch PRESO)", "`touch PRESO`", "riga\nnuova", " spazio ",
                                          "\\barra"};

// The blocks a file holds, as du counts them.
std::int64_t blocchi(const fs::path& p) {
    struct stat st{};
    return ::lstat(p.c_str(), &st) == 0 ? static_cast<std::int64_t>(st.st_blocks) * 512 : -1;
}

class Azioni : public ::testing::Test {
protected:
    void SetUp() override { impostaLingua(Lingua{"it_IT", "Europe/Rome"}); }
    void TearDown() override {
        impostaLingua(std::nullopt);
        impostaCartelleRiservate({});
    }
    fs::path c(const std::string& nome) const { return luoghi_.casa() / "Library/Caches" / nome; }
    PassoPulizia passo(Azione azione, std::vector<fs::path> esistenti, std::int64_t byte = 2'000'000) const {
        PassoPulizia p;
        p.voce.id = "v";
        p.voce.titolo = "Cache di prova";
        p.voce.byte = byte;
        p.voce.azione = std::move(azione);
        for (const auto& e : esistenti) p.esistenti.push_back(e.string());
        p.voce.percorsi = p.esistenti;
        return p;
    }
    prova::LuoghiDiProva luoghi_;
    EsitoSpazio esito_;
};

TEST_F(Azioni, AlberoToltoSenzaSeguireICollegamenti) {
    const fs::path fuori = luoghi_.casa() / "fuori";
    prova::scriviFile(fuori / "tieni.txt", "resta");
    const fs::path albero = c("albero");
    for (const auto& n : nomiOstili) prova::scriviFile(albero / "profondo/ancora" / n, "x");
    fs::create_directory_symlink(fuori, albero / "verso-fuori");
    fs::create_symlink(fuori / "tieni.txt", albero / "profondo/file-fuori");
    fs::create_symlink(albero / "non-esiste", albero / "appeso");
    ::mkfifo((albero / "tubo").c_str(), 0600);

    EXPECT_TRUE(rimuoviAlbero(albero.string()));
    EXPECT_FALSE(fs::exists(fs::symlink_status(albero)));
    EXPECT_EQ(prova::leggiFile(fuori / "tieni.txt"), "resta");
    EXPECT_FALSE(fs::exists(luoghi_.casa() / "PRESO"));

    // A link given as the path is removed as a link.
    fs::create_directory_symlink(fuori, c("collegamento"));
    EXPECT_TRUE(rimuoviAlbero(c("collegamento").string()));
    EXPECT_TRUE(fs::exists(fuori / "tieni.txt"));
    // Vanished, the root, "." and "..": nothing happens.
    for (const std::string& p : {c("sparito").string(), std::string("/"), c(".").string(), c("..").string()})
        EXPECT_FALSE(rimuoviAlbero(p)) << p;
    EXPECT_TRUE(fs::exists(luoghi_.casa()));
}

TEST_F(Azioni, UnaCartellaCollegataSulCamminoNonPortaAltrove) {
    // ~/Library/Caches replaced by a link to another tree: neither the tree
    // removal, nor the emptying, nor the move to the Trash reach through it.
    const fs::path altrove = luoghi_.casa() / "altrove";
    prova::scriviFile(altrove / "albero/tieni.txt", "resta");
    fs::create_directories(luoghi_.casa() / "Library");
    fs::create_directory_symlink(altrove, luoghi_.casa() / "Library/Caches");
    EXPECT_FALSE(rimuoviAlbero(c("albero").string()));
    EXPECT_EQ(svuotaCartella(c("albero").string()).svuotati, 0);
    EXPECT_TRUE(spostaNelCestino((c("albero") / "tieni.txt").string()));   // refused, with its reason
    EXPECT_EQ(prova::leggiFile(altrove / "albero/tieni.txt"), "resta");
}

// In a child with mounts of its own: a tmpfs and a bind mount of the same
// file system inside the tree stay as they are, the rest goes.
TEST_F(Azioni, AlberoNonPassaAUnAltroMontaggio) {
    const fs::path albero = c("albero");
    prova::scriviFile(albero / "via.txt", "x");
    fs::create_directories(albero / "tmpfs");
    fs::create_directories(albero / "legato");
    prova::scriviFile(luoghi_.casa() / "sorgente/dentro.txt", "y");
    const pid_t figlio = ::fork();
    if (figlio == 0) {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) _exit(77);
        if (::mount("velto", (albero / "tmpfs").c_str(), "tmpfs", 0, nullptr) != 0) _exit(77);
        if (::mount((luoghi_.casa() / "sorgente").c_str(), (albero / "legato").c_str(), nullptr, MS_BIND, nullptr) != 0)
            _exit(77);
        prova::scriviFile(albero / "tmpfs/nel-tmpfs.txt", "z");
        auto restano = [&] {
            return fs::exists(albero / "tmpfs/nel-tmpfs.txt") && fs::exists(albero / "legato/dentro.txt");
        };
        // The mount point itself as the path, then as an entry of an emptied folder, then inside a tree.
        if (rimuoviAlbero((albero / "tmpfs").string()) || !restano()) _exit(1);
        const ConteggioSvuotati conta = svuotaCartella(albero.string());
        if (conta.svuotati != 1 || conta.falliti != 2 || !restano()) _exit(2);
        prova::scriviFile(albero / "via.txt", "x");
        const bool tolto = rimuoviAlbero(albero.string());
        _exit(!tolto && restano() && !fs::exists(albero / "via.txt") ? 0 : 3);
    }
    int stato = 0;
    ::waitpid(figlio, &stato, 0);
    if (WIFEXITED(stato) && WEXITSTATUS(stato) == 77) GTEST_SKIP() << "no mount namespace here";
    EXPECT_TRUE(WIFEXITED(stato));
    EXPECT_EQ(WEXITSTATUS(stato), 0);
    EXPECT_TRUE(fs::exists(luoghi_.casa() / "sorgente/dentro.txt"));
}

TEST_F(Azioni, EliminaContaPerPercorso) {
    prova::scriviFile(c("uno"), "x");
    struct stat st{};
    ASSERT_EQ(::stat(c("uno").c_str(), &st), 0);
    // One path went, one stayed: one line says both, among the items done in
    // part, and no done or skipped line stands beside it.
    EXPECT_EQ(eseguiAzione(passo(Azione::elimina(), {c("uno"), c("sparito")}), esito_), std::nullopt);
    EXPECT_TRUE(esito_.fatte.empty());
    EXPECT_EQ(esito_.inParte, std::vector<std::string>{"Cache di prova · " + testoByte(st.st_blocks * 512) +
                                                     " · eliminato in parte: 1 di 2 via, 1 non si è cancellato: "
                                                     "resta ~/Library/Caches/sparito (non c'è più)"});
    EXPECT_TRUE(esito_.saltate.empty());
    EsitoSpazio interi;
    prova::scriviFile(c("due"), "x");
    const std::int64_t due = blocchi(c("due"));
    EXPECT_EQ(eseguiAzione(passo(Azione::elimina(), {c("due")}), interi), std::nullopt);
    // What went, never the 2 MB the analysis had found.
    EXPECT_EQ(interi.fatte, std::vector<std::string>{"Cache di prova · " + testoByte(due) + " · eliminato (1 elemento)"});
    EXPECT_TRUE(interi.saltate.empty());

    EsitoSpazio vuoto;
    EXPECT_EQ(eseguiAzione(passo(Azione::elimina(), {luoghi_.casa() / "Documents"}), vuoto), "non si è cancellata");
    EXPECT_TRUE(vuoto.fatte.empty() && vuoto.saltate.empty());
    EXPECT_EQ(eseguiAzione(passo(Azione::elimina(), {}), vuoto), "non si è cancellata");
}

TEST_F(Azioni, SvuotaTieneLaCartella) {
    for (const auto& n : nomiOstili) prova::scriviFile(c("piena") / n / "f", "x");
    prova::scriviFile(c("piena/.nascosto"), "x");
    fs::create_directories(c("vuota"));
    prova::scriviFile(c("riservata/segreto"), "x");
    impostaCartelleRiservate({c("riservata").string()});
    prova::scriviFile(luoghi_.casa() / "altrove/resta", "x");
    fs::create_directory_symlink(luoghi_.casa() / "altrove", c("collegamento"));

    EXPECT_EQ(eseguiAzione(passo(Azione::svuota(), {c("piena"), c("vuota"), c("riservata"), c("collegamento")}), esito_),
              std::nullopt);
    EXPECT_TRUE(fs::exists(luoghi_.casa() / "altrove/resta"));
    EXPECT_GT(esito_.rimossi, 0);
    EXPECT_EQ(esito_.fatte, std::vector<std::string>{"Cache di prova · " + testoByte(esito_.rimossi) + " · svuotato (8 elementi)"});
    EXPECT_TRUE(fs::is_empty(c("piena")));
    EXPECT_TRUE(fs::exists(c("riservata/segreto")));

    EsitoSpazio vuoto;
    EXPECT_EQ(eseguiAzione(passo(Azione::svuota(), {c("vuota")}), vuoto), std::nullopt);
    EXPECT_EQ(vuoto.fatte, std::vector<std::string>{"Cache di prova · " + testoByte(0) + " · svuotato (0 elementi)"});
}

// Every entry fails for a user who may not remove them: run as uid 65534.
TEST_F(Azioni, SvuotaSenzaDirittiNonSiSvuota) {
    if (::getuid() != 0) GTEST_SKIP() << "needs root to drop to another user";
    prova::CartellaTemporanea aperta;
    fs::permissions(aperta.percorso(), fs::perms::all & ~fs::perms::others_write & ~fs::perms::group_write);
    prova::scriviFile(aperta / "cartella/a", "x");
    prova::scriviFile(aperta / "cartella/b", "x");
    EXPECT_TRUE(prova::comeNessuno([&] {
        EsitoSpazio e;
        const auto motivo = eseguiAzione(passo(Azione::svuota(), {aperta / "cartella"}), e);
        const std::string dentro = (aperta / "cartella").string();
        // Nothing went: one skipped line, no done line beside it.
        const bool atteso = motivo == std::optional<std::string>("non si è svuotata") && e.fatte.empty() &&
                            e.saltate.size() == 1 &&
                            e.saltate[0].starts_with("Cache di prova: 2 elementi non si sono cancellati: ") &&
                            e.saltate[0].find(dentro + "/a (è di root: permesso negato)") != std::string::npos &&
                            e.saltate[0].find(dentro + "/b (è di root: permesso negato)") != std::string::npos;
        if (!atteso) std::fprintf(stderr, "%s\n", e.saltate.empty() ? "-" : e.saltate[0].c_str());
        return atteso;
    }));
    EXPECT_TRUE(fs::exists(aperta / "cartella/a"));
}

// A cache emptied by a tool once run as root: what the user may remove goes,
// and the log tells in one line how much went, what stayed and why: never a
// done line beside a skipped one for the same item.
TEST_F(Azioni, AlberoToltoInParteDiceCosaRestaEPerche) {
    if (::getuid() != 0) GTEST_SKIP() << "needs root to drop to another user";
    prova::CartellaTemporanea aperta;
    fs::permissions(aperta.percorso(), fs::perms::all & ~fs::perms::others_write & ~fs::perms::group_write);
    const fs::path pip = aperta / "pip";
    for (const char* n : {"a.whl", "http/1/b", "http/2/c"}) prova::scriviFile(pip / n, std::string(5000, 'x'));
    prova::scriviFile(pip / "http/di-root/d", "x");
    std::int64_t byteDellUtente = 0;
    for (const auto& v : fs::recursive_directory_iterator(pip)) {
        if (v.path().string().find("di-root") != std::string::npos) continue;
        if (::chown(v.path().c_str(), 65534, 65534) != 0) FAIL();
        struct stat st{};
        // What went: the files, and the folders emptied whole (pip/http stays around what is root's).
        if (v.path() != pip / "http" && ::stat(v.path().c_str(), &st) == 0) byteDellUtente += st.st_blocks * 512;
    }
    ASSERT_EQ(::chown(pip.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chown((pip / "http/di-root").c_str(), 0, 0), 0);
    const std::string fatta = "Cache di prova · " + testoByte(byteDellUtente) +
                              " · eliminato in parte: resta " +
                              (pip / "http/di-root/d").string() + " (è di root: permesso negato)";
    EXPECT_TRUE(prova::comeNessuno([&] {
        EsitoSpazio e;
        const auto motivo = eseguiAzione(passo(Azione::elimina(), {pip}), e);
        const bool atteso = !motivo && e.inParte == std::vector<std::string>{fatta} && e.fatte.empty() && e.saltate.empty();
        if (!atteso) std::fprintf(stderr, "%s\n", ::testing::PrintToString(e.inParte).c_str());
        return atteso;
    }));
    EXPECT_FALSE(fs::exists(pip / "a.whl"));
    EXPECT_FALSE(fs::exists(pip / "http/1"));
    EXPECT_TRUE(fs::exists(pip / "http/di-root/d"));
}

TEST_F(Azioni, CestinoDellaScrivania) {
    const fs::path x = luoghi_.casa() / "Scaricati/foto.jpg";
    const fs::path y = luoghi_.casa() / "Altro/foto.jpg";
    const fs::path z = luoghi_.casa() / "Altro" / "riga\nnuova %";
    prova::scriviFile(x, "1");
    prova::scriviFile(y, "2");
    prova::scriviFile(z, "3");
    const std::int64_t spostati = blocchi(x) + blocchi(y) + blocchi(z);
    EXPECT_EQ(eseguiAzione(passo(Azione::cestino(), {x, y, z, c("sparito")}, 1'500'000'000), esito_), std::nullopt);
    // What moved, weighed as it went; never the 1,5 GB of the plan, of which a part stayed.
    EXPECT_EQ(esito_.nelCestino, spostati);
    EXPECT_EQ(esito_.rimossi, 0);   // still on the disk until the Trash is emptied
    // Moved in part: one line with what went and what stayed.
    EXPECT_TRUE(esito_.fatte.empty());
    EXPECT_EQ(esito_.inParte, std::vector<std::string>{"Cache di prova · " + testoByte(spostati) +
                                                       " · nel Cestino in parte (3 elementi), "
                                                       "1 elemento non è andato nel Cestino"});
    EXPECT_TRUE(esito_.saltate.empty());

    const fs::path cestino = luoghi_.luoghi().cestino();
    EXPECT_EQ(prova::leggiFile(cestino / "files/foto.jpg"), "1");
    EXPECT_EQ(prova::leggiFile(cestino / "files/foto.2.jpg"), "2");
    EXPECT_EQ(prova::leggiFile(cestino / "files" / "riga\nnuova %"), "3");
    const std::string info = prova::leggiFile(cestino / "info/foto.2.jpg.trashinfo");
    EXPECT_TRUE(info.starts_with("[Trash Info]\nPath=" + y.string() + "\nDeletionDate=")) << info;
    EXPECT_NE(prova::leggiFile(cestino / "info" / "riga\nnuova %.trashinfo").find("/riga%0Anuova%20%25\n"),
              std::string::npos);
    EXPECT_EQ(fs::status(cestino).permissions() & fs::perms::all, fs::perms::owner_all);

    EsitoSpazio nulla;
    EXPECT_EQ(eseguiAzione(passo(Azione::cestino(), {}), nulla), "non è andata nel Cestino");
    EXPECT_EQ(nulla.nelCestino, 0);
}

// A step of a copy kept online, from an old plan: nothing here keeps one, so
// the step is left whole, with its reason.
TEST_F(Azioni, AlleggerisciLasciaTuttoSulComputer) {
    prova::scriviFile(c("documenti/a"), "resta");
    const std::string motivo = "su questo computer nessun file resta in rete se lo togli: resta dov'è";
    EXPECT_EQ(eseguiAzione(passo(Azione::alleggerisci(), {c("documenti")}), esito_), motivo);
    EXPECT_EQ(esito_.saltate, std::vector<std::string>{"Cache di prova: " + motivo});
    EXPECT_TRUE(esito_.fatte.empty() && esito_.inParte.empty());
    EXPECT_EQ(prova::leggiFile(c("documenti/a")), "resta");
}

TEST(ComandiPermessi, SoloLeFormeDellAnalisi) {
    const std::string uuid = "5C2B1E4A-9F3D-4E1B-8A7C-0D6E2F1A3B4C";
    const std::vector<std::pair<std::string, bool>> casi{
        {"brew cleanup -s --prune=all", true},
        {"brew  cleanup   -s --prune=all ", true},
        // No source here offers the other system's simulator tool: none of its shapes passes.
        {"xcrun simctl delete " + uuid, false},
        {"xcrun simctl erase " + uuid, false},
        {"xcrun simctl runtime delete " + uuid, false},
        {"brew cleanup", false},
        {"brew cleanup -s --prune=all; rm -rf ~", false},
        {"brew\tcleanup -s --prune=all", false},
        {"brew install wget", false},
        {"rm -rf /", false},
        {"", false},
        {"   ", false},
        {"brew cleanup -s --prune=all" + std::string(480, ' '), false},
    };
    for (const auto& [testo, ammesso] : casi) EXPECT_EQ(comandoAmmesso(testo).has_value(), ammesso) << testo;
    EXPECT_EQ(comandoAmmesso("brew  cleanup -s --prune=all")->argomenti,
              (std::vector<std::string>{"cleanup", "-s", "--prune=all"}));
}

TEST_F(Azioni, ComandoEseguitoSenzaShell) {
    const fs::path radice = luoghi_.radice();
    prova::scriviStrumentoFinto(radice / "opt/homebrew/bin/brew", "printf '%s|' \"$@\" > \"$(dirname \"$0\")/visto\"");

    EXPECT_EQ(eseguiAzione(passo(Azione::comandoDi("brew cleanup  -s --prune=all"), {}), esito_), std::nullopt);
    EXPECT_EQ(prova::leggiFile(radice / "opt/homebrew/bin/visto"), "cleanup|-s|--prune=all|");
    // What a command frees only the tool knows: the line gives no figure for it.
    EXPECT_EQ(esito_.fatte, std::vector<std::string>{"Cache di prova · eseguito «brew cleanup  -s --prune=all»"});

    // A failing run is told with the start of what it printed.
    prova::scriviStrumentoFinto(radice / "opt/homebrew/bin/brew", "head -c 500 /dev/zero | tr '\\0' x; exit 1");
    const std::string comando = "brew cleanup -s --prune=all";
    EXPECT_EQ(eseguiAzione(passo(Azione::comandoDi(comando), {}), esito_), "il comando non è riuscito");
    const std::string atteso = "Cache di prova: «" + comando + "» non è riuscito (" + std::string(120, 'x') + ")";
    ASSERT_EQ(esito_.saltate.size(), 1u);
    EXPECT_EQ(esito_.saltate[0], atteso);

    EsitoSpazio rifiutato;
    EXPECT_EQ(eseguiAzione(passo(Azione::comandoDi("rm -rf /"), {}), rifiutato), "il comando non è riuscito");
    EXPECT_EQ(rifiutato.saltate, std::vector<std::string>{"Cache di prova: «rm -rf /» non è riuscito (comando non previsto)"});
}

// Emptying a Trash whose folder holds a root-owned part: the other items and
// their records go, the folder goes in part and keeps its record (else the
// file manager no longer knows it), and the line counts Trash items.
TEST_F(Azioni, CestinoSvuotatoInParteTieneIlRecordDiQuelCheResta) {
    if (::getuid() != 0) GTEST_SKIP() << "needs root to drop to another user";
    prova::CartellaTemporanea aperta;
    fs::permissions(aperta.percorso(), fs::perms::all & ~fs::perms::others_write & ~fs::perms::group_write);
    const fs::path t = aperta / "Trash";
    for (const char* n : {"a.txt", "b.txt", "progetto-vecchio/note.md", "progetto-vecchio/di-root/build.log"})
        prova::scriviFile(t / "files" / n, "x");
    fs::create_directories(t / "files/cartella-vuota");
    for (const char* n : {"a.txt", "b.txt", "progetto-vecchio", "cartella-vuota"})
        prova::scriviFile(t / "info" / (std::string(n) + ".trashinfo"), "[Trash Info]\n");
    for (const auto& v : fs::recursive_directory_iterator(aperta.percorso()))
        if (v.path().string().find("di-root") == std::string::npos && ::chown(v.path().c_str(), 65534, 65534) != 0) FAIL();
    PassoPulizia p = passo(Azione::elimina(), {});
    p.voce.titolo = "Svuota il Cestino (4 elementi)";
    // A record listed before its item is still weighed against what its item left.
    for (const char* e : {"info/progetto-vecchio.trashinfo", "files/a.txt", "files/b.txt", "files/progetto-vecchio",
                          "files/cartella-vuota", "info/a.txt.trashinfo", "info/b.txt.trashinfo",
                          "info/cartella-vuota.trashinfo"})
        p.esistenti.push_back((t / e).string());
    const std::string fine = " · eliminato in parte: 3 di 4 via, 1 in parte: resta " +
                             (t / "files/progetto-vecchio/di-root/build.log").string() + " (è di root: permesso negato)";
    EXPECT_TRUE(prova::comeNessuno([&] {
        EsitoSpazio e;
        const bool atteso = !eseguiAzione(p, e) && e.fatte.empty() && e.inParte.size() == 1 && e.saltate.empty() &&
                            e.inParte[0].starts_with("Svuota il Cestino (4 elementi) · ") &&
                            e.inParte[0].ends_with(fine);
        if (!atteso) std::fprintf(stderr, "%s\n", ::testing::PrintToString(e.inParte).c_str());
        return atteso;
    }));
    std::set<std::string> restano;
    for (const auto& v : fs::recursive_directory_iterator(t)) restano.insert(fs::relative(v.path(), t).string());
    EXPECT_EQ(restano, (std::set<std::string>{"files", "info", "files/progetto-vecchio", "files/progetto-vecchio/di-root",
                                              "files/progetto-vecchio/di-root/build.log",
                                              "info/progetto-vecchio.trashinfo"}));
}

TEST(TestiAzioni, ConteggioInParteNelleVociDellaRiga) {
    const struct {
        std::int64_t interi, inParte, nonToccati;
        const char* atteso;
    } casi[] = {
        {3, 1, 0, "3 di 4 via, 1 in parte"},
        {1, 2, 1, "1 di 4 via, 2 in parte, 1 non si è cancellato"},
        {2, 0, 3, "2 di 5 via, 3 non si sono cancellati"},
        {0, 2, 0, "2 in parte"},
        {0, 1, 0, ""},   // one entry: the line says only what stayed
    };
    for (const auto& c : casi) EXPECT_EQ(conteggioInParte(c.interi, c.inParte, c.nonToccati), c.atteso) << c.atteso;
}

TEST(TestiAzioni, ConteggioEPrimiCaratteri) {
    EXPECT_EQ(testoConteggio(1), "1 elemento");
    EXPECT_EQ(testoConteggio(0), "0 elementi");
    EXPECT_EQ(primiCaratteri("però è così", 5), "però ");
    EXPECT_EQ(primiCaratteri("abc", 120), "abc");
    EXPECT_EQ(percorsoPerCestino("/a b/ç%"), "/a%20b/%C3%A7%25");
}

}  // namespace
}  // namespace velto

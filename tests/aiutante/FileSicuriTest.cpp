#include "aiutante/FileSicuri.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

#include "piattaforma/Processo.h"
#include "piattaforma/Testo.h"
#include "supporto/Fixture.h"
#include "SupportoAiutante.h"

namespace velto {
namespace {

namespace fs = std::filesystem;
using prova::CartellaTemporanea;
using prova::scriviFile;
using T = ErroreAiutante::Tipo;

template <typename F>
std::string erroreDi(F&& f) {
    try {
        f();
    } catch (const ErroreAiutante& e) {
        return e.descrizione();
    }
    return "(nessun errore)";
}

TEST(FileSicuri, ComponentiRifiutanoRadiceRelativiEPuntini) {
    EXPECT_EQ(FileSicuri::componenti("//a//b/"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(FileSicuri::componenti("/a/.x/..y"), (std::vector<std::string>{"a", ".x", "..y"}));
    for (const std::string& p : std::vector<std::string>{"/", "//", "", "a/b", "/a/../b", "/a/./b", "/..", "/a/.", std::string("/a\0b", 4)})
        EXPECT_EQ(erroreDi([&] { FileSicuri::componenti(p); }), "percorso non valido: " + nomeSenzaEquivoci(p)) << p;
}

TEST(FileSicuri, UnCollegamentoInQualsiasiPuntoDelPercorsoERifiutato) {
    for (const std::string dove : {"a", "a/b", "a/b/c"}) {
        CartellaTemporanea t;
        fs::create_directories(t / "radice/a/b/c");
        fs::create_directories(t / "altrove/a/b/c");
        fs::remove_all(t / "radice" / dove);
        fs::create_directory_symlink(t / "altrove" / dove, t / "radice" / dove);
        const FileSicuri file((t / "radice").string());
        EXPECT_EQ(erroreDi([&] { file.raggiungiCartella("/a/b/c"); }), "c'è un collegamento nel percorso: /a/b/c")
            << dove;
    }
    // A file where a folder should be reads the same way.
    CartellaTemporanea t;
    scriviFile(t / "a", "x");
    EXPECT_EQ(erroreDi([&] { FileSicuri(t.percorso().string()).raggiungiCartella("/a/b"); }),
              "c'è un collegamento nel percorso: /a/b");
}

TEST(FileSicuri, RimuovereUnCollegamentoTogliIlCollegamentoENonLaMeta) {
    CartellaTemporanea t;
    scriviFile(t / "meta/tesoro", "non toccare");
    fs::create_directories(t / "cartella");
    fs::create_directory_symlink(t / "meta", t / "cartella/collegamento");
    const FileSicuri file(t.percorso().string());
    file.rimuovi("/cartella/collegamento", {.soloFile = true, .etaMinima = 0, .ancheRecenti = true});
    EXPECT_FALSE(fs::exists(fs::symlink_status(t / "cartella/collegamento")));
    EXPECT_EQ(prova::leggiFile(t / "meta/tesoro"), "non toccare");
    // Emptying a folder that holds a link to a tree leaves the tree whole.
    fs::create_directory_symlink(t / "meta", t / "cartella/ancora");
    file.svuota("/cartella");
    EXPECT_TRUE(fs::is_empty(t / "cartella"));
    EXPECT_TRUE(fs::exists(t / "meta/tesoro"));
}

TEST(FileSicuri, SoloFileRifiutaUnaCartella) {
    CartellaTemporanea t;
    fs::create_directories(t / "r/sotto");
    const FileSicuri file(t.percorso().string());
    EXPECT_EQ(erroreDi([&] { file.rimuovi("/r/sotto", {.soloFile = true, .etaMinima = 0, .ancheRecenti = true}); }),
              "fuori dalla lista: /r/sotto (è una cartella)");
    EXPECT_TRUE(fs::is_directory(t / "r/sotto"));
}

TEST(FileSicuri, NonAttraversaUnMontaggioNeUnBindMount) {
    CartellaTemporanea t;
    scriviFile(t / "cache/prima", std::string(5000, 'x'));
    prova::MontaggioDiProva montaggio(t / "cache/montato");
    if (!montaggio.montato()) GTEST_SKIP() << "mount non permesso qui";
    scriviFile(t / "cache/montato/dentro", std::string(100000, 'y'));
    const FileSicuri file(t.percorso().string());

    const auto c = file.raggiungiCartella("/cache");
    EXPECT_EQ(FileSicuri::pesoAlbero(c.descrittore.get(), "montato", c.dispositivo),
              prova::allocatiDi(t / "cache/montato"));
    EXPECT_EQ(erroreDi([&] { FileSicuri::cancellaAlbero(c.descrittore.get(), "montato", c.dispositivo); }),
              "porta su un altro disco: montato");
    EXPECT_TRUE(fs::exists(t / "cache/montato/dentro"));

    // A bind mount of the same file system keeps the device number: still another mount.
    fs::create_directories(t / "fonte/profonda");
    scriviFile(t / "fonte/profonda/vittima", "resta");
    fs::create_directories(t / "albero/legato");
    ASSERT_EQ(mount((t / "fonte").c_str(), (t / "albero/legato").c_str(), nullptr, MS_BIND, nullptr), 0);
    EXPECT_EQ(erroreDi([&] { file.rimuovi("/albero", {.soloFile = false, .etaMinima = 0, .ancheRecenti = true}); }),
              "porta su un altro disco: legato");
    umount2((t / "albero/legato").c_str(), MNT_DETACH);
    EXPECT_EQ(prova::leggiFile(t / "fonte/profonda/vittima"), "resta");
}

TEST(FileSicuri, IlPesoConcordaConDu) {
    CartellaTemporanea t;
    for (int i = 0; i < 30; ++i) scriviFile(t / ("albero/d" + std::to_string(i % 4) + "/f" + std::to_string(i)),
                                             std::string(static_cast<std::size_t>(i) * 997, 'z'));
    fs::create_directory_symlink("/etc", t / "albero/collegamento");
    RichiestaProcesso r;
    r.eseguibile = "/usr/bin/du";
    r.argomenti = {"-sxPB1", (t / "albero").string()};
    const auto du = eseguiProcesso(r);
    ASSERT_EQ(du.stato, 0);
    EXPECT_EQ(FileSicuri(t.percorso().string()).peso("/albero"), std::stoll(du.uscita));
    EXPECT_EQ(FileSicuri(t.percorso().string()).peso("/mancante"), -1);
}

TEST(FileSicuri, ConsegnaTrovaIlPrimoNomeLibero) {
    CartellaTemporanea t;
    scriviFile(t / "resti/x/dentro", "abc");
    fs::create_directories(t / "cestino/x");
    fs::create_directories(t / "cestino/x 2");
    const FileSicuri file(t.percorso().string());
    const Consegnato c = file.consegna("/resti/x", "/cestino", 65534, 65534);
    EXPECT_EQ(c.nome, "x 3");
    EXPECT_GT(c.byte, 0);
    struct stat st {};
    ASSERT_EQ(lstat((t / "cestino/x 3/dentro").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    ASSERT_EQ(lstat((t / "cestino/x 3").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_TRUE(fs::is_empty(t / "cestino/x"));
}

TEST(FileSicuri, SpostareNonSostituisceMai) {
    CartellaTemporanea t;
    scriviFile(t / "a/voce", "nuovo");
    scriviFile(t / "b/voce", "vecchio");
    const FileSicuri file(t.percorso().string());
    EXPECT_EQ(erroreDi([&] { file.sposta("/a/voce", "/b", "voce"); }), "il posto è già occupato: /b/voce");
    EXPECT_EQ(prova::leggiFile(t / "a/voce"), "nuovo");
    EXPECT_EQ(prova::leggiFile(t / "b/voce"), "vecchio");
}

TEST(FileSicuri, LetturaPiccolaSoloDiUnFileRegolareDelProprietario) {
    CartellaTemporanea t;
    scriviFile(t / "q/giusto", std::string(4095, 'a'));
    scriviFile(t / "q/grande", std::string(4096, 'a'));
    scriviFile(t / "q/altrui", "x");
    ASSERT_EQ(chown((t / "q/altrui").c_str(), 65534, 65534), 0);
    fs::create_symlink(t / "q/giusto", t / "q/collegamento");
    ASSERT_EQ(mkfifo((t / "q/tubo").c_str(), 0600), 0);
    const FileSicuri file(t.percorso().string());
    EXPECT_EQ(file.leggiFilePiccolo("/q", "giusto", geteuid()).size(), 4095u);
    for (const std::string nome : {"grande", "altrui", "tubo"})
        EXPECT_EQ(erroreDi([&] { file.leggiFilePiccolo("/q", nome, geteuid()); }), "fuori dalla lista: " + nome);
    EXPECT_NE(erroreDi([&] { file.leggiFilePiccolo("/q", "collegamento", geteuid()); }), "(nessun errore)");
}

TEST(FileSicuri, NomiCheNonSonoUtf8SiTolgonoComunque) {
    CartellaTemporanea t;
    const std::string strano = "rapporto-\xff\xfe.ips";
    scriviFile(t / "cache" / strano, std::string(3000, 'q'));
    scriviFile(t / "cache" / ("cartella\x80") / "dentro", "q");
    const FileSicuri file(t.percorso().string());
    EXPECT_EQ(FileSicuri::voci(file.raggiungiCartella("/cache").descrittore.get()).size(), 2u);
    EXPECT_GT(file.svuota("/cache"), 0);
    EXPECT_TRUE(fs::is_empty(t / "cache"));
    // Only the message escapes the bytes; the file went all the same.
    EXPECT_EQ(erroreDi([&] { file.rimuovi("/cache/" + strano, {.soloFile = true, .etaMinima = 0, .ancheRecenti = true}); }),
              "/cache/rapporto-\\xFF\\xFE.ips: non c'è");
}

// Builds a chain of `livelli` folders "d" below `base`, with a file at the bottom.
void alberoProfondo(const fs::path& base, int livelli) {
    fs::create_directories(base);
    int fd = open(base.c_str(), O_RDONLY | O_DIRECTORY);
    for (int i = 0; i < livelli; ++i) {
        ASSERT_EQ(mkdirat(fd, "d", 0755), 0);
        const int prossimo = openat(fd, "d", O_RDONLY | O_DIRECTORY);
        close(fd);
        fd = prossimo;
    }
    const int f = openat(fd, "fondo", O_WRONLY | O_CREAT, 0644);
    ASSERT_EQ(write(f, "x", 1), 1);
    close(f);
    close(fd);
}

TEST(FileSicuri, AlberiPiuProfondiDelLimiteDeiDescrittori) {
    CartellaTemporanea t;
    constexpr int livelli = 1500;
    alberoProfondo(t / "profondo", livelli);
    const FileSicuri file(t.percorso().string());
    rlimit prima{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &prima), 0);
    rlimit stretto = prima;
    stretto.rlim_cur = 256;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &stretto), 0);
    std::int64_t peso = -1;
    std::string errore;
    {
        const auto c = file.raggiungiCartella("/");
        peso = FileSicuri::pesoAlbero(c.descrittore.get(), "profondo", c.dispositivo);
        errore = erroreDi([&] { FileSicuri::cediAlbero(c.descrittore.get(), "profondo", c.dispositivo, 65534, 65534); });
        if (errore == "(nessun errore)")
            errore = erroreDi([&] { file.rimuovi("/profondo", {.soloFile = false, .etaMinima = 3600, .ancheRecenti = false}); });
    }
    setrlimit(RLIMIT_NOFILE, &prima);
    EXPECT_GT(peso, livelli * 512LL);
    // Recent: the whole tree was walked for its age and refused, not cut short.
    EXPECT_EQ(errore, "toccato negli ultimi 7 giorni, può essere un aggiornamento in attesa: /profondo");
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &stretto), 0);
    const auto liberati = file.rimuovi("/profondo", {.soloFile = false, .etaMinima = 0, .ancheRecenti = true});
    setrlimit(RLIMIT_NOFILE, &prima);
    EXPECT_GT(liberati, 0);
    EXPECT_FALSE(fs::exists(t / "profondo"));
}

TEST(FileSicuri, CreaCartellaConIlModoEsattoELasciaQuellaCheCE) {
    CartellaTemporanea t;
    const mode_t vecchia = umask(077);
    const FileSicuri file(t.percorso().string());
    EXPECT_TRUE(file.creaCartella("/", "nuova", 0755));
    umask(vecchia);
    EXPECT_EQ(fs::status(t / "nuova").permissions(), static_cast<fs::perms>(0755));
    EXPECT_FALSE(file.creaCartella("/", "nuova", 0700));
    EXPECT_EQ(fs::status(t / "nuova").permissions(), static_cast<fs::perms>(0755));
    file.scriviFile("/nuova", "f", "testo");
    EXPECT_EQ(fs::status(t / "nuova/f").permissions(), static_cast<fs::perms>(0600));
    EXPECT_NE(erroreDi([&] { file.scriviFile("/nuova", "f", "altro"); }), "(nessun errore)");
    EXPECT_EQ(prova::leggiFile(t / "nuova/f"), "testo");
}

}  // namespace
}  // namespace velto

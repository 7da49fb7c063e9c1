/*
 * Checks which old items of the temporary folder guardaCacheCompilatori offers for removal, and
 * which values of TMPDIR are accepted as that folder. The fixture points TMPDIR at a private
 * folder under a temporary home; tests fill it with aged items, run the source and read the single
 * entry that gathers the results. Items in use must still be in use while the source runs, so the
 * open file, the sockets and the child process are kept until it returns. The last tests cover the
 * entry's title and the folder lookup alone.
 */
#include "motore/Analisi/Sorgenti/CacheCompilatori.h"

#include <sys/socket.h>
#include <sys/un.h>

#include <cstring>

#include "motore/Analisi/Sonde.h"
#include "motore/Analisi/Sorgenti/ProvaSorgenti.h"
#include "piattaforma/Processo.h"

namespace velto::prova {
namespace {

// Ages are passed to invecchia in seconds.
constexpr double ora = 3600, giorno = 86400;

// A listening socket at `p`, closed with the object (its file stays).
class Presa {
public:
    explicit Presa(const fs::path& p) : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_un indirizzo{};
        indirizzo.sun_family = AF_UNIX;
        // The structure starts zeroed and the copy stops one byte short, so the path always ends
        // with a zero.
        std::strncpy(indirizzo.sun_path, p.c_str(), sizeof indirizzo.sun_path - 1);
        // bind is what creates the socket's file at the path; it fails if something already exists
        // there.
        legata_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&indirizzo), sizeof indirizzo) == 0;
    }
    ~Presa() { ::close(fd_); }
    bool legata() const { return legata_; }

private:
    int fd_;
    bool legata_ = false;
};

class CacheCompilatori : public ProvaSorgenti {
protected:
    fs::path tmp() const { return casa() / "tmp"; }
    void SetUp() override {
        ProvaSorgenti::SetUp();
        fs::create_directories(tmp());
        // Only the owner may have access: a folder open to other users is refused as TMPDIR, and
        // the source would then find nothing.
        fs::permissions(tmp(), fs::perms::owner_all);
        ::setenv("TMPDIR", tmp().c_str(), 1);
    }
    void vecchio(const fs::path& p, double eta, off_t byte = 2'000'000) {
        // Written first and aged afterwards, because writing renews the modification time.
        fileAllocato(p, byte);
        invecchia(p, eta);
    }
};

TEST_F(CacheCompilatori, CacheDellUtenteNonLetta) {
    // ~/.cache is not macOS's per-user cache folder: neither the compilers'
    // modules nor the other caches there are taken.
    fileAllocato(casa() / ".cache/clang/ModuleCache/x.pcm", 3'000'000);
    // Both files are megabytes in size, so their absence from the list is due to where they are
    // and not to the minimum size.
    fileAllocato(casa() / ".cache/mozilla/x", 2'000'000);
    sorgentiAnalisi().guardaCacheCompilatori(*a);
    EXPECT_TRUE(a->voci.elenco().empty()) << titoli();
    EXPECT_TRUE(a->cacheViste.vuote());
}

TEST_F(CacheCompilatori, FileTemporaneiVecchi) {
    vecchio(tmp() / "vecchio", 25 * ora);
    // Two hours apart, these first two files enclose the age limit: 25 hours is old enough, 23 is
    // not.
    vecchio(tmp() / "fresco", 23 * ora);
    vecchio(tmp() / "aperto", 25 * ora);
    // Old enough to be taken, these are spared for their names. The capitals in "db-SHM" check
    // that the ending is matched without regard to case.
    for (const std::string n : {"x.lock", "db-wal", "db-SHM", ".nascosto", "ClaudeTemp", "com.zelk.velto.x"})
        vecchio(tmp() / n, 5 * giorno);
    fs::create_symlink(tmp() / "vecchio", tmp() / "legame");
    fs::create_directories(tmp() / "lavoro");
    vecchio(tmp() / "lavoro/x", 5 * giorno);
    // The folder is aged after its content, which had renewed its time. Old as it is, it is spared
    // because the child process below works in it.
    invecchia(tmp() / "lavoro", 5 * giorno);
    fs::create_directories(tmp() / "servizio");
    vecchio(tmp() / "servizio/x", 5 * giorno);
    Presa dentro(tmp() / "servizio/presa");
    ASSERT_TRUE(dentro.legata());
    // Binding created this file just now, so without ageing it the folder might be spared for
    // being recent and not for holding a socket.
    invecchia(tmp() / "servizio/presa", 5 * giorno);
    invecchia(tmp() / "servizio", 5 * giorno);
    Presa sola(tmp() / "presa");
    invecchia(tmp() / "presa", 5 * giorno);
    // A named pipe is not a regular file and is left alone whatever its age.
    ASSERT_EQ(::mkfifo((tmp() / "coda").c_str(), 0600), 0);
    invecchia(tmp() / "coda", 5 * giorno);
    // The other system's app containers, were a home to hold them, are no temporary folder here.
    const fs::path contenitori = casa() / "Library/Containers";
    vecchio(contenitori / "com.esempio.app/Data/tmp/quattro-giorni", 4 * giorno);

    // This descriptor stays open until the source has returned; it alone sets this file apart from
    // the one named vecchio, which is taken.
    const int aperto = ::open((tmp() / "aperto").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(aperto, 0);
    ProcessoFiglio inLavoro;
    RichiestaProcesso r;
    r.eseguibile = "/bin/sleep";
    r.argomenti = {"30"};
    r.cartella = tmp() / "lavoro";
    ASSERT_TRUE(inLavoro.avvia(r));

    sorgentiAnalisi().guardaCacheCompilatori(*a);
    inLavoro.ferma();
    inLavoro.attendi();
    ::close(aperto);

    // Out of everything above, only the file named vecchio remains, and the count in the title
    // agrees.
    ASSERT_EQ(a->voci.elenco().size(), 1u) << titoli();
    const auto& v = a->voci.elenco()[0];
    EXPECT_EQ(v.titolo, "File temporanei vecchi del sistema e delle app (1 elemento)");
    EXPECT_EQ(v.gruppo, "File temporanei");
    EXPECT_TRUE(v.inUsoDa.empty());
    auto percorsi = v.percorsi;
    std::sort(percorsi.begin(), percorsi.end());
    EXPECT_EQ(percorsi, (std::vector<std::string>{(tmp() / "vecchio").string()}));
}

TEST_F(CacheCompilatori, PochiByteNessunaVoce) {
    // Two days is old enough, but 100,000 bytes are too few to be worth an entry.
    vecchio(tmp() / "piccolo", 2 * giorno, 100'000);
    sorgentiAnalisi().guardaCacheCompilatori(*a);
    EXPECT_TRUE(a->voci.elenco().empty());
}

TEST(TitoloTemporanei, Conta) {
    EXPECT_EQ(titoloTemporaneiVecchi(1), "File temporanei vecchi del sistema e delle app (1 elemento)");
    EXPECT_EQ(titoloTemporaneiVecchi(3), "File temporanei vecchi del sistema e delle app (3 elementi)");
}

TEST(CartellaTemporaneaUtente, SoloUnaCartellaPropria) {
    CartellaTemporanea t;
    const fs::path propria = t / "propria";
    fs::create_directories(propria);
    // Set explicitly, since a new folder's permissions depend on the umask and might let other
    // users in.
    fs::permissions(propria, fs::perms::owner_all);
    const fs::path condivisa = t / "condivisa";
    fs::create_directories(condivisa);
    fs::permissions(condivisa, fs::perms::all | fs::perms::sticky_bit);
    scriviFile(t / "file", "x");
    fs::create_symlink(propria, t / "legame");
    // Each pair is a TMPDIR value and the folder expected from it. A trailing slash is dropped and
    // a link is resolved to its target; a folder writable by everyone is refused even with the
    // sticky bit, as are a file, a missing path and an empty value.
    const std::vector<std::pair<std::string, std::optional<std::string>>> casi{
        {propria.string(), propria.string()},
        {propria.string() + "/", propria.string()},
        {(t / "legame").string(), propria.string()},
        {condivisa.string(), std::nullopt},
        {"/tmp", std::nullopt},
        {(t / "file").string(), std::nullopt},
        {(t / "manca").string(), std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [valore, atteso] : casi) {
        VariabileDiProva tmpdir("TMPDIR", valore);
        EXPECT_EQ(cartellaUtenteDarwin(nomeCartellaTemporanea), atteso) << valore;
    }
    VariabileDiProva senza("TMPDIR", std::nullopt);
    EXPECT_EQ(cartellaUtenteDarwin(nomeCartellaTemporanea), std::nullopt);
}

}  // namespace
}  // namespace velto::prova

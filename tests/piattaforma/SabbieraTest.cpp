/*
 * Checks the order a scanning child relies on: open the files first, enter the sandbox, then work
 * only through the descriptors already held. Entering takes away opening, sockets, new processes
 * and changes to the disk, so the real entry is tried in a child process, which leaves the test
 * runner untouched. The child reports what it could and could not do as bits in one number.
 */
#include "piattaforma/Sabbiera.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "piattaforma/Argomenti.h"
#include "supporto/Fixture.h"
#include "supporto/InFiglio.h"

namespace velto {
namespace {
namespace fs = std::filesystem;
using prova::CartellaTemporanea;
using prova::scriviFile;

TEST(ApriPrimaDellaSabbiera, SoloFileRegolariFinoADueGiB) {
    CartellaTemporanea t;
    scriviFile(t / "file", "dati");
    fs::create_symlink(t / "file", t / "collegamento");
    fs::create_directory(t / "cartella");
    // Sparse files: the size is what counts, nothing is written.
    scriviFile(t / "giusto", "");
    fs::resize_file(t / "giusto", massimoByteFileSabbiera);
    scriviFile(t / "troppo", "");
    // One byte past the limit is refused, while the file of exactly the limit is accepted.
    fs::resize_file(t / "troppo", massimoByteFileSabbiera + 1);

    const std::vector<std::string> percorsi{(t / "collegamento").string(), (t / "troppo").string(),
                                            (t / "file").string(),         (t / "cartella").string(),
                                            (t / "manca").string(),        (t / "giusto").string()};
    // Refused paths leave no gap and the rest keep the order asked, so a result is matched by its
    // percorso, not by its index.
    const auto aperti = apriPrimaDellaSabbiera(percorsi);
    ASSERT_EQ(aperti.size(), 2u);
    // The link to this same file was refused: one entry for it, under its own name.
    EXPECT_EQ(aperti[0].percorso, (t / "file").string());
    EXPECT_EQ(aperti[1].percorso, (t / "giusto").string());
    char c = 0;
    EXPECT_EQ(read(aperti[0].descrittore, &c, 1), 1);
    EXPECT_EQ(c, 'd');
    for (const auto& a : aperti) {
        // Close-on-exec keeps the descriptors from passing to a program started later.
        EXPECT_TRUE(fcntl(a.descrittore, F_GETFD) & FD_CLOEXEC);
        // The caller owns the descriptors and has to close them.
        chiudiDescrittore(a.descrittore);
    }
}

TEST(EntraNellaSabbiera, FuoriDaUnFiglioNonCambiaNulla) {
    const auto prima = argomentiProcesso();
    impostaArgomentiProcesso({"Velto", "--svelta"});
    // These arguments do not announce a scan, and this is no child: entry is refused and, as the
    // open below shows, no restriction is left behind.
    EXPECT_FALSE(entraNellaSabbiera());
    impostaArgomentiProcesso(prima);
    const int fd = open("/etc/hosts", O_RDONLY | O_CLOEXEC);
    EXPECT_GE(fd, 0);
    if (fd >= 0) close(fd);
}

// Bits of the child's answer: each one a thing the sandbox must allow or deny.
enum : int {
    entrata = 1,
    leggeIlSuo = 2,
    nienteFile = 4,
    nienteSocket = 8,
    nienteProcessi = 16,
    nienteScrittura = 32,
    threadPossibile = 64,
};

int provaNellaSabbiera(const fs::path& suo, const fs::path& cartella) {
    impostaArgomentiProcesso({"Velto", "--scansione-antivirus", "veloce"});
    const auto aperti = apriPrimaDellaSabbiera({suo.string()});
    if (aperti.size() != 1) return 0;
    // The probes go on even if entry fails, so the missing bits show which limits did not hold.
    int r = entraNellaSabbiera() ? entrata : 0;
    char c = 0;
    if (read(aperti[0].descrittore, &c, 1) == 1 && c == 's') r |= leggeIlSuo;
    // The child's own file cannot be opened again either; only the descriptor from before still
    // reads it.
    if (open("/etc/hosts", O_RDONLY | O_CLOEXEC) < 0 && open(suo.c_str(), O_RDONLY | O_CLOEXEC) < 0) r |= nienteFile;
    if (socket(AF_INET, SOCK_STREAM, 0) < 0 && socket(AF_UNIX, SOCK_STREAM, 0) < 0) r |= nienteSocket;
    if (fork() < 0) r |= nienteProcessi;
    if (mkdir((cartella / "nuova").c_str(), 0700) != 0 && unlink(suo.c_str()) != 0) r |= nienteScrittura;
    bool girato = false;
    // The join comes before girato is read, so the two threads never touch it together.
    std::thread([&] { girato = true; }).join();
    if (girato) r |= threadPossibile;
    return r;
}

TEST(EntraNellaSabbiera, NelFiglioNonApreNullaDiNuovo) {
    CartellaTemporanea t;
    scriviFile(t / "suo", "s");
    const int r = prova::inFiglio([&] { return provaNellaSabbiera(t / "suo", t.percorso()); });
    EXPECT_EQ(r, entrata | leggeIlSuo | nienteFile | nienteSocket | nienteProcessi | nienteScrittura | threadPossibile);
    // Seen from outside the child, the disk confirms the answer: nothing deleted, nothing created.
    EXPECT_TRUE(fs::exists(t / "suo"));
    EXPECT_FALSE(fs::exists(t / "nuova"));
}

}  // namespace
}  // namespace velto

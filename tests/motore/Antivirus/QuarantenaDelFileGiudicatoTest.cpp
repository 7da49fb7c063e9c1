// The move into the quarantine takes the very file that was judged: a file
// without the identity of its check, rewritten since, or swapped for another
// at any step of the move stays where it is, and so does the other file; a
// folder on the way made a link is told as such, with nothing offered to run.
#include "motore/Antivirus/Quarantena.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <poll.h>
#include <thread>

#include "motore/Antivirus/TestiQuarantena.h"
#include "piattaforma/IdentitaFile.h"
#include "supporto/Fixture.h"

namespace velto {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using prova::leggiFile;
using prova::scriviFile;

// The bytes, the inode and the modification time of a file: what "untouched" means here.
struct Impronta {
    std::string byte;
    ino_t inode = 0;
    struct timespec modifica {};
    bool operator==(const Impronta& a) const {
        return byte == a.byte && inode == a.inode && modifica.tv_sec == a.modifica.tv_sec &&
               modifica.tv_nsec == a.modifica.tv_nsec;
    }
};
Impronta impronta(const fs::path& p) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) return {};
    return {leggiFile(p), st.st_ino, st.st_mtim};
}

// Makes `a` look like `b` to whatever reads only its size and modification time.
void stessaData(const fs::path& a, const fs::path& b) {
    struct stat st {};
    ASSERT_EQ(::lstat(b.c_str(), &st), 0);
    const struct timespec tempi[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, a.c_str(), tempi, AT_SYMLINK_NOFOLLOW), 0);
}

class QuarantenaDelGiudicato : public ::testing::Test {
protected:
    ~QuarantenaDelGiudicato() override { osservaPassiQuarantena({}); }
    fs::path scaricati(const std::string& nome) const { return luoghi_.casa() / "Downloads" / nome; }
    // A miner and a letter of the same size and date, side by side.
    void minatoreELettera(const fs::path& minatore, const fs::path& lettera) {
        scriviFile(minatore, "MINATORE-xmrig-stratum");
        scriviFile(lettera, "Cara Anna, ci vediamo.");
        ASSERT_EQ(fs::file_size(minatore), fs::file_size(lettera));
        stessaData(lettera, minatore);
    }
    static EsitoQuarantena sposta(const fs::path& p, std::optional<IdentitaFile> identita) {
        return spostaInQuarantena(DaSpostare{p.string(), {{"Linux_Trojan_Miner", "minatore"}}, 22, identita}, senzaPassword());
    }
    static VieQuarantena senzaPassword() {
        return {[] { return false; }, [](const std::string&, const std::vector<std::string>&, std::string*) {
                    return EsitoAmministratore::passwordNonData;
                }};
    }
    static bool quarantenaVuota() {
        std::error_code ec;
        return !fs::exists(ElementoQuarantena::cartella(), ec) || fs::is_empty(ElementoQuarantena::cartella(), ec);
    }
    prova::LuoghiDiProva luoghi_;
};

// Every way the file at the path may not be the one judged: nothing moves,
// whatever is there stays as it was, and the reason says it is to be judged again.
TEST_F(QuarantenaDelGiudicato, SoloIlFileGiudicatoSiSposta) {
    struct Caso {
        const char* come;
        // Prepares the place after the check; gives the identity the check read.
        std::function<std::optional<IdentitaFile>(const fs::path& minatore, const fs::path& lettera)> dopoIlControllo;
        std::string motivo;
    };
    const Caso casi[] = {
        {"cambiato mentre lo controllava: nessuna identità",
         [](const fs::path&, const fs::path&) { return std::optional<IdentitaFile>{}; }, motivoCambiatoMentreLoControllava},
        {"un'identità scritta senza l'ora del cambio",
         [](const fs::path& m, const fs::path&) {
             auto i = identitaSenzaSeguire(m.string());
             i->cambioNs.reset();
             return i;
         },
         motivoCambiatoMentreLoControllava},
        {"la lettera rinominata al suo posto",
         [](const fs::path& m, const fs::path& l) {
             const auto i = identitaSenzaSeguire(m.string());
             fs::rename(l, m);
             return i;
         },
         motivoCambiatoDopoIlControllo},
        {"riscritto sul posto con la stessa dimensione e la stessa data",
         [](const fs::path& m, const fs::path& l) {
             const auto i = identitaSenzaSeguire(m.string());
             scriviFile(m, leggiFile(l));
             stessaData(m, l);
             fs::remove(l);
             return i;
         },
         motivoCambiatoDopoIlControllo},
    };
    int n = 0;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.come);
        const fs::path minatore = scaricati("gara-" + std::to_string(++n)), lettera = scaricati("lettera-" + std::to_string(n));
        minatoreELettera(minatore, lettera);
        const auto identita = c.dopoIlControllo(minatore, lettera);
        const Impronta prima = impronta(minatore);
        const auto esito = sposta(minatore, identita);
        ASSERT_TRUE(std::holds_alternative<MotivoQuarantena>(esito));
        EXPECT_EQ(std::get<MotivoQuarantena>(esito).testo, c.motivo);
        EXPECT_TRUE(std::get<MotivoQuarantena>(esito).cambiato);
        EXPECT_EQ(impronta(minatore), prima) << "left as it is";
        EXPECT_TRUE(quarantenaVuota());
    }
}

// The letter renamed over the miner once the check on the descriptor is
// done, as the move's entry and card are made: the name no longer holds the
// file judged, so nothing moves and the letter stays, untouched.
TEST_F(QuarantenaDelGiudicato, UnoScambioDopoIlControlloNonSpostaLAltroFile) {
    for (const std::string passo : {"cartella", "scheda"}) {
        SCOPED_TRACE(passo);
        const fs::path minatore = scaricati("gara-" + passo), lettera = scaricati("lettera-" + passo);
        minatoreELettera(minatore, lettera);
        const auto identita = identitaSenzaSeguire(minatore.string());
        Impronta scambiata;
        osservaPassiQuarantena([&](std::string_view p) {
            if (p != passo) return;
            fs::rename(lettera, minatore);
            scambiata = impronta(minatore);
        });
        const auto esito = sposta(minatore, identita);
        osservaPassiQuarantena({});
        ASSERT_TRUE(std::holds_alternative<MotivoQuarantena>(esito));
        EXPECT_EQ(std::get<MotivoQuarantena>(esito).testo, motivoAltroFileAlloSpostamento);
        EXPECT_EQ(impronta(minatore), scambiata);
        EXPECT_EQ(leggiFile(minatore), "Cara Anna, ci vediamo.");
        EXPECT_TRUE(quarantenaVuota());
    }
}

// A program of the user's that watches the quarantine folder and renames a
// letter of the same size and date over the miner the moment the entry's
// folder appears, ten times over: the move never takes the letter (it stays
// at the miner's place with its bytes, inode and date); when the move says it
// worked, what it holds is the miner.
TEST_F(QuarantenaDelGiudicato, UnoScambioAllaNascitaDellaCartellaNonMetteInQuarantenaLaLettera) {
    fs::create_directories(ElementoQuarantena::cartella());
    const int avvisi = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ASSERT_GE(avvisi, 0);
    ASSERT_GE(::inotify_add_watch(avvisi, ElementoQuarantena::cartella().c_str(), IN_CREATE), 0);
    for (int giro = 0; giro < 10; ++giro) {
        SCOPED_TRACE(giro);
        const fs::path minatore = scaricati("gara-" + std::to_string(giro)), lettera = scaricati("lettera-" + std::to_string(giro));
        minatoreELettera(minatore, lettera);
        const Impronta diLettera = impronta(lettera);
        const auto identita = identitaSenzaSeguire(minatore.string());
        std::atomic<bool> scambiato{false};
        std::thread osservatore([&] {
            alignas(struct inotify_event) char buffer[4096];
            const auto fine = std::chrono::steady_clock::now() + 20s;
            while (std::chrono::steady_clock::now() < fine) {
                struct pollfd p {avvisi, POLLIN, 0};
                if (::poll(&p, 1, 100) <= 0) continue;
                if (::read(avvisi, buffer, sizeof buffer) <= 0) continue;
                ::rename(lettera.c_str(), minatore.c_str());
                scambiato = true;
                return;
            }
        });
        const auto esito = sposta(minatore, identita);
        osservatore.join();
        ASSERT_TRUE(scambiato.load());
        EXPECT_EQ(impronta(minatore), diLettera) << "the letter stays at the place it was renamed to, untouched";
        if (const auto* e = std::get_if<ElementoQuarantena>(&esito)) {
            EXPECT_EQ(leggiFile(e->percorsoInQuarantena()), "MINATORE-xmrig-stratum");
            fs::remove_all(e->cartellaElemento());
        } else {
            EXPECT_TRUE(std::get<MotivoQuarantena>(esito).cambiato) << std::get<MotivoQuarantena>(esito).testo;
        }
        EXPECT_TRUE(quarantenaVuota());
    }
    ::close(avvisi);
}

// A folder on the way swapped for a link after the check (to a folder with a
// file of the same name): the move says so, runs nothing, offers no command
// that would now name the other file, and both files stay as they were. The
// quarantine's own folder made a link: nothing is put there.
TEST_F(QuarantenaDelGiudicato, UnaCartellaDiventataCollegamentoDiceIlVeroMotivo) {
    prova::CartellaTemporanea altrove;
    const fs::path minatore = scaricati("giochi/gara");
    scriviFile(minatore, "MINATORE");
    scriviFile(altrove / "giochi/gara", "di un altro");
    const auto identita = identitaSenzaSeguire(minatore.string());
    fs::rename(scaricati("giochi"), scaricati("giochi-vecchi"));
    fs::create_directory_symlink(altrove / "giochi", scaricati("giochi"));
    const auto esito = sposta(minatore, identita);
    ASSERT_TRUE(std::holds_alternative<MotivoQuarantena>(esito));
    const std::string motivo = std::get<MotivoQuarantena>(esito).testo;
    EXPECT_EQ(motivo, motivoCollegamentoSullaVia);
    EXPECT_EQ(motivo.find("sudo"), std::string::npos);
    EXPECT_EQ(leggiFile(altrove / "giochi/gara"), "di un altro");
    EXPECT_EQ(leggiFile(scaricati("giochi-vecchi/gara")), "MINATORE");
    EXPECT_TRUE(quarantenaVuota());

    const fs::path vero = scaricati("vero");
    scriviFile(vero, "MINATORE");
    prova::CartellaTemporanea finta;
    fs::create_directories(ElementoQuarantena::cartella().parent_path());
    fs::remove_all(ElementoQuarantena::cartella());
    fs::create_directory_symlink(finta.percorso(), ElementoQuarantena::cartella());
    const auto dentro = sposta(vero, identitaSenzaSeguire(vero.string()));
    ASSERT_TRUE(std::holds_alternative<MotivoQuarantena>(dentro));
    EXPECT_EQ(std::get<MotivoQuarantena>(dentro).testo, motivoQuarantenaCollegamento);
    EXPECT_EQ(leggiFile(vero), "MINATORE");
    EXPECT_TRUE(fs::is_empty(finta.percorso())) << "nothing is written through the link";
}

}  // namespace
}  // namespace velto

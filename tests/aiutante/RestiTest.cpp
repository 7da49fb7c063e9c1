#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "piattaforma/Impostazioni.h"
#include "SupportoAiutante.h"

namespace velto {
namespace {

namespace fs = std::filesystem;
using prova::scriviFile;

void infoPlist(const fs::path& bundle, const std::string& identificativo) {
    fs::create_directories(bundle / "Contents");
    ASSERT_TRUE(scriviPlistAtomico(bundle / "Contents/Info.plist",
                                   {MappaImpostazioni{{"CFBundleIdentifier", {identificativo}}}}));
}

TEST(RestiAiutante, ControlloDelResto) {
    prova::AiutanteDiProva f;
    infoPlist(f / "Applications/Calcolatrice.app", "com.apple.calculator");
    infoPlist(f / "Applications/Utility/Terminale.app", "com.apple.Terminal");
    infoPlist(f / "Applications/Altro.app", "org.altro.app");
    const auto a = f.aiutante();
    struct Caso {
        std::string percorso;
        std::optional<std::string> motivo;
    };
    const std::vector<Caso> casi{
        {"/Applications/", "è la cartella della lista"},
        {"/Applications//", "è la cartella della lista"},
        {"/Applications", "fuori dalla lista"},
        {"/", "percorso non valido"},
        {"Applications/x", "percorso non valido"},
        {"/Library/Caches/../../etc", "percorso non valido"},
        {"/home/utente/.cache/x", "fuori dalla lista"},
        {"/Library/Caches/com.apple.Safari", "è di Apple o di Velto"},
        {"/Library/Caches/COM.APPLE.Safari", "è di Apple o di Velto"},
        {"/Library/Application Support/APPLE/x", "è di Apple o di Velto"},
        {"/Library/Preferences/com.zelk.velto.plist", "è di Apple o di Velto"},
        {"/Applications/Velto.app", "è di Apple o di Velto"},
        {"/Applications/velto.APP/", "è di Apple o di Velto"},
        {"/Applications/Calcolatrice.app", "è un'app di Apple o Velto"},
        {"/Applications/Calcolatrice.app/Contents/Resources", "è un'app di Apple o Velto"},
        {"/Applications/Utility/Terminale.app", "è un'app di Apple o Velto"},
        {"/Applications/Altro.app", std::nullopt},
        {"/Applications/Senza.app", std::nullopt},
        {"/Applications/Cartella/file", std::nullopt},
        {"/Library/Caches/org.altro", std::nullopt},
        {"/Library/Audio/Plug-Ins/VST3/x.vst3", std::nullopt},
    };
    for (const auto& c : casi) EXPECT_EQ(a.controllaResto(c.percorso), c.motivo) << c.percorso;
}

TEST(RestiAiutante, TogliereUnRestoETuttoIlSuoAlbero) {
    prova::AiutanteDiProva f;
    infoPlist(f / "Applications/Altro.app", "org.altro.app");
    scriviFile(f / "Applications/Altro.app/Contents/MacOS/Altro", std::string(9000, 'x'));
    auto a = f.aiutante();
    const auto r = a.togliResto("/Applications/Altro.app");
    EXPECT_EQ(r.errore, std::nullopt);
    EXPECT_GT(r.byte, 9000);
    EXPECT_FALSE(fs::exists(f / "Applications/Altro.app"));
    EXPECT_EQ(f.registro().back(), "tolto (Disinstalla app) /Applications/Altro.app: " + std::to_string(r.byte) + " byte");
    const auto rifiuto = a.togliResto("/Applications/");
    EXPECT_EQ(rifiuto.errore, "è la cartella della lista");
    EXPECT_EQ(f.registro().back(), "NON tolto /Applications/: è la cartella della lista");
    fs::create_directories(f / "Library/Caches");
    EXPECT_EQ(a.togliResto("/Library/Caches/mancante").errore, "mancante: non c'è");
}

TEST(RestiAiutante, NelCestinoDellUtenteConUnNomeLibero) {
    prova::AiutanteDiProva f;
    f.cercaUtente = [](uid_t) { return UtenteChiamante{"/home/prova", 65534}; };
    fs::create_directories(f / "home/prova");
    ASSERT_EQ(chown((f / "home/prova").c_str(), 65534, 65534), 0);
    scriviFile(f / "home/prova/.local/share/Trash/files/org.altro", "gia qui");
    scriviFile(f / "Library/Caches/org.altro/cache.db", std::string(6000, 'c'));
    auto a = f.aiutante(65534);
    const auto r = a.cestinaResto("/Library/Caches/org.altro");
    ASSERT_EQ(r.errore, std::nullopt);
    EXPECT_GT(r.byte, 6000);
    const fs::path cestinato = f / "home/prova/.local/share/Trash/files/org.altro 2";
    ASSERT_TRUE(fs::exists(cestinato / "cache.db"));
    struct stat st {};
    ASSERT_EQ(lstat((cestinato / "cache.db").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    const std::string info = prova::leggiFile(f / "home/prova/.local/share/Trash/info/org.altro 2.trashinfo");
    EXPECT_TRUE(info.starts_with("[Trash Info]\nPath=/Library/Caches/org.altro\nDeletionDate=")) << info;
    ASSERT_EQ(lstat((f / "home/prova/.local/share/Trash/info").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(f.registro().back(),
              "nel Cestino di /home/prova: /Library/Caches/org.altro (" + std::to_string(r.byte) + " byte)");
}

TEST(RestiAiutante, NelCestinoSenzaToccareUnaCartellaMontataDentro) {
    // A leftover folder that holds a mount point: the walk that gives the
    // moved tree to the user neither crosses the mount nor changes its owner.
    prova::AiutanteDiProva f;
    f.cercaUtente = [](uid_t) { return UtenteChiamante{"/home/prova", 65534}; };
    fs::create_directories(f / "home/prova");
    ASSERT_EQ(chown((f / "home/prova").c_str(), 65534, 65534), 0);
    scriviFile(f / "Library/Caches/org.montato/cache.db", "c");
    fs::create_directories(f / "Library/Caches/org.montato/montato");
    scriviFile(f / "altro/dentro.db", "d");
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::geteuid() != 0 || ::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount((f / "altro").c_str(), (f / "Library/Caches/org.montato/montato").c_str(), nullptr, MS_BIND,
                    nullptr) != 0)
            ::_exit(77);
        auto a = f.aiutante(65534);
        const auto r = a.cestinaResto("/Library/Caches/org.montato");
        const fs::path cestinato = f / "home/prova/.local/share/Trash/files/org.montato";
        struct stat montato {}, dentro {}, db {};
        const bool visti = ::lstat((cestinato / "montato").c_str(), &montato) == 0 &&
                           ::lstat((cestinato / "montato/dentro.db").c_str(), &dentro) == 0 &&
                           ::lstat((cestinato / "cache.db").c_str(), &db) == 0;
        ::_exit(!r.errore && visti && montato.st_uid == 0 && dentro.st_uid == 0 && db.st_uid == 65534 ? 0 : 1);
    }
    int stato = 0;
    ASSERT_EQ(::waitpid(pid, &stato, 0), pid);
    ASSERT_TRUE(WIFEXITED(stato));
    if (WEXITSTATUS(stato) == 77) GTEST_SKIP() << "nessun montaggio possibile qui (serve root e unshare)";
    EXPECT_EQ(WEXITSTATUS(stato), 0);
    struct stat st {};
    ASSERT_EQ(::lstat((f / "altro").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
}

TEST(RestiAiutante, SenzaCasaSottoHomeNienteCestino) {
    prova::AiutanteDiProva f;
    scriviFile(f / "Library/Caches/org.altro/x", "x");
    for (const std::optional<UtenteChiamante>& utente :
         {std::optional<UtenteChiamante>{}, std::optional(UtenteChiamante{"/root", 0}),
          std::optional(UtenteChiamante{"/home/", 0}), std::optional(UtenteChiamante{"/var/home/x", 0})}) {
        f.cercaUtente = [utente](uid_t) { return utente; };
        EXPECT_EQ(f.aiutante(1000).cestinaResto("/Library/Caches/org.altro").errore, "casa dell'utente non trovata");
    }
    EXPECT_TRUE(f.registro().empty());
    EXPECT_TRUE(fs::exists(f / "Library/Caches/org.altro/x"));
    // A home that holds a link fails in the walk, and nothing moves.
    fs::create_directories(f / "altrove");
    fs::create_directories(f / "home");
    fs::create_directory_symlink(f / "altrove", f / "home/furbo");
    f.cercaUtente = [](uid_t) { return UtenteChiamante{"/home/furbo", 0}; };
    EXPECT_EQ(f.aiutante(1000).cestinaResto("/Library/Caches/org.altro").errore,
              "c'è un collegamento nel percorso: /home/furbo");
    EXPECT_TRUE(fs::exists(f / "Library/Caches/org.altro/x"));
    EXPECT_TRUE(fs::is_empty(f / "altrove"));
}

}  // namespace
}  // namespace velto

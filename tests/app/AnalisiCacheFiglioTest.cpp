// The analysis child on a home full of caches: every cache source's items,
// checked one by one, nothing under a protected path, and the warning of an
// unreadable cache folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>

#include "motore/Analisi/AnalisiSpazio.h"
#include "motore/Analisi/PercorsoIntoccabile.h"
#include "piattaforma/Processo.h"
#include "supporto/Fixture.h"
#include "supporto/ProcessiDiProva.h"

namespace velto::prova {
namespace {

namespace fs = std::filesystem;

constexpr double ora = 3600, giorno = 86400;

void invecchia(const fs::path& p, double secondi) {
    timespec t[2];
    t[0].tv_sec = t[1].tv_sec = ::time(nullptr) - static_cast<time_t>(secondi);
    t[0].tv_nsec = t[1].tv_nsec = 0;
    ::utimensat(AT_FDCWD, p.c_str(), t, AT_SYMLINK_NOFOLLOW);
}

void app(const fs::path& pacchetto, const std::string& id) {
    scriviFile(pacchetto / "Contents/Info.plist",
               "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleIdentifier</key><string>" + id +
                   "</string></dict></plist>");
}

class AnalisiCacheFiglio : public ::testing::Test {
protected:
    LuoghiDiProva luoghi;   // the same places as the child's, for the protected-path check
    fs::path casa = luoghi.casa();
    fs::path radice = luoghi.radice();
    fs::path tmp = casa / "tmp";
    fs::path caches = casa / "Library/Caches";

    EsitoEseguibile analizza() {
        return eseguiVeltoDiProva({"--analisi-figlio", "--grado", "intermedio"}, casa, radice,
                                  {"TMPDIR=" + tmp.string(), "XDG_CACHE_HOME=" + (casa / ".cache").string()});
    }
};

TEST_F(AnalisiCacheFiglio, OgniVoceDelleCache) {
    app(radice / "Applications/Editor.app", "com.esempio.editor");
    app(radice / "Applications/Spotify.app", "com.spotify.client");
    const fs::path gioco = radice / "Applications/Gioco.app";
    app(gioco, "com.esempio.gioco");
    fs::create_directories(gioco / "Contents/MacOS");
    fs::copy_file("/bin/sleep", gioco / "Contents/MacOS/gioco");

    // ~/Library/Caches
    fileAllocato(caches / "com.spotify.client/x", 3'000'000);
    fileAllocato(caches / "com.rimossa.vecchia/x", 3'000'000);
    fileAllocato(caches / "pip/x", 3'000'000);
    fileAllocato(caches / "com.esempio.editor/x", 2'000'000);      // small, app closed
    fileAllocato(caches / "com.esempio.gioco/x", 2'000'000);       // small, app open
    fileAllocato(caches / "CLAUDE.cache/x", 5'000'000);
    fileAllocato(caches / "com.Anthropic.rimossa/x", 5'000'000);
    fileAllocato(caches / "Caffe\xcc\x80/x", 2'000'000);           // a name in NFD
    fileAllocato(caches / "nome\xff" "rotto/x", 3'000'000);         // not UTF-8: passed over
    fileAllocato(caches / "anello/x", 2'000'000);
    fs::create_directory_symlink("../anello", caches / "anello/giro");
    fs::create_symlink("cerchio", caches / "cerchio");
    fileAllocato(caches / "Archivio.sparsebundle/x", 3'000'000);   // protected by its kind
    // ~/Library/Application Support
    fileAllocato(casa / "Library/Application Support/com.rimossa.note/x", 8'000'000);
    fileAllocato(casa / "Library/Application Support/Editor/Profilo/Code Cache/x", 25'000'000);
    fileAllocato(casa / "Library/Application Support/com.rimossa.wallet/x", 8'000'000);
    // The other system's app containers: no place of this one, never read
    fileAllocato(casa / "Library/Containers/com.esempio.editor/Data/Library/Caches/x", 30'000'000);
    fileAllocato(casa / "Library/Containers/com.esempio.gioco/Data/Library/Caches/x", 1'000'000);
    const fs::path tmpGioco = casa / "Library/Containers/com.esempio.gioco/Data/tmp";
    fileAllocato(tmpGioco / "quattro-giorni", 2'000'000);
    invecchia(tmpGioco / "quattro-giorni", 4 * giorno);
    // the other system's notes app's cache: no Linux program writes it, and it is not offered
    fileAllocato(casa / "Library/Group Containers/group.com.apple.notes/Library/Caches/x", 3'000'000);
    // The temporary folder; ~/.cache is no per-user cache folder of macOS's kind: the compilers' modules
    // there are not read, a browser's cache is its browser's even when it is not installed
    fileAllocato(casa / ".cache/clang/ModuleCache/x.pcm", 3'000'000);
    fileAllocato(casa / ".cache/mozilla/x", 2'000'000);
    for (const std::string n : {"vecchio", "aperto", "lavoro/x", "backup.sparsebundle", "fresco"}) {
        fileAllocato(tmp / n, 2'000'000);
        invecchia(tmp / n, n == "fresco" ? 20 * ora : 2 * giorno);
    }
    invecchia(tmp / "lavoro", 2 * giorno);
    fs::permissions(tmp, fs::perms::owner_all);

    // Gioco runs with its working folder in the temporary folder; this process holds a file open.
    ProcessoFiglio inCorso;
    RichiestaProcesso r;
    r.eseguibile = gioco / "Contents/MacOS/gioco";
    r.argomenti = {"120"};
    r.cartella = tmp / "lavoro";
    ASSERT_TRUE(inCorso.avvia(r));
    const int aperto = ::open((tmp / "aperto").c_str(), O_RDONLY | O_CLOEXEC);
    const auto e = analizza();
    ::close(aperto);
    inCorso.ferma();
    inCorso.attendi();

    ASSERT_EQ(e.stato, 0) << e.errore;
    const auto analisi = decodificaAnalisi(e.uscita);
    ASSERT_TRUE(analisi) << e.uscita.substr(0, 300);
    EXPECT_TRUE(analisi->avvisi.empty());

    struct Attesa {
        std::int64_t grado;
        std::string gruppo;
        std::vector<fs::path> percorsi;   // in order
        bool esclusa = false;
    };
    const std::string s = "Cache degli strumenti per programmare";
    const std::map<std::string, Attesa> attese{
        {"Cache di un'app che non c'è più: com.rimossa.vecchia",
         {1, "Resti di app disinstallate", {caches / "com.rimossa.vecchia"}}},
        {"Cache di Spotify", {2, "Cache delle app", {caches / "com.spotify.client"}}},
        {"Cache di Firefox", {2, "Cache delle app", {casa / ".cache/mozilla"}}},
        {"Cache di pip (Python)", {1, s, {caches / "pip"}}},
        {"Dati di un'app che non c'è più: com.rimossa.note",
         {3, "Resti di app disinstallate", {casa / "Library/Application Support/com.rimossa.note"}}},
        {"Cache interne di Editor",
         {2, "Cache delle app", {casa / "Library/Application Support/Editor/Profilo/Code Cache"}}},
        {"File temporanei vecchi del sistema e delle app (2 elementi)", {1, "File temporanei", {tmp / "vecchio"}}},
        {"Cache piccole di 4 app",
         {2, "Cache delle app", {caches / "Caffe\xcc\x80", caches / "anello", caches / "com.esempio.editor"}}},
        {"Cache piccole di 1 app aperta — le tolgo quando la chiudi",
         {2, "Cache delle app",
          {caches / "com.esempio.gioco"},
          true}},
    };
    std::vector<std::string> titoli;
    for (const auto& v : analisi->voci) titoli.push_back(v.titolo);
    std::vector<std::string> titoliAttesi;
    for (const auto& [t, _] : attese) titoliAttesi.push_back(t);
    std::sort(titoli.begin(), titoli.end());
    ASSERT_EQ(titoli, titoliAttesi);

    for (const auto& v : analisi->voci) {
        const Attesa& a = attese.at(v.titolo);
        EXPECT_EQ(v.grado, a.grado) << v.titolo;
        EXPECT_EQ(v.gruppo, a.gruppo) << v.titolo;
        std::vector<std::string> percorsi;
        for (const auto& p : a.percorsi) percorsi.push_back(p.string());
        auto avuti = v.percorsi;
        if (v.titolo.starts_with("Cache piccole di 4")) {   // several sources, each in its own order
            std::sort(avuti.begin(), avuti.end());
            std::sort(percorsi.begin(), percorsi.end());
        }
        EXPECT_EQ(avuti, percorsi) << v.titolo;
        EXPECT_EQ(v.esclusa, a.esclusa) << v.titolo;
        EXPECT_GE(v.byte, 1048576) << v.titolo;
        for (const auto& p : v.percorsi) EXPECT_FALSE(percorsoIntoccabile(p)) << p;
    }
    const auto cerca = [&](const std::string& t) {
        return *std::find_if(analisi->voci.begin(), analisi->voci.end(), [&](const auto& v) { return v.titolo == t; });
    };
    EXPECT_EQ(cerca("Cache interne di Editor").app, "Editor");
    EXPECT_EQ(cerca("Dati di un'app che non c'è più: com.rimossa.note").azione, VoceSpazio::Azione::cestino());
    EXPECT_EQ(cerca("Cache piccole di 1 app aperta — le tolgo quando la chiudi").bloccata, "app aperte");
    // What is protected is neither listed nor counted.
    EXPECT_LT(cerca("Cache piccole di 4 app").byte, 9'000'000);
    EXPECT_LT(cerca("File temporanei vecchi del sistema e delle app (2 elementi)").byte, 2'500'000);
}

// An unreadable ~/Library/Caches: the child run by a user who may not read it
// (root reads everything, so under root the child drops to an unprivileged user)
// leaves it out in silence, offering nothing from it.
TEST_F(AnalisiCacheFiglio, CacheCheNonSiLeggono) {
    fileAllocato(caches / "com.rimossa.vecchia/x", 3'000'000);
    fs::permissions(caches, fs::perms::none);
    auto controlla = [&]() {
        const auto e = analizza();
        const auto a = decodificaAnalisi(e.uscita);
        return e.stato == 0 && a &&
               std::none_of(a->avvisi.begin(), a->avvisi.end(),
                            [](const std::string& t) { return t.find("Library") != std::string::npos; }) &&
               std::none_of(a->voci.begin(), a->voci.end(),
                            [](const VoceSpazio& v) { return v.gruppo == "Resti di app disinstallate"; });
    };
    if (::geteuid() != 0) {
        EXPECT_TRUE(controlla());
        return;
    }
    for (fs::path p = casa; p != p.parent_path(); p = p.parent_path()) {
        if (p == fs::temp_directory_path()) break;
        fs::permissions(p, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec |
                               fs::perms::group_read | fs::perms::others_read);
    }
    EXPECT_TRUE(comeNessuno(controlla));
}

}  // namespace
}  // namespace velto::prova

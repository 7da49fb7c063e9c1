/*
 * Lays out tool caches, downloaded models and program versions in a test home, runs the tool-cache
 * source and compares the items it adds to the run's tables with the expected titles, groups,
 * grades and suggestions. The files must be in place before the source runs, since it judges what
 * is on disk at that moment. Items are then looked up by title, so a changed title shows up as a
 * missing item. One test bypasses the tables and calls the function that picks old versions
 * directly, with the versions folder and the launcher as arguments.
 */
#include "motore/Analisi/Sorgenti/CacheStrumenti.h"

#include "motore/Analisi/Sorgenti/AiutiSorgenti.h"
#include "motore/Analisi/Sorgenti/ProvaSorgenti.h"

namespace velto::prova {
namespace {

class CacheStrumenti : public ProvaSorgenti {
protected:
    void guarda() { sorgentiAnalisi().guardaCacheStrumenti(*a); }
    // The bytes go into one file inside the folder, but the folder's path is returned, because
    // that is what an item lists in percorsi.
    std::string cartella(const std::string& rel, long long byte) {
        fileAllocato(casa() / rel / "dati", byte);
        return (casa() / rel).string();
    }
};

// Each entry of ~/.cache under its owner: the tools' table names the tools'
// caches; a well-known app's cache is an app's (its app not installed here:
// never pre-chosen); one nobody can tell is to be looked at, never a tool's.
TEST_F(CacheStrumenti, VociDellaCartellaCachePerProprietario) {
    // At 4 MiB this one is too light for an item, while the 6 MiB entries get one; the count at
    // the end fails if it shows up.
    cartella(".cache/piccola", 4 * MiB);
    // Upper case here and in HuggingFace: the owner is found whatever the case, and the title
    // keeps the name as it is on disk.
    cartella(".cache/Pip", 6 * MiB);
    cartella(".cache/go-build", 6 * MiB);
    cartella(".cache/jetbrains", 6 * MiB);
    cartella(".cache/HuggingFace", 6 * MiB);
    cartella(".cache/ms-playwright", 6 * MiB);
    cartella(".cache/spotify", 6 * MiB);
    cartella(".cache/vlc", 6 * MiB);
    cartella(".cache/gimp", 6 * MiB);
    cartella(".cache/sconosciuta", 6 * MiB);
    fileAllocato(casa() / ".cache/grande.bin", 6 * MiB);
    // Both sources write to the same tables, so an entry claimed by the two of them would push the
    // final count above ten.
    sorgentiAnalisi().guardaCacheUtente(*a);
    guarda();

    struct Atteso {
        std::string titolo;
        std::string gruppo;
        std::int64_t grado;
        bool consigliato;
    };
    const Atteso attesi[] = {
        {"Cache in ~/.cache/Pip", "Cache degli strumenti per programmare", 1, true},
        {"Cache in ~/.cache/go-build", "Cache degli strumenti per programmare", 1, true},
        {"Cache in ~/.cache/jetbrains", "Cache degli strumenti per programmare", 1, false},
        {"Modelli scaricati in ~/.cache/HuggingFace", "Modelli di intelligenza artificiale", 2, false},
        {"Browser di prova in ~/.cache/ms-playwright", "Cache degli strumenti per programmare", 2, false},
        {"Cache di Spotify", "Cache delle app", 2, false},
        {"Cache di VLC", "Cache delle app", 2, false},
        {"Cache di GIMP", "Cache delle app", 2, false},
        {"Cache in ~/.cache/sconosciuta", "Da verificare", 2, false},
        {"Cache in ~/.cache/grande.bin", "Da verificare", 2, false},
    };
    for (const auto& c : attesi) {
        const auto* v = voce(c.titolo);
        ASSERT_NE(v, nullptr) << c.titolo << "\n" << titoli();
        EXPECT_EQ(v->gruppo, c.gruppo) << c.titolo;
        EXPECT_EQ(v->grado, c.grado) << c.titolo;
        EXPECT_EQ(v->consigliato, c.consigliato) << c.titolo;
        EXPECT_GE(v->byte, 6 * MiB) << c.titolo;
    }
    EXPECT_EQ(a->voci.elenco().size(), std::size(attesi)) << "each entry once, by one source\n" << titoli();
}

TEST_F(CacheStrumenti, DepositiCargoECacheDeiPacchetti) {
    const std::string ollama = cartella(".ollama/models", 3 * MiB);
    const std::string vera = cartella("altrove/registro", 3 * MiB);
    fs::create_directories(casa() / ".cargo/registry");
    // The link leads to a real 3 MiB folder, so a missing item can only mean that the link was not
    // followed, not that the cache was too small.
    fs::create_directory_symlink(vera, casa() / ".cargo/registry/cache");
    cartella(".cargo/git/db", 3 * MiB);
    cartella(".m2", 3 * MiB);
    cartella(".npm", 3 * MiB);
    cartella(".yarn/berry/cache", 3 * MiB);
    guarda();

    const auto* modelli = voce("Modelli di Ollama");
    ASSERT_NE(modelli, nullptr) << titoli();
    EXPECT_EQ(modelli->percorsi, std::vector<std::string>{ollama});
    EXPECT_FALSE(modelli->consigliato);
    EXPECT_EQ(voce("Pacchetti Rust scaricati (archivi)"), nullptr) << "a linked cargo folder is skipped";
    ASSERT_NE(voce("Librerie Rust da git"), nullptr) << titoli();
    EXPECT_TRUE(voce("Librerie Rust da git")->consigliato);
    ASSERT_NE(voce("Cache di Yarn"), nullptr) << titoli();

    const auto* maven = voce("Librerie Java scaricate (Maven)");
    ASSERT_NE(maven, nullptr) << titoli();
    EXPECT_FALSE(maven->consigliato);
    EXPECT_EQ(maven->spiegazione,
              "Pacchetti scaricati da uno strumento di programmazione. Può contenere anche librerie installate da te.");
    const auto* npm = voce("Cache di npm (JavaScript)");
    ASSERT_NE(npm, nullptr) << titoli();
    EXPECT_TRUE(npm->consigliato);
    EXPECT_EQ(npm->cosaPerdi, "Si riscarica alla prossima installazione.");
}

TEST_F(CacheStrumenti, VersioniVecchieDiClaudeCode) {
    const fs::path versioni = casa() / ".local/share/claude/versions";
    const fs::path lanciatore = casa() / ".local/bin/claude";
    // Each call starts from nothing: the launcher goes too, and its folder is made again because a
    // symlink cannot be created in a missing one.
    const auto prepara = [&](std::initializer_list<std::string> nomi) {
        fs::remove_all(versioni);
        fs::remove(lanciatore);
        for (const auto& n : nomi) fileAllocato(versioni / n / "bin", 2 * MiB);
        fs::create_directories(lanciatore.parent_path());
    };
    const auto vecchie = [&] { return versioniVecchieClaudeCode(versioni.string(), lanciatore.string()); };
    const auto in = [&](const std::string& n) { return (versioni / n).string(); };

    // Versions compare by number, so 2.0.9 comes before 2.0.10, which plain text order would
    // reverse. The newest, 2.0.11, is kept, the launcher keeps 2.0.10, and ".tmp" is not a
    // version: 2.0.9 remains.
    prepara({"2.0.11", "2.0.9", "2.0.10", ".tmp"});
    fs::create_symlink(versioni / "2.0.10/bin", lanciatore);
    EXPECT_EQ(vecchie(), std::vector<std::string>{in("2.0.9")});

    // Dangling and looping launchers name no version in use; never a crash.
    fs::remove(lanciatore);
    fs::create_symlink(casa() / "non-esiste", lanciatore);
    EXPECT_EQ(vecchie(), (std::vector<std::string>{in("2.0.9"), in("2.0.10")}));
    fs::remove(lanciatore);
    // A link to itself cannot be resolved, so just the newest version is kept, as with the
    // dangling one.
    fs::create_symlink(lanciatore, lanciatore);
    EXPECT_EQ(vecchie(), (std::vector<std::string>{in("2.0.9"), in("2.0.10")}));

    // Names that are not numbers sort by their characters.
    prepara({"latest", "2.1.0", "99999999999999999999999.0"});
    // The long number does not fit in 64 bits and must not break the comparison. "latest" sorts
    // last, letters coming after digits, and is kept as the newest.
    EXPECT_EQ(vecchie(), (std::vector<std::string>{in("2.1.0"), in("99999999999999999999999.0")}));

    prepara({"2.0.9"});
    // A lone version is the newest, so it stays even with no launcher.
    EXPECT_TRUE(vecchie().empty());
}

TEST_F(CacheStrumenti, VoceDelleVersioniVecchie) {
    const fs::path versioni = casa() / ".local/share/claude/versions";
    for (const std::string n : {"1.0.9", "1.0.10", "1.0.11"}) fileAllocato(versioni / n / "bin", 2 * MiB);
    fs::create_directories(casa() / ".local/bin");
    // The launched version is also the newest here, so two of the three are old: 2 × 2 MiB gives
    // the 4 MiB lower bound below.
    fs::create_symlink(versioni / "1.0.11/bin", casa() / ".local/bin/claude");
    guarda();
    const auto* v = voce("Vecchie versioni di Claude Code (2)");
    ASSERT_NE(v, nullptr) << titoli();
    EXPECT_EQ(v->gruppo, "Vecchie versioni di programmi");
    EXPECT_GE(v->byte, 4 * MiB);
    EXPECT_TRUE(v->consigliato);
}

}  // namespace
}  // namespace velto::prova

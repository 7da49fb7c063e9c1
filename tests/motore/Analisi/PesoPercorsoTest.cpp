/*
 * Checks how one path is weighed, comparing the result with du, with lstat and with what a real
 * removal frees. A weight has three main figures: the blocks allocated, the same with shared
 * clones counted once, and the part that removing the path would give back. Clone information
 * comes from a provider installed for the whole process, and reserved folders from a list of the
 * same kind. Tests that set either one must clear it again, or the next test would weigh with it.
 */
#include "motore/Analisi/PesoPercorso.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "motore/Analisi/InfoCloni.h"
#include "motore/Pulizia/RimuoviAlbero.h"
#include "motore/Sistema/Comandi.h"
#include "supporto/Fixture.h"
#include "supporto/ProcessiDiProva.h"

namespace velto {
namespace {

namespace fs = std::filesystem;
using prova::CartellaTemporanea;
using prova::scriviFile;

// Allocated bytes of the entry itself: lstat does not follow a link, and st_blocks counts units of
// 512 bytes whatever the file system's block size.
std::int64_t blocchi(const fs::path& p) {
    struct stat st {};
    lstat(p.c_str(), &st);
    return static_cast<std::int64_t>(st.st_blocks) * 512;
}

std::int64_t du(const fs::path& p) {
    // The options ask for one total, on one file system, without following links and in single
    // bytes; "--" keeps a path from being read as an option. stoll stops at the blank before the
    // path that du prints after the number.
    const std::string uscita = eseguiComando("/usr/bin/du", {"-sxPB1", "--", p.string()});
    return std::stoll(uscita);
}

// Installs a fake clone provider for one test and removes it afterwards.
struct CloniFinti {
    std::map<std::string, InfoCloni> tabella;
    // Shared with the installed provider, so the count can be read here while the provider adds to
    // it.
    std::shared_ptr<std::atomic<int>> domande = std::make_shared<std::atomic<int>>(0);
    CloniFinti() = default;
    void installa() {
        // The provider works on a copy of the table, so a row changed afterwards has no effect
        // until installa() is called again.
        auto copia = tabella;
        auto contatore = domande;
        impostaFornitoreCloni(std::make_shared<const FornitoreCloni>(
            [copia, contatore](const std::string& p) -> std::optional<InfoCloni> {
                ++*contatore;
                auto it = copia.find(p);
                if (it == copia.end()) return InfoCloni{};  // a file with no clone
                return it->second;
            }));
    }
    ~CloniFinti() { impostaFornitoreCloni(nullptr); }
};

// Empties the list of reserved folders when the test ends, also when a failed ASSERT returns
// early.
struct RiservateAZero {
    ~RiservateAZero() { impostaCartelleRiservate({}); }
};

TEST(PesoPercorso, ComeDuSuUnAlberoVero) {
    for (const char* albero : {"/usr/share", "/usr/include"}) {
        if (!fs::is_directory(albero)) continue;
        const auto peso = pesaPercorso(albero);
        ASSERT_TRUE(peso) << albero;
        EXPECT_EQ(peso->allocato, du(albero)) << albero;
        EXPECT_EQ(peso->contato, peso->allocato);
        // The three figures agree when no file is a clone or has a hard link outside the tree.
        EXPECT_EQ(peso->liberabile, peso->allocato);
    }
}

TEST(PesoPercorso, CollegamentiEsclusiENomiStrani) {
    CartellaTemporanea t;
    const fs::path radice = t / "albero";
    scriviFile(radice / "a/grande.bin", std::string(1 << 20, 'x'));
    fs::create_hard_link(radice / "a/grande.bin", radice / "a/altro-nome.bin");
    fs::create_hard_link(radice / "a/grande.bin", radice / "copia-fuori-da-a.bin");
    scriviFile(t / "fuori/enorme.bin", std::string(3 << 20, 'y'));
    fs::create_directory_symlink(t / "fuori", radice / "collegamento");
    fs::create_symlink(radice / "sé", radice / "sé");  // a loop of links
    scriviFile(radice / "riga\nspezzata", "abc");
    scriviFile(radice / std::string("non-utf8-\xff\xfe"), "abc");
    scriviFile(radice / "esclusa/dentro.bin", std::string(1 << 20, 'z'));
    {   // a sparse file: only the written block counts
        const int fd = open((radice / "rado.bin").c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        // One byte written at 64 MiB: the file's size is 64 MiB and one byte, but almost all of it
        // is a hole.
        ASSERT_EQ(pwrite(fd, "x", 1, 64 << 20), 1);
        close(fd);
    }

    const auto pieno = pesaPercorso(radice.string());
    ASSERT_TRUE(pieno);
    EXPECT_EQ(pieno->allocato, du(radice));
    // Two files of 1 MiB and some small ones stay under 3 MiB. Following the link would add 3 MiB,
    // counting the hole 64, and counting each hard link two more.
    EXPECT_LT(pieno->allocato, 3 << 20);   // neither the link's target nor the sparse hole
    EXPECT_EQ(pieno->contato, pieno->allocato);

    const auto senza = pesaPercorso(radice.string(), {(radice / "esclusa").string()});
    ASSERT_TRUE(senza);
    // An exclusion takes away the folder's own blocks as well as its content.
    EXPECT_EQ(pieno->allocato - senza->allocato, blocchi(radice / "esclusa") + blocchi(radice / "esclusa/dentro.bin"));

    // The root itself excluded: present, and zero.
    const auto zero = pesaPercorso(radice.string(), {radice.string()});
    // An excluded root still gives a value, unlike a path that does not exist, which gives none.
    ASSERT_TRUE(zero);
    EXPECT_EQ(zero->allocato, 0);
    ASSERT_TRUE(leggiTabellaGemelle(radice.string()));
    EXPECT_EQ(leggiTabellaGemelle(radice.string())->allocato, 0);

    // A file, and a link to a big folder, measured alone.
    EXPECT_EQ(pesaPercorso((radice / "a/grande.bin").string())->allocato, blocchi(radice / "a/grande.bin"));
    // A link given as the path is weighed as a link; its target's 3 MiB stay out.
    EXPECT_EQ(pesaPercorso((radice / "collegamento").string())->allocato, blocchi(radice / "collegamento"));

    EXPECT_FALSE(pesaPercorso((t / "non-esiste").string()));
    EXPECT_FALSE(pesaPercorso(""));
    EXPECT_FALSE(leggiTabellaGemelle((t / "non-esiste").string()));
}

// What the weighing says removing a tree frees is what removing it frees: the
// blocks, never the sizes (a sparse file, small files in whole blocks), and a
// hard-linked file only when all of its names are inside.
TEST(PesoPercorso, LiberabileComeCioCheLaRimozioneLibera) {
    CartellaTemporanea t;
    const fs::path radice = t / "cache";
    // With blocks of 4096 bytes these 40 files hold 400 bytes but take 163840, so a sum of sizes
    // would be far from what is freed.
    for (int i = 0; i < 40; ++i) scriviFile(radice / "piccoli" / ("f" + std::to_string(i)), "0123456789");
    {
        const int fd = open((radice / "rado.bin").c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(pwrite(fd, "x", 1, 32 << 20), 1);
        close(fd);
    }
    scriviFile(radice / "dentro.bin", std::string(256 << 10, 'd'));
    // Both names are inside the tree, so removing it frees the blocks; tenuto.bin keeps a name
    // outside and its blocks stay in use.
    fs::create_hard_link(radice / "dentro.bin", radice / "piccoli/stesso.bin");
    scriviFile(radice / "tenuto.bin", std::string(512 << 10, 't'));
    fs::create_hard_link(radice / "tenuto.bin", t / "altro-nome.bin");

    const auto peso = pesaPercorso(radice.string());
    ASSERT_TRUE(peso);
    EXPECT_EQ(peso->allocato, du(radice));
    // The kept file is part of allocato but not of liberabile, and the removal below must report
    // this same lower figure.
    EXPECT_EQ(peso->liberabile, peso->allocato - blocchi(radice / "tenuto.bin"));
    const EsitoRimozione via = rimuoviAlberoContando(radice.string());
    EXPECT_FALSE(fs::exists(radice));
    EXPECT_EQ(via.byteTolti, peso->liberabile);
    EXPECT_TRUE(fs::exists(t / "altro-nome.bin"));
}

TEST(PesoPercorso, CartelleRiservate) {
    RiservateAZero azzera;
    CartellaTemporanea t;
    scriviFile(t / "Mail/lettera.eml", std::string(100000, 'm'));
    scriviFile(t / "Libreria/Mail/lettera.eml", std::string(100000, 'm'));
    scriviFile(t / "Libreria/altro.txt", "abc");
    // Weighed before the list is set, to have the full figure for comparison.
    const auto prima = pesaPercorso((t / "Libreria").string());
    impostaCartelleRiservate({(t / "Mail").string(), (t / "Libreria/Mail").string()});
    // A reserved folder asked for directly gives no value, not zero as an excluded root does.
    // Inside a larger tree it is skipped with its own blocks, and the rest is still weighed.
    EXPECT_FALSE(pesaPercorso((t / "Mail").string()));
    const auto dopo = pesaPercorso((t / "Libreria").string());
    ASSERT_TRUE(prima && dopo);
    EXPECT_EQ(prima->allocato - dopo->allocato,
              blocchi(t / "Libreria/Mail") + blocchi(t / "Libreria/Mail/lettera.eml"));
}

TEST(PesoPercorso, CartellaIllegibileContaSoloCioCheSiLegge) {
    CartellaTemporanea t;
    scriviFile(t / "albero/chiusa/segreto.bin", std::string(1 << 20, 's'));
    scriviFile(t / "albero/aperto.txt", "abc");
    fs::permissions(t / "albero/chiusa", fs::perms::owner_all);
    fs::permissions(t.percorso(), fs::perms::all);
    fs::permissions(t / "albero", fs::perms::all);
    // The closed folder's own blocks count, since they are read from its parent; only what it
    // holds is missing. An unreadable part lowers the figure but does not void it.
    const std::int64_t atteso = blocchi(t / "albero") + blocchi(t / "albero/aperto.txt") + blocchi(t / "albero/chiusa");

    // The walk runs as an ordinary user in a child, so that root's rights don't open the folder.
    EXPECT_TRUE(prova::comeNessuno([&] {
        const auto peso = pesaPercorso((t / "albero").string());
        return peso && peso->allocato == atteso;
    }));
}

TEST(PesoPercorso, CloniContatiUnaVolta) {
    CartellaTemporanea t;
    const std::string contenuto(1 << 20, 'c');
    scriviFile(t / "entrambi/originale.bin", contenuto);
    scriviFile(t / "entrambi/clone.bin", contenuto);
    scriviFile(t / "uno/originale.bin", contenuto);
    scriviFile(t / "entrambi/vuoto.bin", "");
    const std::int64_t c = blocchi(t / "entrambi/originale.bin");
    const std::int64_t cartella = blocchi(t / "entrambi");
    CloniFinti cloni;
    // Everything shared: no private byte.
    for (const char* p : {"entrambi/originale.bin", "entrambi/clone.bin"}) cloni.tabella[(t / p).string()] = {0, 2, 77};
    cloni.tabella[(t / "uno/originale.bin").string()] = {0, 2, 88};
    cloni.installa();

    const auto entrambi = pesaPercorso((t / "entrambi").string());
    ASSERT_TRUE(entrambi);
    EXPECT_EQ(entrambi->allocato, cartella + 2 * c);
    // Two clones take 2c when added file by file but c when the shared data is counted once. Both
    // are inside, so removing the folder frees that c too.
    EXPECT_EQ(entrambi->contato, cartella + c);
    EXPECT_EQ(entrambi->liberabile, cartella + c);
    // The group is complete, two seen out of two, so nothing is left to match with other trees.
    EXPECT_TRUE(entrambi->gemelle.empty());
    EXPECT_TRUE(entrambi->cloni.empty());
    EXPECT_EQ(*cloni.domande, 2);  // the empty file and the folder are never asked about

    const auto uno = pesaPercorso((t / "uno").string());
    ASSERT_TRUE(uno);
    EXPECT_EQ(uno->allocato, blocchi(t / "uno") + c);
    EXPECT_EQ(uno->contato, blocchi(t / "uno") + c);
    // The other clone is elsewhere, so removing this one frees only the folder's blocks.
    EXPECT_EQ(uno->liberabile, blocchi(t / "uno"));
    // One clone seen out of two, with c shared bytes: what is needed to tell, once other trees are
    // weighed, whether the group is complete.
    const MappaGemelle attese{{88, Gemella{1, 2, c}}};
    EXPECT_EQ(uno->gemelle, attese);
    EXPECT_EQ(leggiTabellaGemelle((t / "uno").string())->gemelle, attese);

    // A private size beyond the file's blocks counts as the whole file; a negative one as nothing.
    CloniFinti strani;
    strani.tabella[(t / "uno/originale.bin").string()] = {c * 5, 3, 99};
    strani.installa();
    EXPECT_EQ(pesaPercorso((t / "uno/originale.bin").string())->liberabile, c);
    strani.tabella[(t / "uno/originale.bin").string()] = {-5, 0, 0};
    strani.installa();
    const auto senzaClone = pesaPercorso((t / "uno/originale.bin").string());
    EXPECT_EQ(senzaClone->contato, c);
    // Only the freeable part drops to 0; the file is still counted in full.
    EXPECT_EQ(senzaClone->liberabile, 0);
}

TEST(PesoPercorso, FileCheSparisconoDuranteIlGiro) {
    CartellaTemporanea t;
    scriviFile(t / "albero/a/primo.bin", std::string(10000, 'a'));
    scriviFile(t / "albero/b/sparisce.bin", std::string(1 << 20, 'b'));
    scriviFile(t / "albero/c/sparisce.bin", std::string(1 << 20, 'c'));
    const std::string albero = (t / "albero").string();
    // The provider is asked about each file as the walk meets it: the first
    // file it meets takes the other two folders away under the walk's feet.
    impostaFornitoreCloni(std::make_shared<const FornitoreCloni>([albero](const std::string&) {
        // With an error code, a path already gone does not throw out of the provider. Folder a has
        // no sparisce.bin and is never removed, and calls after the first find nothing left to do.
        std::error_code ec;
        for (const char* c : {"/a", "/b", "/c"})
            if (std::filesystem::exists(albero + c + "/sparisce.bin", ec)) fs::remove_all(albero + c, ec);
        return std::optional<InfoCloni>();
    }));
    const auto peso = pesaPercorso(albero);
    // Removed before the ASSERT, which could return from the test and leave this provider, which
    // deletes folders, installed.
    impostaFornitoreCloni(nullptr);
    ASSERT_TRUE(peso);
    // Each vanishing file is 1 MiB, so a total under 2 MiB shows they were not both counted; what
    // remains keeps it above 0.
    EXPECT_LT(peso->allocato, 2 << 20);
    EXPECT_GT(peso->allocato, 0);
}

TEST(PesoPercorso, InfoCloniSenzaFornitoreEAssente) {
    impostaFornitoreCloni(nullptr);
    EXPECT_FALSE(infoCloni("/etc/hostname"));
    CloniFinti cloni;
    cloni.tabella["/x"] = {10, 5, 0};
    cloni.installa();
    // With a shared id of 0 there is no group, so the count of 5 is brought down to 1.
    EXPECT_EQ(infoCloni("/x"), (InfoCloni{10, 1, 0}));
}

}  // namespace
}  // namespace velto

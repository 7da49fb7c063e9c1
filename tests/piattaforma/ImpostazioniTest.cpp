/*
 * Exercises a typed key-value store kept in a property list file: what survives a save, who is
 * told of a change, and what happens when the file is damaged, shared or protected. Many tests
 * write through one Impostazioni and read through a new one on the same path, so the value must
 * have gone through the file and not just memory. plistutil acts as a second, independent reader
 * and as a source of binary files. A failed save leaves the new value readable in the store and
 * shows up in ultimaScritturaRiuscita.
 */
#include "piattaforma/Impostazioni.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "piattaforma/Processo.h"
#include "supporto/Fixture.h"
#include "supporto/InFiglio.h"
#include "supporto/PlistDiProva.h"

namespace velto {
namespace {

using prova::CartellaTemporanea;

TEST(Impostazioni, TipiSopravvivonoAlFile) {
    CartellaTemporanea t;
    // Nothing here creates .config/velto, so the first write has to make the folders as well as
    // the file.
    const auto file = t / ".config/velto/com.zelk.velto.plist";
    {
        Impostazioni i(file);
        i.scrivi("sentinella.accesa", {false});
        i.scrivi("suoni.volume", {0.25});
        i.scrivi("riavvio.ultimo", {std::int64_t{-42}});
        i.scrivi("aspetto", {std::string("scuro")});
        i.scrivi("regole.ultimoControllo", {DataImpostazione{1765000000.5}});
        i.scrivi("andaturaSpazio", {ListaImpostazioni{{12.0}, {0.5}, {std::int64_t{3}}}});
    }
    Impostazioni letto(file);
    EXPECT_EQ(letto.booleano("sentinella.accesa"), false);
    EXPECT_EQ(letto.reale("suoni.volume"), 0.25);
    EXPECT_EQ(letto.intero("riavvio.ultimo"), -42);
    EXPECT_EQ(letto.testo("aspetto"), "scuro");
    ASSERT_TRUE(letto.data("regole.ultimoControllo"));
    EXPECT_NEAR(letto.data("regole.ultimoControllo")->secondi, 1765000000.5, 1e-3);
    ASSERT_TRUE(letto.lista("andaturaSpazio"));
    EXPECT_EQ(letto.lista("andaturaSpazio")->size(), 3u);

    // Another reader of the format agrees with what we wrote.
    RichiestaProcesso r;
    r.eseguibile = "/usr/bin/plistutil";
    r.argomenti = {"-i", file.string(), "-f", "xml"};
    const auto e = eseguiProcesso(r);
    ASSERT_TRUE(e.avviato);
    EXPECT_NE(e.uscita.find("<string>scuro</string>"), std::string::npos);
}

// Dates far from 2001 (beyond 2069, before 1933) once wrapped through a 32-bit
// field: they must come back as written, to the file and through plistutil.
TEST(Impostazioni, DateLontaneNonSiAvvolgono) {
    CartellaTemporanea t;
    const auto file = t / "p.plist";
    struct Caso { const char* chiave; double secondi; const char* xml; };
    // The seconds count from 1970, while the format counts from 2001, which is 978307200 seconds
    // later. A signed 32-bit field reaches about 68 years either way: 4102444800 becomes
    // 3124137600, past its limit of 2147483647, while the 1938 date becomes -1978307200 and still
    // fits. The XML shows whole seconds, so the .25 is checked only through the store.
    const Caso casi[] = {
        {"vicina", 1765000000.25, "2025-12-06T05:46:40Z"},
        {"dopo2069", 4102444800.0, "2100-01-01T00:00:00Z"},
        {"lontanissima", 253402300799.0, "9999-12-31T23:59:59Z"},
        {"prima1970", -1000000000.0, "1938-04-24T22:13:20Z"},
        {"prima1933", -2208988800.0, "1900-01-01T00:00:00Z"},
    };
    {
        Impostazioni i(file);
        for (const auto& c : casi) i.scrivi(c.chiave, {DataImpostazione{c.secondi}});
    }
    Impostazioni letto(file);
    for (const auto& c : casi) {
        ASSERT_TRUE(letto.data(c.chiave)) << c.chiave;
        EXPECT_NEAR(letto.data(c.chiave)->secondi, c.secondi, 1e-3) << c.chiave;
    }
    RichiestaProcesso r;
    r.eseguibile = "/usr/bin/plistutil";
    r.argomenti = {"-i", file.string(), "-f", "xml"};
    const auto e = eseguiProcesso(r);
    for (const auto& c : casi) EXPECT_NE(e.uscita.find(c.xml), std::string::npos) << c.chiave;
}

TEST(Impostazioni, DateNonRappresentabiliRifiutate) {
    CartellaTemporanea t;
    Impostazioni i(t / "p.plist");
    i.scrivi("data", {DataImpostazione{1.0e9}});
    for (double fuori : {1.0e15, -1.0e15, std::nan("")}) {
        i.scrivi("data", {DataImpostazione{fuori}});
        i.scrivi("lista", {ListaImpostazioni{{DataImpostazione{fuori}}}});
    }
    // A refused date leaves the value already under the key. A list holding one such date is
    // refused whole, so its key never comes into being.
    ASSERT_TRUE(i.data("data"));
    EXPECT_EQ(i.data("data")->secondi, 1.0e9);
    EXPECT_FALSE(i.leggi("lista"));
}

TEST(Impostazioni, TipoSbagliatoONumeroNonFinitoELetturaAssente) {
    // The folder object lasts only for this statement. That is enough because the store is opened
    // read-only, so the values below stay in memory.
    Impostazioni i(CartellaTemporanea().percorso() / "no.plist", true);
    i.scrivi("a", {std::string("false")});
    i.scrivi("n", {std::nan("")});
    // This is finite but far beyond a 64-bit integer, whose limit is about 9.2e18, so reading it
    // as one must give nothing rather than an overflowed number.
    i.scrivi("g", {1e300});
    EXPECT_EQ(i.booleano("a"), std::nullopt);
    EXPECT_EQ(i.intero("n"), std::nullopt);
    EXPECT_EQ(i.intero("g"), std::nullopt);
    EXPECT_TRUE(std::isnan(*i.reale("n")));
    EXPECT_EQ(i.intero("manca"), std::nullopt);
}

TEST(Impostazioni, FileRottoOBinarioSiLeggonoOSiIgnorano) {
    CartellaTemporanea t;
    prova::scriviFile(t / "rotto.plist", "<?xml version=\"1.0\"?><plist><dict><key>a</key>");
    Impostazioni rotto(t / "rotto.plist");
    EXPECT_EQ(rotto.leggi("a"), std::nullopt);
    // A broken file is never read as data nor written over: it is set aside whole.
    ASSERT_TRUE(rotto.fileMessoDaParte());
    EXPECT_EQ(prova::leggiFile(*rotto.fileMessoDaParte()).substr(0, 5), "<?xml");

    RichiestaProcesso r;
    r.eseguibile = "/usr/bin/plistutil";
    prova::scriviFile(t / "x.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>k</key><true/></dict></plist>");
    r.argomenti = {"-i", (t / "x.plist").string(), "-o", (t / "b.plist").string(), "-f", "bin"};
    ASSERT_EQ(eseguiProcesso(r).stato, 0);
    EXPECT_EQ(Impostazioni(t / "b.plist").booleano("k"), true);
}

TEST(Impostazioni, AvvisaSoloSeIlValoreCambia) {
    CartellaTemporanea t;
    Impostazioni i(t / "p.plist");
    std::vector<std::string> avvisi;
    const int g = i.osserva([&](const std::string& k) { avvisi.push_back(k); });
    i.scrivi("x", {true});
    i.scrivi("x", {true});
    i.rimuovi("x");
    i.rimuovi("x");
    i.smettiDiOsservare(g);
    i.scrivi("x", {false});
    // Five changes are asked for while observing or after, and two are heard: the first write and
    // the first removal. Writing the same value again and removing an absent key change nothing,
    // and the last write comes after the observer has left.
    EXPECT_EQ(avvisi, (std::vector<std::string>{"x", "x"}));
}

TEST(Impostazioni, SoloLetturaNonScriveMai) {
    CartellaTemporanea t;
    Impostazioni i(t / "p.plist", true);
    i.scrivi("x", {true});
    EXPECT_EQ(i.booleano("x"), true);
    EXPECT_FALSE(std::filesystem::exists(t / "p.plist"));
}

// Copies of Velto (separate stores on one file) writing at once: each change
// is made on the file as it is, so no copy loses another's keys.
TEST(Impostazioni, CopieInsiemeNonPerdonoChiavi) {
    CartellaTemporanea t;
    const auto file = t / "p.plist";
    Impostazioni a(file), b(file);
    a.scrivi("a", {true});
    b.scrivi("b", {true});   // b read the file before a wrote
    EXPECT_EQ(Impostazioni(file).booleano("a"), true);
    EXPECT_EQ(b.booleano("a"), true) << "the write brings the other copy's keys in";
    // Store a still holds this key in memory. Its next write must therefore apply only its own
    // change to the file's current contents; saving its whole memory would bring the removed key
    // back.
    b.rimuovi("a");
    a.scrivi("c", {true});
    EXPECT_EQ(Impostazioni(file).booleano("a"), std::nullopt) << "a removal is a change like any other";

    // Three threads, each with its own store on the one file, write 40 keys apiece. The prefixes
    // keep the keys distinct, so all 120 must be there at the end; a store saving over the file
    // from an old reading would lose some.
    constexpr int copie = 3, chiavi = 40;
    std::vector<std::thread> fili;
    for (int c = 0; c < copie; ++c)
        fili.emplace_back([&file, c] {
            Impostazioni mia(file);
            for (int k = 0; k < chiavi; ++k)
                mia.scrivi("copia" + std::to_string(c) + "." + std::to_string(k), {std::int64_t{k}});
        });
    for (auto& f : fili) f.join();
    Impostazioni finale(file);
    for (int c = 0; c < copie; ++c)
        for (int k = 0; k < chiavi; ++k)
            EXPECT_EQ(finale.intero("copia" + std::to_string(c) + "." + std::to_string(k)), k) << c << " " << k;
    EXPECT_EQ(finale.booleano("b"), true);
}

// A file Velto cannot read is set aside under a new name, whole, and the store
// says where (once per store); one its owner may not write is left as it is.
TEST(Impostazioni, FileIlleggibileMessoDaParteProtettoLasciato) {
    CartellaTemporanea t;
    struct Caso { const char* nome; std::string contenuto; };
    // The first row gives its length, 13, because the text starts with a zero byte and would
    // otherwise end there. The second is 17 MiB. The third is a well-formed property list, but its
    // root is an array where the store needs a dictionary.
    const Caso casi[] = {
        {"spazzatura", std::string("\x00\xff spazzatura", 13)},
        {"enorme", std::string(17u << 20, 'x')},
        {"lista", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><true/></array></plist>"},
        // A value that names one text a million times over (64 MB once read).
        {"espansa", prova::dizionarioCondiviso({{"suoni.tema", "classico"}}, "suoni.volume", 1000, 1000, 64)},
    };
    for (const auto& c : casi) {
        const auto file = t / (std::string(c.nome) + ".plist");
        prova::scriviFile(file, c.contenuto);
        Impostazioni i(file);
        EXPECT_EQ(i.testo("suoni.tema"), std::nullopt) << c.nome << ": refused whole, no value of it kept";
        const auto daParte = i.fileMessoDaParte();
        ASSERT_TRUE(daParte) << c.nome;
        EXPECT_EQ(daParte->parent_path(), file.parent_path()) << c.nome;
        // Compared inside EXPECT_TRUE so that a failure does not print the contents, which reach
        // 17 MiB in one row.
        EXPECT_TRUE(prova::leggiFile(*daParte) == c.contenuto) << c.nome;
        EXPECT_FALSE(std::filesystem::exists(file)) << c.nome << ": nothing written until a change";
        i.scrivi("nuova", {true});
        EXPECT_EQ(Impostazioni(file).booleano("nuova"), true) << c.nome;
        EXPECT_TRUE(prova::leggiFile(*daParte) == c.contenuto) << c.nome;
    }
    // Read-only: read, never replaced, and the write reported as failed.
    const auto file = t / "fermo.plist";
    Impostazioni(file).scrivi("x", {std::int64_t{1}});
    // Mode 0440. Root is not bound by mode bits, and the chown calls further down need root, so in
    // such a run the kernel would let this write through: the refusal has to come from the store
    // looking at the mode.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    const std::string prima = prova::leggiFile(file);
    Impostazioni fermo(file);
    EXPECT_EQ(fermo.intero("x"), 1);
    fermo.scrivi("x", {std::int64_t{2}});
    EXPECT_FALSE(fermo.ultimaScritturaRiuscita());
    EXPECT_EQ(fermo.intero("x"), 2) << "kept for this run";
    EXPECT_EQ(prova::leggiFile(file), prima);
    EXPECT_FALSE(fermo.fileMessoDaParte());
}

// A write that cannot take the lock beside the file (the lock a link, a file
// another user left there, the folder a link) does not land: the change
// holds for this run and is reported as not saved, and nothing the link
// names is touched.
TEST(Impostazioni, SenzaIlBloccoNonSiScrive) {
    namespace fs = std::filesystem;
    struct Caso {
        const char* nome;
        std::function<void(const fs::path& cartella)> prepara;
    };
    const std::vector<Caso> casi{
        {"il blocco è un collegamento",
         [](const fs::path& c) { fs::create_symlink(c.parent_path() / "altrove", c / "p.plist.lock"); }},
        {"il blocco è di un altro utente",
         [](const fs::path& c) {
             prova::scriviFile(c / "p.plist.lock", "");
             ASSERT_EQ(::chown((c / "p.plist.lock").c_str(), 12345, 12345), 0);
         }},
        {"la cartella è un collegamento",
         [](const fs::path& c) {
             // The real folder moves aside and a link takes its place, so the path still leads to
             // the same file and lock name. The link is then the only thing that can stop the
             // write.
             fs::rename(c, c.parent_path() / "vera");
             fs::create_directory_symlink(c.parent_path() / "vera", c);
         }},
    };
    for (const auto& caso : casi) {
        CartellaTemporanea t;
        const auto file = t / "impostazioni/p.plist";
        Impostazioni(file).scrivi("suoni.spenti", {true});
        const std::string prima = prova::leggiFile(file);
        prova::scriviFile(t / "altrove", "non mio");
        // The name must be free, or the row that puts a link there would fail to create it.
        fs::remove(file.string() + ".lock");   // the lock the first write made
        caso.prepara(file.parent_path());
        Impostazioni i(file);
        i.scrivi("suoni.spenti", {false});
        EXPECT_FALSE(i.ultimaScritturaRiuscita()) << caso.nome;
        EXPECT_EQ(i.booleano("suoni.spenti"), false) << caso.nome << ": kept for this run";
        EXPECT_EQ(prova::leggiFile(file), prima) << caso.nome;
        EXPECT_EQ(prova::leggiFile(t / "altrove"), "non mio") << caso.nome;
    }

    // The person's own Velto after a run under sudo left a root-only lock.
    CartellaTemporanea t;
    const auto file = t / "impostazioni/p.plist";
    Impostazioni(file).scrivi("suoni.spenti", {true});
    ASSERT_TRUE(fs::exists(file.string() + ".lock"));
    // The folders and the file go to user 65534 while the lock keeps its owner, so the lock is the
    // one thing that user cannot open.
    for (const auto& p : {t.percorso(), file.parent_path(), file})
        ASSERT_EQ(::chown(p.c_str(), 65534, 65534), 0);
    ::chmod((file.string() + ".lock").c_str(), 0600);
    const std::string prima = prova::leggiFile(file);
    // Giving up root cannot be undone, so it happens in a child process. Its result tells the
    // outcomes apart: 3 if the switch of user failed, 4 if the write was reported as saved, 0 as
    // expected.
    EXPECT_EQ(prova::inFiglio([&] {
                  // The group goes first: once the user has changed, the process no longer has the
                  // right to change its group.
                  if (::setgid(65534) != 0 || ::setuid(65534) != 0) return 3;
                  Impostazioni i(file);
                  i.scrivi("suoni.spenti", {false});
                  return i.ultimaScritturaRiuscita() ? 4 : 0;
              }),
              0);
    EXPECT_EQ(prova::leggiFile(file), prima);
}

}  // namespace
}  // namespace velto

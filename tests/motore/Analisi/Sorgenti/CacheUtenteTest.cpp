/*
 * Fills Library/Caches in a test home, runs the user-cache source and checks where each entry ends
 * up: as an item in voci, in one of the cacheViste lists (sparse, aperte, servizi) that the
 * service-cache source later turns into items, or nowhere. Apps and the list of running processes
 * must be set before the source runs, because they decide whose cache an entry is and whether its
 * app is open. Another test makes the folder itself unreadable in three ways and expects silence.
 * The last one checks the sentence about the age of test browsers on its own.
 */
#include "motore/Analisi/Sorgenti/CacheUtente.h"

#include "motore/Analisi/Sorgenti/ProvaSorgenti.h"
#include "piattaforma/Minuscolo.h"

namespace velto::prova {
namespace {

class CacheUtente : public ProvaSorgenti {
protected:
    fs::path cache(const std::string& nome) const { return casa() / "Library/Caches" / nome; }
    void metti(const std::string& nome, off_t byte) { fileAllocato(cache(nome) / "dati", byte); }
};

TEST_F(CacheUtente, OgniVoceDellaCartella) {
    installa("Applications/Spotify.app", "com.spotify.client");
    installa("Applications/Editor.app", "com.esempio.editor");
    installa("Applications/Lettore.app", "com.esempio.lettore");
    // The suffix wins over the owner: although Editor is installed, this is a leftover of updates
    // and its item names no app.
    metti("com.esempio.editor.ShipIt", 3'000'000);
    metti("pip", 4'000'000);
    metti("ms-playwright", 5'000'000);
    // The file and its folder are both aged, since the folder was created just now. The extra 100
    // seconds carry the age past the eighth full day, so the sentence says 8.
    invecchia(cache("ms-playwright") / "dati", 8 * 86400.0 + 100);
    invecchia(cache("ms-playwright"), 8 * 86400.0 + 100);
    metti("com.rimossa.vecchia", 2'000'000);
    // Only 3 MB, yet it gets its own item with its own wording, while Lettore's 30 MB goes to the
    // sparse list.
    metti("com.spotify.client", 3'000'000);
    metti("com.esempio.editor", 120'000'000);
    metti("com.esempio.lettore", 30'000'000);       // small: left for later
    metti("senza-padrone", 150'000'000);
    // From here on, the program's own folders, the hidden one and this helper's 50 MB must give
    // neither an item nor a sparse entry.
    metti("ClaudeHelper", 50'000'000);
    metti("Velto", 5'000'000);
    metti("com.zelk.velto.aiuto", 5'000'000);
    metti(".nascosta", 5'000'000);
    metti("com.apple.Safari", 3'000'000);           // to the cache recorder
    // 400,000 bytes is under the 512 KiB floor of 524,288.
    metti("piccolina", 400'000);
    // Followed, this link would offer the same 150 MB a second time under another name.
    fs::create_symlink(cache("senza-padrone"), cache("legame"));
    // The byte 0xFF never occurs in UTF-8, so this name is not valid text; the entry is passed
    // over and the run goes on.
    metti(std::string("nome\xff" "rotto"), 5'000'000);

    sorgentiAnalisi().guardaCacheUtente(*a);

    struct Atteso {
        std::string titolo;
        std::int64_t grado;
        std::string gruppo;
        std::optional<std::string> app;
    };
    const std::vector<Atteso> attesi{   // in the order of the names
        {"Cache di Editor", 2, "Cache delle app", "Editor"},
        {"Aggiornamenti scaricati: com.esempio.editor.ShipIt", 1, "Avanzi di aggiornamenti", std::nullopt},
        {"Cache di un'app che non c'è più: com.rimossa.vecchia", 1, "Resti di app disinstallate", std::nullopt},
        {"Cache di Spotify", 2, "Cache delle app", "Spotify"},
        {"Browser di prova (ms-playwright)", 2, "Cache degli strumenti per programmare", std::nullopt},
        {"Cache di pip (Python)", 1, "Cache degli strumenti per programmare", std::nullopt},
        {"Cache di senza-padrone", 2, "Cache delle app", std::nullopt},
    };
    // Stops the test on a mismatch, because the loop below indexes both lists with the same
    // position.
    ASSERT_EQ(a->voci.elenco().size(), attesi.size()) << titoli();
    for (std::size_t i = 0; i < attesi.size(); ++i) {
        const auto& v = a->voci.elenco()[i];
        EXPECT_EQ(v.titolo, attesi[i].titolo);
        EXPECT_EQ(v.grado, attesi[i].grado) << v.titolo;
        EXPECT_EQ(v.gruppo, attesi[i].gruppo) << v.titolo;
        EXPECT_EQ(v.app, attesi[i].app) << v.titolo;
        // An item waits for its app to be closed exactly when it has an app.
        EXPECT_EQ(v.appChiusa, attesi[i].app.has_value()) << v.titolo;
        EXPECT_EQ(v.azione, VoceSpazio::Azione::elimina());
        EXPECT_EQ(v.percorsi.size(), 1u);
        EXPECT_TRUE(v.consigliato) << v.titolo;
    }
    EXPECT_EQ(voce("Browser di prova (ms-playwright)")->spiegazione,
              "Browser scaricati per fare test automatici sui siti. Nessun test li usa da 8 giorni.");
    EXPECT_EQ(voce("Cache di Spotify")->spiegazione, "Cache di Spotify: brani ascoltati di recente.");
    EXPECT_EQ(voce("Cache di Spotify")->cosaPerdi, "Spotify riscarica i brani mentre li ascolti.");
    ASSERT_EQ(a->cacheViste.sparse.size(), 1u);   // Lettore's, closed
    EXPECT_EQ(a->cacheViste.sparse[0].percorso, cache("com.esempio.lettore").string());
    EXPECT_EQ(a->cacheViste.servizi.size(), 1u);
    EXPECT_TRUE(a->voci.avvisi().empty());
}

TEST_F(CacheUtente, AppAperteECacheSotto512KiB) {
    const std::string lettore = installa("Applications/Lettore.app", "com.esempio.lettore");
    // Lettore counts as running because its bundle path is in this list. The text is put in lower
    // case as a whole, since the installed path has capitals.
    a->app.processi = "/usr/bin/bash\n" + lettore + "/contents/macos/lettore";
    a->app.processi = minuscolo(a->app.processi);
    metti("com.esempio.lettore", 2'000'000);
    metti("due", 2'000'000);
    fileAllocato(cache("minuscola"), 500'000);   // under 512 KiB: not even recorded
    sorgentiAnalisi().guardaCacheUtente(*a);
    EXPECT_TRUE(a->voci.elenco().empty()) << titoli();
    // The same cache that would go to sparse with the app closed is recorded as open, together
    // with the app's name.
    ASSERT_EQ(a->cacheViste.aperte.size(), 1u);
    EXPECT_EQ(a->cacheViste.aperte[0].app, "Lettore");
    ASSERT_EQ(a->cacheViste.sparse.size(), 1u);
    EXPECT_EQ(a->cacheViste.sparse[0].percorso, cache("due").string());
}

// The other system's cache folder that cannot be read is no fault of this
// home to tell of: not a folder at all, reserved, or missing, it warns of nothing.
TEST_F(CacheUtente, CartellaCheNonSiLegge) {
    scriviFile(casa() / "Library/Caches", "un file");
    sorgentiAnalisi().guardaCacheUtente(*a);
    EXPECT_TRUE(a->voci.avvisi().empty());

    // The plain file must go first, or no folder of the same name could be created.
    fs::remove(casa() / "Library/Caches");
    // A removed app's cache of this size normally becomes an item, so the empty list below comes
    // from the reserved folder.
    metti("com.rimossa.x", 3'000'000);
    impostaCartelleRiservate({(casa() / "Library/Caches").string()});
    a->voci = {};
    sorgentiAnalisi().guardaCacheUtente(*a);
    // The setting outlives this call, so it is cleared at once, before the later steps and tests
    // can feel it.
    impostaCartelleRiservate({});
    EXPECT_TRUE(a->voci.avvisi().empty());
    EXPECT_TRUE(a->voci.elenco().empty());

    fs::remove_all(casa() / "Library/Caches");
    a->voci = {};
    sorgentiAnalisi().guardaCacheUtente(*a);
    EXPECT_TRUE(a->voci.avvisi().empty());
}

TEST(FraseEtaBrowser, Giorni) {
    const double adesso = Momento::adesso().secondiDal2001;
    // One more minute puts the moment past the day boundary: fa(1) is 86,460 seconds ago, one full
    // day.
    auto fa = [&](double giorni) { return std::optional<Momento>(Momento{adesso - giorni * 86400 - 60}); };
    EXPECT_EQ(fraseEtaBrowserDiProva(fa(0)), "L'ultimo test li ha usati oggi.");
    // With no date known the sentence falls back to today, as it does below for a date three days
    // in the future.
    EXPECT_EQ(fraseEtaBrowserDiProva(std::nullopt), "L'ultimo test li ha usati oggi.");
    EXPECT_EQ(fraseEtaBrowserDiProva(fa(1)), "L'ultimo test li ha usati ieri.");
    EXPECT_EQ(fraseEtaBrowserDiProva(fa(6)), "L'ultimo test li ha usati 6 giorni fa.");
    // The wording turns at seven days: six is still "6 giorni fa".
    EXPECT_EQ(fraseEtaBrowserDiProva(fa(7)), "Nessun test li usa da 7 giorni.");
    EXPECT_EQ(fraseEtaBrowserDiProva(fa(-3)), "L'ultimo test li ha usati oggi.");
}

}  // namespace
}  // namespace velto::prova

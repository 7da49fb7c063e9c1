#include "motore/Analisi/Sorgenti/CacheServizi.h"

#include "motore/Analisi/Sorgenti/ProvaSorgenti.h"

namespace velto::prova {
namespace {

class CacheServizi : public ProvaSorgenti {
protected:
    std::string cartella(const std::string& rel, off_t byte) {
        fileAllocato(casa() / rel / "dati", byte);
        return (casa() / rel).string();
    }
};

TEST_F(CacheServizi, TabelleVuoteNienteVoci) {
    sorgentiAnalisi().guardaCacheServizi(*a);
    EXPECT_TRUE(a->voci.elenco().empty());
}

TEST_F(CacheServizi, OgniTabellaLaSuaVoce) {
    // An app with caches outside its Cache folder, one container Cache folder
    // holding a service cache that is never proposed.
    const std::string contenitore = (casa() / "Library/Containers/com.es.editor/Data/Library/Caches").string();
    fileAllocato(fs::path(contenitore) / "pagine/x", 30'000'000);
    fileAllocato(fs::path(contenitore) / "com.apple.nsurlsessiond/x", 5'000'000);
    const std::string altra = cartella("altrove/editor", 25'000'000);
    a->cacheViste.altrove["Editor"] = {{contenitore, altra}, 60'000'000, Momento{1000}};
    VoceSpazio prima;
    prima.titolo = "Cache di Editor";
    a->voci.aggiungiFatta(prima);
    // The only folder of another app is all service cache: no item.
    const std::string soloServizi = (casa() / "Library/Containers/com.es.vuota/Data/Library/Caches").string();
    fileAllocato(fs::path(soloServizi) / "nsurlsessiond/x", 30'000'000);
    a->cacheViste.altrove["Vuota"] = {{soloServizi}, 30'000'000, std::nullopt};

    a->cacheViste.sparse = {{cartella("s/uno", 900'000), 900'000, Momento{10}},
                      {cartella("s/due", 900'000), 900'000, Momento{20}},
                      {cartella("s/db-wal", 300'000), 300'000, std::nullopt}};
    a->cacheViste.servizi = {{cartella("Caches/com.apple.MediaAnalysisD", 3'000'000), 3'000'000, std::nullopt},
                       {cartella("Caches/com.apple.geod", 8'000'000), 8'000'000, Momento{5}},
                       {cartella("Caches/com.apple.wallpaper", 2'000'000), 2'000'000, std::nullopt},
                       {cartella("Caches/com.apple.x/store.db-wal", 1'500'000), 1'500'000, std::nullopt}};
    a->cacheViste.aperte = {{cartella("a/1", 2'000'000), 2'000'000, std::nullopt, "Zeta"}};
    for (const std::string n : {"Alfa", "Beta", "Gamma", "Delta", "Epsilon"})
        a->cacheViste.aperte.push_back({cartella("a/" + n, 300'000), 300'000, std::nullopt, n});

    sorgentiAnalisi().guardaCacheServizi(*a);

    const auto* altre = voce("Altre cache di Editor");
    ASSERT_NE(altre, nullptr) << titoli();
    EXPECT_EQ(altre->spiegazione,
              "Cache di Editor fuori dalla cartella Cache: nel suo contenitore.");
    EXPECT_EQ(altre->percorsi, (std::vector<std::string>{contenitore + "/pagine", altra}));
    EXPECT_TRUE(altre->appChiusa);
    EXPECT_EQ(altre->data, Momento{1000});
    EXPECT_EQ(voce("Cache di Vuota"), nullptr);

    const auto* sparse = voce("Cache piccole di 3 app");
    ASSERT_NE(sparse, nullptr) << titoli();
    EXPECT_EQ(sparse->percorsi.size(), 2u);   // the "-wal" one is in use by its name
    EXPECT_EQ(sparse->data, Momento{20});

    // The other system's services' caches are no item of their own, nor part of another.
    for (const VoceSpazio& v : a->voci.elenco())
        for (const auto& percorso : v.percorsi) EXPECT_EQ(percorso.find("com.apple"), std::string::npos) << v.titolo;

    const auto* aperte = voce("Cache piccole di 6 app aperte — le tolgo quando le chiudi");
    ASSERT_NE(aperte, nullptr) << titoli();
    EXPECT_TRUE(aperte->esclusa);
    EXPECT_EQ(aperte->bloccata, "app aperte");
    EXPECT_TRUE(aperte->spiegazione.starts_with("Cache minori di app aperte adesso (Alfa, Beta, Delta, Epsilon, Gamma…)."))
        << aperte->spiegazione;

    EXPECT_TRUE(a->cacheViste.altrove.empty());
    EXPECT_TRUE(a->cacheViste.sparse.empty());
    EXPECT_TRUE(a->cacheViste.servizi.empty());
    EXPECT_TRUE(a->cacheViste.aperte.empty());
    EXPECT_EQ(a->voci.elenco().size(), 4u) << titoli();   // the one added first, and three
    const auto quante = a->voci.elenco().size();
    sorgentiAnalisi().guardaCacheServizi(*a);
    EXPECT_EQ(a->voci.elenco().size(), quante);
}

// A small cache with a file open is no part of the item: it is left to its
// program, and its bytes are not counted as freed.
TEST_F(CacheServizi, UnFileApertoEInUso) {
    const std::string p = cartella("Library/Caches/aperta", 2'000'000);
    const std::string libera = cartella("Library/Caches/chiusa", 2'000'000);
    const int fd = ::open((p + "/dati").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    a->cacheViste.sparse = {{p, 2'000'000, std::nullopt}, {libera, 2'000'000, std::nullopt}};
    sorgentiAnalisi().guardaCacheServizi(*a);
    ::close(fd);
    const auto* sparse = voce("Cache piccole di 2 app");
    ASSERT_NE(sparse, nullptr) << titoli();
    EXPECT_EQ(sparse->percorsi, std::vector<std::string>{libera});
    EXPECT_LT(sparse->byte, 4'000'000);
}

}  // namespace
}  // namespace velto::prova

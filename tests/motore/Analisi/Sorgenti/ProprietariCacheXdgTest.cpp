// ~/.cache by owner: the apps' caches there are read at every grade under the
// apps' names, the tools' entries stay with the tools' source, an entry
// without an owner that can be told is never ticked, and nothing is offered twice.
#include "motore/Analisi/Sorgenti/ProprietariCacheXdg.h"

#include <sys/stat.h>

#include <map>

#include "motore/Analisi/Sorgenti/ProvaSorgenti.h"
#include "motore/Pulizia/PreparaPassi.h"
#include "motore/Analisi/AppDesktopAperte.h"

namespace velto::prova {
namespace {

constexpr std::int64_t MB = 1'000'000;

class CacheXdg : public ProvaSorgenti {
protected:
    VariabileDiProva cartelleDati{"XDG_DATA_DIRS", std::nullopt};
    fs::path cache(const std::string& nome) const { return casa() / ".cache" / nome; }
    void metti(const std::string& dentro, std::int64_t byte) { fileAllocato(cache(dentro), byte); }

    // A desktop entry under the system root whose program is a real file there.
    std::string app(const std::string& id, const std::string& nome, const std::string& programma,
                    const std::string& classe = "") {
        scriviStrumentoFinto(radice() / programma.substr(1), "exit 0");
        std::string voce = "[Desktop Entry]\nType=Application\nName=" + nome + "\nExec=" + programma + " %U\n";
        if (!classe.empty()) voce += "StartupWMClass=" + classe + "\n";
        scriviFile(radice() / "usr/share/applications" / (id + ".desktop"), voce);
        return minuscolo(fs::canonical(radice() / programma.substr(1)).string());
    }

    // The run's apps as the driver gathers them, with the process list given.
    void appDellaCorsa(const std::string& processi) {
        a = std::make_unique<TabelleCorsa>(tabelleDellaCorsa(GradoControllo::intermedio));
        a->app.processi = processi;
        const auto desktop = leggiAppDesktop();
        aggiungiAppDesktop(a->app, desktop, idAppDesktopAperte(desktop, processi, {}));
        a->app.idAperti = idApertiDi(a->app);
    }

    // The sources of these folders in the driver's order for the grade.
    void corsa(GradoControllo grado) {
        const auto& s = sorgentiAnalisi();
        s.guardaCacheUtente(*a);
        s.guardaCacheServizi(*a);
        if (grado != GradoControllo::leggero) s.guardaCacheStrumenti(*a);
    }

    // Each path offered, with the titles that offer it.
    std::map<std::string, std::vector<std::string>> offerti() const {
        std::map<std::string, std::vector<std::string>> m;
        for (const auto& v : a->voci.elenco())
            for (const auto& p : v.percorsi) m[p].push_back(v.titolo);
        return m;
    }

    std::string chromium, firefox;
    void SetUp() override {
        ProvaSorgenti::SetUp();
        chromium = app("chromium", "Chromium", "/usr/bin/chromium", "chromium");
        firefox = app("firefox-esr", "Firefox ESR", "/usr/lib/firefox-esr/firefox-esr", "Firefox-esr");
        app("scrivi-uno", "Scrivi", "/usr/bin/scrivi-uno", "Doppia");
        app("scrivi-due", "Scrivi Due", "/usr/bin/scrivi-due", "Doppia");
        metti("chromium/Default/Cache/dati", 120 * MB);
        metti("mozilla/firefox/abc.default-esr/cache2/dati", 110 * MB);
        metti("thumbnails/normal/foto.png", 6 * MB);
        metti("fontconfig/cache-1", 6 * MB);
        metti("pip/http/pacchetto", 6 * MB);
        metti("huggingface/hub/models--piccolo/pesi", 20 * MB);
        metti("doppia/dati", 120 * MB);   // named like two apps
        metti("velto/misure", 6 * MB);    // Velto's own
        fs::create_directory_symlink(cache("chromium"), cache("scrivi-uno"));
        ASSERT_EQ(::mkfifo(cache("firefox-esr").c_str(), 0600), 0);
    }
};

TEST_F(CacheXdg, LeggeroOffreLeCacheDeiBrowserColNomeDellApp) {
    appDellaCorsa("/usr/bin/bash");
    corsa(GradoControllo::leggero);
    const auto m = offerti();
    EXPECT_EQ(m.size(), 3u) << titoli();
    // The desktop's thumbnails go with the desktop's own caches.
    const VoceSpazio* miniature = voce("Miniature dei file");
    ASSERT_NE(miniature, nullptr) << titoli();
    EXPECT_EQ(miniature->gruppo, "Cache di sistema");
    EXPECT_EQ(miniature->percorsi, std::vector<std::string>{cache("thumbnails").string()});
    const std::pair<std::string, std::string> browser[] = {{"Chromium", "chromium"},
                                                           {"Firefox ESR", "mozilla"}};   // its maker's folder
    for (const auto& [nome, cartella] : browser) {
        SCOPED_TRACE(nome);
        const VoceSpazio* c = voce("Cache di " + nome);
        ASSERT_NE(c, nullptr) << titoli();
        EXPECT_EQ(c->percorsi, std::vector<std::string>{cache(cartella).string()});
        EXPECT_EQ(c->app, nome);
        EXPECT_TRUE(c->appChiusa);
        EXPECT_TRUE(c->consigliato);
        EXPECT_EQ(c->gruppo, "Cache delle app");
    }
}

TEST_F(CacheXdg, AGradoIntermedioGliStrumentiSecondoLaLoroTabellaENienteDueVolte) {
    appDellaCorsa("/usr/bin/bash");
    corsa(GradoControllo::intermedio);
    const auto m = offerti();
    for (const auto& [percorso, titoliDi] : m) EXPECT_EQ(titoliDi.size(), 1u) << percorso;
    struct Atteso {
        std::string nome;
        std::string titolo;
        bool consigliato;
    };
    const Atteso attesi[] = {
        {"chromium", "Cache di Chromium", true},
        {"mozilla", "Cache di Firefox ESR", true},
        {"pip", "Cache in ~/.cache/pip", true},
        {"fontconfig", "Cache in ~/.cache/fontconfig", true},
        {"huggingface", "Modelli scaricati in ~/.cache/huggingface", false},
        {"thumbnails", "Miniature dei file", true},   // the desktop's own
        {"doppia", "Cache in ~/.cache/doppia", false},
    };
    EXPECT_EQ(m.size(), std::size(attesi)) << titoli();
    for (const Atteso& x : attesi) {
        SCOPED_TRACE(x.nome);
        const auto it = m.find(cache(x.nome).string());
        ASSERT_NE(it, m.end()) << titoli();
        EXPECT_EQ(it->second.front(), x.titolo);
        EXPECT_EQ(voce(x.titolo)->consigliato, x.consigliato);
    }
    for (const char* mai : {"velto", "scrivi-uno", "firefox-esr"}) EXPECT_FALSE(m.contains(cache(mai).string())) << mai;
}

// A browser's cache goes with its browser even when no entry of it is
// installed here: never with the programming tools.
TEST_F(CacheXdg, LaCacheDiUnBrowserNonInstallatoNonEDegliStrumenti) {
    metti("vivaldi/Default/Cache/dati", 30 * MB);
    metti("BraveSoftware/Brave-Browser/Default/Cache/dati", 2 * MB);
    appDellaCorsa("/usr/bin/bash");
    corsa(GradoControllo::intermedio);
    const auto m = offerti();
    const std::pair<std::string, std::string> browser[] = {{"Vivaldi", "vivaldi"}, {"Brave", "BraveSoftware"}};
    for (const auto& [nome, cartella] : browser) {
        SCOPED_TRACE(nome);
        const VoceSpazio* c = voce("Cache di " + nome);
        ASSERT_NE(c, nullptr) << titoli();
        EXPECT_EQ(c->gruppo, "Cache delle app");
        EXPECT_EQ(m.at(cache(cartella).string()), std::vector<std::string>{"Cache di " + nome}) << "offered once";
    }
}

TEST_F(CacheXdg, LaCacheDiUnBrowserApertoESegnata) {
    appDellaCorsa("/usr/bin/bash\n" + chromium + "\n" + firefox);
    corsa(GradoControllo::leggero);
    // A large one carries its app, so a cleaning skips it while the app is open.
    const VoceSpazio* c = voce("Cache di Chromium");
    ASSERT_NE(c, nullptr) << titoli();
    const auto passi = preparaPassiPulizia({*c}, {"chromium"}, [](const std::vector<std::string>&) {
        return std::optional<std::string>();
    });
    ASSERT_EQ(passi.size(), 1u);
    EXPECT_EQ(passi[0].salto, "Chromium è ancora aperta");
    // A small one of an open app is counted apart and left alone.
    fs::remove_all(cache("mozilla"));
    metti("mozilla/firefox/abc.default-esr/cache2/dati", 30 * MB);
    appDellaCorsa("/usr/bin/bash\n" + chromium + "\n" + firefox);
    corsa(GradoControllo::leggero);
    const VoceSpazio* f = voce("Cache piccole di 1 app aperta — le tolgo quando la chiudi");
    ASSERT_NE(f, nullptr) << titoli();
    EXPECT_EQ(f->percorsi, std::vector<std::string>{cache("mozilla").string()});
    EXPECT_TRUE(f->esclusa);
    EXPECT_NE(f->spiegazione.find("(Firefox ESR)"), std::string::npos) << f->spiegazione;
    EXPECT_EQ(voce("Cache piccole di 1 app"), nullptr);
}

TEST(NomiInCache, DaOgniNomeDellApp) {
    AppDesktop d;
    d.id = "org.Esempio.Lettore";
    d.eseguibile = "/usr/lib/lettore/lettore-bin";
    d.flatpak = "org.Esempio.Lettore";
    d.classeFinestra = "LettoreFinestra";
    EXPECT_EQ(nomiInCache(d),
              (std::set<std::string>{"org.esempio.lettore", "lettore", "lettore-bin", "lettorefinestra"}));
    AppDesktop corto;
    corto.id = "io.x";   // a last part too short to tell anything apart
    EXPECT_EQ(nomiInCache(corto), std::set<std::string>{"io.x"});
}

}  // namespace
}  // namespace velto::prova

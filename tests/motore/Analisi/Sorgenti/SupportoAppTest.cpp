/*
 * Checks the scan of the home's Library/Application Support against a made-up home. Each test lays
 * out folders of chosen sizes, calls guardaSupportoApp on the analysis a, then reads the entries
 * and warnings left there. The layout has to be complete before the call, because the results come
 * from that single pass.
 */
#include "motore/Analisi/Sorgenti/SupportoApp.h"

#include <algorithm>

#include "motore/Analisi/Sorgenti/ProvaSorgenti.h"
#include "piattaforma/Processo.h"

namespace velto::prova {
namespace {

class SupportoApp : public ProvaSorgenti {
protected:
    // Builds a path and creates nothing. The name may hold several components, such as
    // Editor/Profilo/Cache/x, but must be relative: an absolute one would replace everything
    // before it.
    fs::path dati(const std::string& nome) const { return casa() / "Library/Application Support" / nome; }
};

TEST_F(SupportoApp, DatiDelleApp) {
    installa("Applications/Editor.app", "com.esempio.editor");
    fileAllocato(dati("com.rimossa.note/dati"), 8'000'000);
    fileAllocato(dati("com.rimossa.wallet/dati"), 8'000'000);         // precious: never offered
    // As large as the com.rimossa.note data, which is offered, so only the name can keep this one
    // out.
    fileAllocato(dati("com.rimossa.SteamHelper/dati"), 8'000'000);
    fileAllocato(dati("com.rimossa.poco/dati"), 4'000'000);           // under 5 MiB
    // With no known owner, 110 MB is enough to offer the whole folder for checking.
    fileAllocato(dati("Sconosciuta/dati"), 110'000'000);
    fileAllocato(dati("Ignota/Cache/x"), 30'000'000);                  // small, owner unknown: web caches only
    fileAllocato(dati("Editor/Profilo/Code Cache/x"), 15'000'000);
    fileAllocato(dati("Editor/Profilo/GPUCache/x"), 9'000'000);
    // Ignota's Cache is taken at 30 MB while this one, at 0.8 MB, stays out of the entry's paths,
    // so here it is the size that decides.
    fileAllocato(dati("Editor/Profilo/Cache/x"), 800'000);
    fileAllocato(dati("Editor/Crashpad/completed/x"), 500'000);
    // These four folders are ten times the size floor and must still yield nothing; the count of 4
    // entries checks it.
    fileAllocato(dati("Claude/x"), 50'000'000);
    fileAllocato(dati("com.anthropic.x/x"), 50'000'000);
    fileAllocato(dati("Velto/x"), 50'000'000);
    fileAllocato(dati("com.apple.x/x"), 50'000'000);
    // A link that was followed would offer Sconosciuta a second time.
    fs::create_symlink(dati("Sconosciuta"), dati("legame"));

    sorgentiAnalisi().guardaSupportoApp(*a);

    // Fatal on purpose: the lines below index entries 0 to 3.
    ASSERT_EQ(a->voci.elenco().size(), 4u) << titoli();
    const auto& editor = a->voci.elenco()[0];
    EXPECT_EQ(editor.titolo, "Cache interne di Editor");
    EXPECT_EQ(editor.grado, 2);
    auto percorsi = editor.percorsi;   // in the walk's order
    std::sort(percorsi.begin(), percorsi.end());
    EXPECT_EQ(percorsi, (std::vector<std::string>{dati("Editor/Profilo/Code Cache").string(),
                                                  dati("Editor/Profilo/GPUCache").string()}));
    EXPECT_EQ(editor.app, "Editor");
    EXPECT_TRUE(editor.consigliato);
    EXPECT_EQ(a->voci.elenco()[1].titolo, "Cache interne di Ignota");
    EXPECT_EQ(a->voci.elenco()[2].titolo, "Cartella senza app riconosciuta: Sconosciuta");
    EXPECT_EQ(a->voci.elenco()[2].gruppo, "Da verificare");
    EXPECT_EQ(a->voci.elenco()[3].titolo, "Dati di un'app che non c'è più: com.rimossa.note");
    EXPECT_EQ(a->voci.elenco()[3].gruppo, "Resti di app disinstallate");
    // Whole folders may hold more than caches, so they get grade 3, go to the trash and are not
    // recommended, unlike Editor's caches.
    for (std::size_t i = 2; i < 4; ++i) {
        EXPECT_EQ(a->voci.elenco()[i].grado, 3);
        EXPECT_EQ(a->voci.elenco()[i].azione, VoceSpazio::Azione::cestino());
        EXPECT_FALSE(a->voci.elenco()[i].consigliato);
    }
    EXPECT_TRUE(a->voci.avvisi().empty());
}

TEST_F(SupportoApp, CartellaCheNonSiLegge) {
    // A plain file in the folder's place makes the listing fail even for root, whom permission
    // bits would not stop.
    scriviFile(casa() / "Library/Application Support", "x");
    sorgentiAnalisi().guardaSupportoApp(*a);
    EXPECT_TRUE(a->voci.avvisi().empty());
    EXPECT_TRUE(a->voci.elenco().empty());
}

class CacheAdobe : public SupportoApp {
protected:
    fs::path comune() const { return dati("Adobe/Common"); }
};

TEST_F(CacheAdobe, SoloLeCartelleCheCiSono) {
    // 3 MB is under the 5 MiB floor used for leftovers, yet it gives an entry, and the entry's
    // paths name only the folder that exists.
    fileAllocato(comune() / "Peak Files/x", 3'000'000);
    sorgentiAnalisi().guardaSupportoApp(*a);
    ASSERT_EQ(a->voci.elenco().size(), 1u) << titoli();
    const auto& v = a->voci.elenco()[0];
    EXPECT_EQ(v.titolo, "Media Cache di Adobe (Premiere, After Effects)");
    EXPECT_EQ(v.percorsi, std::vector<std::string>{(comune() / "Peak Files").string()});
    EXPECT_EQ(v.azione, VoceSpazio::Azione::svuota());
    EXPECT_FALSE(v.esclusa);
    EXPECT_TRUE(v.inUsoDa.empty());
}

TEST_F(CacheAdobe, InUsoMentrePremiereLavora) {
    fileAllocato(comune() / "Media Cache Files/x", 3'000'000);
    fileAllocato(comune() / "Media Cache/x", 3'000'000);
    // Premiere runs: a copy of a harmless program under the bundle's executable name.
    const fs::path premiere = radice() / "Applications/Adobe Premiere Pro 2025/Adobe Premiere Pro 2025.app";
    scriviFile(premiere / "Contents/Info.plist",
               plistXml("<key>CFBundleIdentifier</key><string>com.adobe.premiere</string>"
                        "<key>CFBundleExecutable</key><string>premiere-di-prova</string>"));
    // The executable is an array instead of a string: a malformed bundle must not upset the search
    // for running apps.
    scriviFile(radice() / "Applications/Adobe Audition.app/Contents/Info.plist",
               plistXml("<key>CFBundleExecutable</key><array><string>x</string></array>"));
    fs::create_directories(premiere / "Contents/MacOS");
    fs::copy_file("/bin/sleep", premiere / "Contents/MacOS/premiere-di-prova");
    ProcessoFiglio p;
    RichiestaProcesso r;
    r.eseguibile = premiere / "Contents/MacOS/premiere-di-prova";
    r.argomenti = {"30"};
    ASSERT_TRUE(p.avvia(r));

    sorgentiAnalisi().guardaSupportoApp(*a);
    // Stopped and reaped before the checks, because a failed ASSERT leaves the test at once and
    // would skip this.
    p.ferma();
    p.attendi();

    ASSERT_EQ(a->voci.elenco().size(), 1u) << titoli();
    const auto& v = a->voci.elenco()[0];
    EXPECT_EQ(v.titolo, "Media Cache di Adobe (Premiere, After Effects) — in uso, la tolgo più tardi");
    EXPECT_EQ(v.percorsi.size(), 2u);
    EXPECT_TRUE(v.esclusa);
    EXPECT_EQ(v.bloccata, "in uso");
    // The full 17 characters are expected; Linux cuts a process's comm to 15, which would give
    // premiere-di-pro.
    EXPECT_EQ(v.inUsoDa, std::vector<std::string>{"premiere-di-prova"});
}

}  // namespace
}  // namespace velto::prova

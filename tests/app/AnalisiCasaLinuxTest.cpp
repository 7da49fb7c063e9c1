// The analysis child on Linux homes: Flatpak apps known from their exported
// desktop entries, named in their cache items and held back by the
// cleaning's open-app check while they run; and a ~/.cache without an
// installed app to own its entries, which stay with the tools' source.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "motore/Analisi/AnalisiSpazio.h"
#include "motore/Pulizia/PreparaPassi.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Processo.h"
#include "supporto/Fixture.h"

namespace velto::prova {
namespace {

namespace fs = std::filesystem;

constexpr long long cache150MB = 150'000'000;

class AnalisiCasaLinux : public ::testing::Test {
protected:
    LuoghiDiProva luoghi;
    fs::path casa = luoghi.casa();
    fs::path runtime = casa / "runtime";

    void flatpak(const std::string& id, const std::string& nome) {
        scriviFile(casa / ".local/share/flatpak/exports/share/applications" / (id + ".desktop"),
                   "[Desktop Entry]\nType=Application\nName=" + nome +
                       "\nExec=/usr/bin/flatpak run --branch=stable --command=editor " + id +
                       " @@u %U @@\nX-Flatpak=" + id + "\n");
        fileAllocato(casa / ".var/app" / id / "cache/dati", cache150MB);
        fileAllocato(casa / ".var/app" / id / "data/documento", 1'000'000);
    }
    // A live Flatpak instance of the app, as flatpak records it in the runtime folder.
    void inEsecuzione(const std::string& id, int pid) {
        scriviFile(runtime / ".flatpak/1234/info", "[Application]\nname=" + id + "\nruntime=runtime/x\n");
        scriviFile(runtime / ".flatpak/1234/bwrapinfo.json", "{\n  \"child-pid\": " + std::to_string(pid) + "\n}\n");
    }
    std::optional<AnalisiSpazio> analizza() {
        const auto e = eseguiVeltoDiProva({"--analisi-figlio", "--grado", "intermedio"}, casa, luoghi.radice(),
                                          {"XDG_RUNTIME_DIR=" + runtime.string(), "XDG_DATA_DIRS=/usr/share"});
        EXPECT_EQ(e.stato, 0) << e.errore;
        return decodificaAnalisi(e.uscita);
    }
};

TEST_F(AnalisiCasaLinux, AppFlatpakNominateETenuteFinoAllaChiusura) {
    flatpak("org.esempio.Scrittore", "Scrittore");
    flatpak("org.esempio.Pittore", "Pittore");
    // A Flatpak folder that is a link is never entered.
    fileAllocato(casa / "altrove/cache/x", 30'000'000);
    fs::create_directory_symlink(casa / "altrove", casa / ".var/app/org.esempio.Legame");
    ProcessoFiglio pittore;
    RichiestaProcesso r;
    r.eseguibile = "/bin/sleep";
    r.argomenti = {"120"};
    ASSERT_TRUE(pittore.avvia(r));
    inEsecuzione("org.esempio.Pittore", pittore.pid());

    const auto analisi = analizza();
    ASSERT_TRUE(analisi);
    std::vector<VoceSpazio> cache;
    for (const auto& v : analisi->voci) {
        for (const auto& p : v.percorsi) EXPECT_FALSE(p.starts_with((casa / "altrove").string())) << p;
        if (v.titolo == "Cache di Scrittore" || v.titolo == "Cache di Pittore") cache.push_back(v);
    }
    ASSERT_EQ(cache.size(), 2u);
    for (const auto& v : cache) {
        ASSERT_TRUE(v.app);
        EXPECT_EQ("Cache di " + *v.app, v.titolo);
        EXPECT_TRUE(v.appChiusa);
        EXPECT_EQ(v.percorsi.size(), 1u);
        EXPECT_TRUE(v.percorsi[0].ends_with("/cache")) << v.percorsi[0];
        EXPECT_GE(v.byte, cache150MB - 1'000'000);
    }

    // The cleaning's open-app check, with the same places as the child's.
    Luoghi questi = luoghi.luoghi();
    questi.runtimeUtente = runtime;
    impostaLuoghi(questi);
    const auto aperte = appAperteDaControllare();
    EXPECT_EQ(appAncoraAperte(cache, aperte), std::vector<std::string>{"Pittore"});
    for (const auto& passo : preparaPassiPulizia(cache, aperte, nullptr)) {
        if (passo.voce.app == "Pittore") EXPECT_EQ(passo.salto, "Pittore è ancora aperta");
        else EXPECT_FALSE(passo.salto) << *passo.salto;
    }
    pittore.ferma();
    pittore.attendi();
    EXPECT_TRUE(appAncoraAperte(cache, appAperteDaControllare()).empty());
    impostaLuoghi(luoghi.luoghi());
}

TEST_F(AnalisiCasaLinux, NienteSottoCacheDiventaCacheDiApp) {
    for (const char* n : {"pip/http/x", "mozilla/firefox/abc.default/cache2/x", "huggingface/hub/models--x/blob",
                          "ms-playwright/chromium-1100/chrome", "fontconfig/x"})
        fileAllocato(casa / ".cache" / n, 30'000'000);
    const auto analisi = analizza();
    ASSERT_TRUE(analisi);
    // No installed app owns these entries: the command-line tools' source offers them, one item per
    // entry; a browser's cache stays its browser's, installed or not.
    const std::string cache = (casa / ".cache").string();
    for (const auto& v : analisi->voci)
        for (const auto& p : v.percorsi) {
            if (!p.starts_with(cache)) continue;
            EXPECT_EQ(p.find('/', cache.size() + 1), std::string::npos) << v.titolo << ": " << p;
            if (p == cache + "/mozilla") EXPECT_EQ(v.titolo, "Cache di Firefox");
            else EXPECT_NE(v.titolo.find(" in ~/.cache/"), std::string::npos) << v.titolo << ": " << p;
        }
}

TEST_F(AnalisiCasaLinux, DatiDegliStrumentiARigaDiComando) {
    fileAllocato(casa / ".npm/_cacache/x", 30'000'000);
    fileAllocato(casa / ".cache/huggingface/hub/models--x/blob", 30'000'000);
    fileAllocato(casa / ".ollama/models/blobs/sha256-x", 30'000'000);
    for (const char* v : {"2.0.9", "2.0.10", "2.0.11"})
        fileAllocato(casa / ".local/share/claude/versions" / v / "claude", 5'000'000);
    fs::create_directories(casa / ".local/bin");
    fs::create_symlink(casa / ".local/share/claude/versions/2.0.11/claude", casa / ".local/bin/claude");
    const auto analisi = analizza();
    ASSERT_TRUE(analisi);
    std::string titoli;
    for (const auto& v : analisi->voci) titoli += v.titolo + "\n";
    const auto voce = [&](const std::string& titolo) -> const VoceSpazio* {
        for (const auto& v : analisi->voci)
            if (v.titolo == titolo) return &v;
        return nullptr;
    };
    EXPECT_NE(voce("Cache di npm (JavaScript)"), nullptr) << titoli;
    EXPECT_NE(voce("Vecchie versioni di Claude Code (2)"), nullptr) << titoli;
    for (const char* modelli : {"Modelli scaricati in ~/.cache/huggingface", "Modelli di Ollama"}) {
        const auto* v = voce(modelli);
        ASSERT_NE(v, nullptr) << modelli << "\n" << titoli;
        EXPECT_FALSE(v->consigliato) << modelli;
    }
}

// The other system's developer folders and its simulator tool under the
// fixture root are no data of this system: nothing is offered from them, and
// no item carries a command for that tool.
TEST_F(AnalisiCasaLinux, NienteDagliStrumentiDiSviluppoDellAltroSistema) {
    const std::string uuid = "AAAAAAAA-1111-2222-3333-444444444444";
    scriviFile(casa / "dispositivi.json", R"({"devices": {"com.apple.CoreSimulator.SimRuntime.iOS-17-2": [{"udid": ")" +
                                              uuid + R"(", "name": "iPhone 15", "isAvailable": false}]}})");
    scriviStrumentoFinto(luoghi.radice() / "Applications/Xcode.app/Contents/Developer/usr/bin/simctl",
                         "cat '" + (casa / "dispositivi.json").string() + "'");
    fileAllocato(casa / "Library/Developer/CoreSimulator/Devices" / uuid / "data/img", 300'000'000);
    fileAllocato(casa / "Library/Developer/CoreSimulator/Caches/x", 30'000'000);
    fileAllocato(casa / "Library/Developer/Xcode/DerivedData/App-abc/Build/x", 30'000'000);
    fileAllocato(casa / "Library/Developer/Xcode/iOS DeviceSupport/17.2/x", 30'000'000);
    fileAllocato(casa / "Progetti/App/DerivedData/x", 30'000'000);
    const auto analisi = analizza();
    ASSERT_TRUE(analisi);
    for (const auto& v : analisi->voci) {
        EXPECT_NE(v.azione.caso, VoceSpazio::Azione::Caso::comando) << v.titolo;
        for (const auto& p : v.percorsi)
            EXPECT_TRUE(p.find("/Library/Developer") == std::string::npos && p.find("DerivedData") == std::string::npos)
                << v.titolo << ": " << p;
    }
}

}  // namespace
}  // namespace velto::prova

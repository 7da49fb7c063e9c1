// The quiet relaunch of the installed Velto on a real X display (Xvfb): a copy
// opened at login, left alone, starts its successor, waits until that one has
// launched, and leaves; afterwards exactly one copy runs, it listens on the
// window channel, and nothing is on screen (a relaunched copy opens no window).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>

#include "ProcessiVelto.h"
#include "piattaforma/CanaleFinestra.h"
#include "piattaforma/Impostazioni.h"
#include "piattaforma/Istanze.h"
#include "piattaforma/Processi.h"
#include "supporto/Fixture.h"

namespace velto {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool tuttoNero(const QImage& img) {
    for (int y = 0; y < img.height(); ++y) {
        const auto* riga = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if ((riga[x] & 0xFFFFFF) != 0) return false;
    }
    return true;
}

// The running copies of the app; a copy's own children (the rules'
// preparation, a check) run the same program and are not copies.
std::vector<int> copieDi(const fs::path& eseguibile) {
    std::vector<int> tutte;
    for (const auto& c : processiDellUtente())
        if (!c.zombie && c.eseguibile == eseguibile) tutte.push_back(c.pid);
    const TabellaProcessi tabella;
    std::vector<int> copie;
    for (const int pid : tutte) {
        const auto stato = tabella.stato(pid);
        if (!stato || std::find(tutte.begin(), tutte.end(), stato->genitore) == tutte.end()) copie.push_back(pid);
    }
    return copie;
}

TEST(RiavvioSilenzioso, LasciaUnaSolaCopiaSenzaFinestre) {
    const auto server = prova::ServerX::avvia("1280x800x24");
    if (!server) GTEST_SKIP() << "Xvfb is not available here";
    prova::CartellaTemporanea casa, radice, runtime, foto;
    ::chmod(runtime.percorso().c_str(), 0700);
    const fs::path installato = radice / "opt/velto/bin/Velto";
    fs::create_directories(installato.parent_path());
    fs::copy_file(VELTO_ESEGUIBILE_PROVA, installato);
    const fs::path traccia = foto / "riavvio.txt";

    auto env = prova::ambientePulito();
    env.push_back("HOME=" + casa.percorso().string());
    env.push_back("VELTO_PROVA_RADICE=" + radice.percorso().string());
    env.push_back("XDG_RUNTIME_DIR=" + runtime.percorso().string());
    env.push_back("DISPLAY=" + server->display());
    env.push_back("QT_QPA_PLATFORM=xcb");
    env.push_back("DESKTOP_AUTOSTART_ID=prova");   // opened at login: status item only
    env.push_back("VELTO_PROVA_RIAVVIO=2");
    env.push_back("VELTO_PROVA_RIAVVIO_REGISTRO=" + traccia.string());
    // In the sanitizer build the leak check at exit takes the old copy
    // seconds, and on a busy machine longer than the new one waits for it: the
    // hand-over is judged here, not leaks (the other sanitizer checks stay on).
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::erase_if(env, [](const std::string& v) { return v.starts_with("ASAN_OPTIONS="); });
    env.push_back(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") + "detect_leaks=0");

    auto vecchia = prova::avviaCopia(installato, {}, env);
    ASSERT_TRUE(vecchia);
    std::smatch trovato;
    std::string righe;
    const std::regex pronta(R"(la nuova \(pid (\d+)\) è pronta)");
    ASSERT_TRUE(prova::aspettaChe([&] {
        righe = fs::exists(traccia) ? prova::leggiFile(traccia) : "";
        return std::regex_search(righe, trovato, pronta);
    }, 60s)) << righe;
    const int nuova = std::stoi(trovato[1].str());
    EXPECT_TRUE(prova::aspettaChe([&] { return !prova::processoVivo(vecchia->pid()); }, 20s)) << "the old copy left";
    bool perSegnale = false;
    EXPECT_EQ(vecchia->attendi(&perSegnale), 0) << "the old copy ends cleanly";
    EXPECT_FALSE(perSegnale);

    EXPECT_EQ(copieDi(installato), std::vector<int>{nuova});
    EXPECT_TRUE(prova::aspettaChe([&] { return mandaMessaggio(runtime / "velto/finestra.sock", "prova", "x"); }, 30s))
        << "the new copy took the place; it is " << (prova::processoVivo(nuova) ? "running" : "gone")
        << "; the old copy's trace:\n" << prova::leggiFile(traccia);
    const auto schermo = prova::catturaSchermo(server->display(), foto / "dopo.png");
    ASSERT_TRUE(schermo);
    EXPECT_TRUE(tuttoNero(*schermo)) << "no window after a quiet relaunch";
    EXPECT_GT(Impostazioni(casa / ".config/velto/com.zelk.velto.plist").reale("riavvio.ultimo").value_or(0), 0);

    GuardiaProcesso guardia(nuova);
    guardia.termina(false);
    EXPECT_TRUE(guardia.aspetta(20s));
}

}  // namespace
}  // namespace velto

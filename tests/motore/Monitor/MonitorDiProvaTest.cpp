// The monitor's snapshot tool on a whole fixture machine: processor, apps
// grouped under a desktop app, memory, disks, USB and Bluetooth.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "piattaforma/Luoghi.h"
#include "piattaforma/Processo.h"
#include "supporto/Fixture.h"
#include "supporto/ProcDiProva.h"

namespace velto {
namespace {

namespace fs = std::filesystem;
using prova::scriviFile;

// Builds a small root folder with its own proc, sys and usr, runs the tool on it as a separate
// process and checks the JSON it prints. The whole tree must exist before eseguiProcesso, since
// the tool reads it while it runs.
TEST(IstantaneaMonitor, DiUnaMacchinaFinta) {
    prova::CartellaTemporanea radice;
    prova::LuoghiDiProva luoghi;   // only for the user's volume folder under a root
    const fs::path r = radice.percorso();
    // The four numbered cpu lines give the core count; the first line is the total and is not
    // counted.
    scriviFile(r / "proc/stat", "cpu  40 0 20 400 0 0 0 0 0 0\ncpu0 10 0 5 100 0\ncpu1 10 0 5 100 0\n"
                                "cpu2 10 0 5 100 0\ncpu3 10 0 5 100 0\nintr 1\n");
    // Used memory is expected to be total minus available, 2048000 - 1024000 = 1024000 kB; Cached
    // plays no part.
    scriviFile(r / "proc/meminfo", "MemTotal:        2048000 kB\nMemAvailable:    1024000 kB\nCached: 1000 kB\n");
    prova::scriviStrumentoFinto(r / "usr/bin/editorfinto", "exit 0");
    scriviFile(r / "usr/share/applications/org.prova.Editor.desktop",
               "[Desktop Entry]\nType=Application\nName=Editor di prova\nExec=editorfinto %F\n");
    const std::string editor = (r / "usr/bin/editorfinto").string();
    // Both processes run the file that the desktop entry's Exec names without a path, which is
    // what joins them in one app of 200 + 100 = 300 pages. pipewire has no entry here and makes
    // the second row.
    prova::scriviProcesso(r / "proc", {.pid = 100, .nome = "editorfinto", .residenti = 200, .eseguibile = editor});
    prova::scriviProcesso(r / "proc", {.pid = 101, .nome = "editorfinto", .residenti = 100, .eseguibile = editor});
    prova::scriviProcesso(r / "proc", {.pid = 102, .nome = "pipewire", .residenti = 10});

    const std::string utente = luoghi.luoghi().cartelleVolumi().at(0).filename().string();
    const fs::path chiave = r / "media" / utente / "CHIAVE";
    fs::create_directories(chiave);
    scriviFile(r / "proc/self/mountinfo", "22 1 254:1 / / rw - ext4 /dev/vda1 rw\n30 22 8:17 / " + chiave.string() +
                                              " rw - vfat /dev/sdb1 rw\n");
    // The partition's link leads into this path, which passes through usb1; the removable mark
    // lies one folder above the partition.
    const fs::path sdb = r / "sys/devices/pci0000:00/usb1/1-1/1-1:1.0/host0/block/sdb";
    scriviFile(sdb / "removable", "1\n");
    scriviFile(sdb / "sdb1/partition", "1\n");
    fs::create_directories(r / "sys/class/block");
    fs::create_directory_symlink(sdb / "sdb1", r / "sys/class/block/sdb1");
    scriviFile(r / "sys/bus/usb/devices/usb1/bDeviceClass", "09\n");
    scriviFile(r / "sys/bus/usb/devices/usb1/product", "Host\n");
    scriviFile(r / "sys/bus/usb/devices/1-1/product", "Chiavetta\n");
    // This busctl prints a fixed reply with one connected device and its battery, so no Bluetooth
    // service is needed.
    prova::scriviStrumentoFinto(r / "usr/bin/busctl", R"(echo '{"data":[{"/d":{"org.bluez.Device1":{
        "Address":{"type":"s","data":"AA:BB:CC:DD:EE:FF"},"Name":{"type":"s","data":"Tastiera"},
        "Connected":{"type":"b","data":true}},"org.bluez.Battery1":{"Percentage":{"type":"y","data":55}}}}]}')");

    RichiestaProcesso richiesta;
    richiesta.eseguibile = VELTO_MONITOR_PROVA;
    richiesta.argomenti = {r.string(), "--attesa", "0"};
    // Errors stay apart from the output, so the output parses as JSON and esito.errore can explain
    // a failure.
    richiesta.erroreInUscita = false;
    // The home folders point into the temporary home, which keeps the entries of the user running
    // the test out of the result.
    richiesta.ambiente = {"PATH=/usr/bin:/bin", "HOME=" + luoghi.casa().string(),
                          "XDG_DATA_HOME=" + (luoghi.casa() / ".local/share").string()};
    const EsitoProcesso esito = eseguiProcesso(richiesta);
    ASSERT_EQ(esito.stato, 0) << esito.errore;
    const auto j = nlohmann::json::parse(esito.uscita);
    EXPECT_EQ(j["core"], 4);
    EXPECT_EQ(j["memoria"]["totale"], 2048000ull * 1024);
    EXPECT_EQ(j["memoria"]["usata"], 1024000ull * 1024);
    // Stays null when no row has the name; the assertion below then stops the test and prints the
    // rows found.
    nlohmann::json editorApp;
    for (const auto& a : j["app"])
        if (a["nome"] == "Editor di prova") editorApp = a;
    ASSERT_FALSE(editorApp.is_null()) << j["app"].dump();
    EXPECT_EQ(editorApp["memoria"], 300 * prova::bytePagina()) << "both processes under the one app";
    EXPECT_EQ(editorApp["percorso"], (r / "usr/share/applications/org.prova.Editor.desktop").string());
    EXPECT_EQ(j["app"].size(), 2u);
    ASSERT_EQ(j["dischi"].size(), 1u);
    EXPECT_EQ(j["dischi"][0]["nome"], "CHIAVE");
    EXPECT_EQ(j["dischi"][0]["tipo"], "USB");
    ASSERT_EQ(j["usb"].size(), 1u);
    EXPECT_EQ(j["usb"][0]["nome"], "Chiavetta");
    ASSERT_EQ(j["bluetooth"].size(), 1u);
    EXPECT_EQ(j["bluetooth"][0]["batteria"], 55);
    EXPECT_EQ(j["bluetooth"][0]["simbolo"], "keyboard");
}

}  // namespace
}  // namespace velto

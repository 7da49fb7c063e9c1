#include "MonitorFinto.h"

#include <cmath>

namespace velto::prova {

MonitorFinto::MonitorFinto() {
    ServiziMonitor s;
    s.codaAsincrona = [](std::function<void()> l) { l(); };
    motore = std::make_unique<MotoreMonitor>(std::move(s));
    monitor = std::make_unique<Monitor>(*motore);
}

void MonitorFinto::cambiati(std::initializer_list<std::string_view> campi) {
    for (std::string_view c : campi) motore->cambiato(c);
}

void riempiMacchina(MotoreMonitor& m, int core) {
    constexpr std::uint64_t GiB = 1ull << 30;
    m.cpuPronta = true;
    m.core.clear();
    for (int i = 0; i < core; ++i) m.core.push_back(0.15 + 0.8 * std::fabs(std::sin(i * 1.7)));
    double somma = 0;
    for (double c : m.core) somma += c;
    m.cpu = 100 * somma / core;
    m.primeApp = {VoceApp{"/usr/share/applications/firefox-esr.desktop", "Firefox ESR",
                          "/usr/share/applications/firefox-esr.desktop", 23.4, 2 * GiB, 0},
                  VoceApp{"code", "Visual Studio Code", std::nullopt, 11, GiB, 0}};
    m.memoria.totale = 24 * GiB;
    m.memoria.usata = static_cast<std::uint64_t>(15.3 * GiB);
    m.memoria.cache = 4 * GiB;
    m.disco = StatoDisco{612'000'000'000, 2'000'000'000'000};
    m.accesoDa = 3 * 86400 + 4 * 3600;
    m.velocita = RisultatoVelocita{312.4, 41.8, 640, {}};
    m.usb = {DispositivoUSB{"1-1", "Logitech USB Keyboard", "Logitech"},
             DispositivoUSB{"1-2", "HD Pro Webcam C920", "Logitech"}};
    m.bluetooth = {DispositivoBT{"aa-bb", "AirPods Pro di Maria Rossi", 80, "airpodspro"},
                   DispositivoBT{"cc-dd", "MX Master 3", 35, "computermouse"}};
    m.dischi = {DiscoEsterno{"/media/maria/BACKUP", "BACKUP", "file:///media/maria/BACKUP", 1, 2, "USB", "/dev/sdb1",
                             "/dev/sdb", false}};
}

void riempiCentoDispositivi(MotoreMonitor& m) {
    m.usb.clear();
    m.bluetooth.clear();
    const std::string lungo(200, 'W');
    for (int i = 0; i < 50; ++i)
        m.usb.push_back({"usb-" + std::to_string(i), i % 10 == 0 ? "Audio " + lungo : "Dispositivo USB " + std::to_string(i),
                         std::nullopt});
    for (int i = 0; i < 50; ++i)
        m.bluetooth.push_back({"bt-" + std::to_string(i), i % 10 == 0 ? lungo + " di Maria Rossi" : "Cuffie " + std::to_string(i),
                               i % 3 == 0 ? std::optional<int>() : std::optional<int>(i * 2 + 1), "headphones"});
}

}  // namespace velto::prova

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
    for (std::string_view c : campi) emit monitor->cambiato(QString::fromUtf8(c.data(), static_cast<qsizetype>(c.size())));
}

void cambiaPulizia(MotoreMonitor& m, const std::function<void(StatoPuliziaRapida&)>& cambia) {
    StatoPuliziaRapida p = m.pulizia().stato();
    cambia(p);
    m.pulizia().cambia(std::move(p));
}

void cambiaEspulsione(MotoreMonitor& m, const std::function<void(StatoEspulsione&)>& cambia) {
    StatoEspulsione e = m.espulsione().stato();
    cambia(e);
    m.espulsione().cambia(std::move(e));
}

void cambiaVelocita(MotoreMonitor& m, const std::function<void(StatoVelocita&)>& cambia) {
    StatoVelocita v = m.velocita().stato();
    cambia(v);
    m.velocita().cambia(std::move(v));
}

void riempiMacchina(MotoreMonitor& m, int core) {
    constexpr std::uint64_t GiB = 1ull << 30;
    cambiaLetture(m, [core](LettureMonitor& l) {
        l.cpuPronta = true;
        l.core.clear();
        for (int i = 0; i < core; ++i) l.core.push_back(0.15 + 0.8 * std::fabs(std::sin(i * 1.7)));
        double somma = 0;
        for (double c : l.core) somma += c;
        l.cpu = 100 * somma / core;
        l.primeApp = {VoceApp{"/usr/share/applications/firefox-esr.desktop", "Firefox ESR",
                              "/usr/share/applications/firefox-esr.desktop", 23.4, 2 * GiB, 0},
                      VoceApp{"code", "Visual Studio Code", std::nullopt, 11, GiB, 0}};
        l.memoria.totale = 24 * GiB;
        l.memoria.usata = static_cast<std::uint64_t>(15.3 * GiB);
        l.memoria.cache = 4 * GiB;
        l.disco = StatoDisco{612'000'000'000, 2'000'000'000'000};
        l.accesoDa = 3 * 86400 + 4 * 3600;
        l.usb = {DispositivoUSB{"1-1", "Logitech USB Keyboard", "Logitech"},
                 DispositivoUSB{"1-2", "HD Pro Webcam C920", "Logitech"}};
        l.bluetooth = {DispositivoBT{"aa-bb", "AirPods Pro di Maria Rossi", 80, "airpodspro"},
                       DispositivoBT{"cc-dd", "MX Master 3", 35, "computermouse"}};
        l.dischi = {DiscoEsterno{"/media/maria/BACKUP", "BACKUP", "file:///media/maria/BACKUP", 1, 2, "USB",
                                 "/dev/sdb1", "/dev/sdb", false}};
    });
    cambiaVelocita(m, [](StatoVelocita& v) { v.velocita = RisultatoVelocita{312.4, 41.8, 640, {}}; });
}

void riempiCentoDispositivi(MotoreMonitor& m) {
    cambiaLetture(m, [](LettureMonitor& l) {
        l.usb.clear();
        l.bluetooth.clear();
        const std::string lungo(200, 'W');
        for (int i = 0; i < 50; ++i)
            l.usb.push_back({"usb-" + std::to_string(i),
                             i % 10 == 0 ? "Audio " + lungo : "Dispositivo USB " + std::to_string(i), std::nullopt});
        for (int i = 0; i < 50; ++i)
            l.bluetooth.push_back({"bt-" + std::to_string(i),
                                   i % 10 == 0 ? lungo + " di Maria Rossi" : "Cuffie " + std::to_string(i),
                                   i % 3 == 0 ? std::optional<int>() : std::optional<int>(i * 2 + 1), "headphones"});
    });
}

}  // namespace velto::prova

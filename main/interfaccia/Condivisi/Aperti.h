#pragma once
// What is open now: "pannello" (the status-item panel) and "finestra" (the big
// window). The quiet relaunch waits until nothing is open; it plugs in through
// the two hooks, which stay empty until it exists.
#include <functional>
#include <set>
#include <string>

namespace velto {

struct Aperti {
    std::set<std::string> apertiOra;
    // Called when something opens (cancels a pending relaunch check).
    std::function<void()> annullaRiavvio;
    // Called when the last open surface closes (may schedule the relaunch check).
    std::function<void()> dopoUltimaChiusura;

    static Aperti& condivisi();

    void segnaAperto(const std::string& nome);
    void quandoSiChiude(const std::string& nome);
};

}  // namespace velto

#pragma once
// What is open now: "pannello" (the status-item panel) and "finestra" (the big
// window). The quiet relaunch waits until nothing is open; it plugs in through
// the two hooks, which stay empty until it exists.
#include <functional>
#include <set>
#include <string>
#include <utility>

namespace velto {

class Aperti {
public:
    static Aperti& condivisi();

    const std::set<std::string>& apertiOra() const { return apertiOra_; }
    void segnaAperto(const std::string& nome);
    void quandoSiChiude(const std::string& nome);

    // Called when something opens (cancels a pending relaunch check); empty for none.
    void impostaAnnullaRiavvio(std::function<void()> f) { annullaRiavvio_ = std::move(f); }
    // Called when the last open surface closes (may schedule the relaunch check); empty for none.
    void impostaDopoUltimaChiusura(std::function<void()> f) { dopoUltimaChiusura_ = std::move(f); }

private:
    std::set<std::string> apertiOra_;
    std::function<void()> annullaRiavvio_;
    std::function<void()> dopoUltimaChiusura_;
};

}  // namespace velto

#include "motore/Analisi/Parallelo.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "piattaforma/QuestoProcesso.h"

namespace velto {

void GruppoLavori::entra() {
    std::lock_guard blocco(lucchetto_);
    ++dentro_;
}

void GruppoLavori::esci() {
    std::lock_guard blocco(lucchetto_);
    if (--dentro_ == 0) vuoto_.notify_all();
}

bool GruppoLavori::attendi(std::chrono::duration<double> limite) {
    std::unique_lock blocco(lucchetto_);
    return vuoto_.wait_for(blocco, limite, [this] { return dentro_ == 0; });
}

void GruppoLavori::attendi() {
    std::unique_lock blocco(lucchetto_);
    vuoto_.wait(blocco, [this] { return dentro_ == 0; });
}

void avviaNelGruppo(GruppoLavori& gruppo, std::function<void()> lavoro, std::shared_ptr<const void> custode) {
    gruppo.entra();
    std::thread([&gruppo, lavoro = std::move(lavoro), custode = std::move(custode)] {
        lavoro();
        gruppo.esci();
    }).detach();
}

void perOgniInParallelo(std::size_t quanti, const std::function<void(std::size_t)>& lavoro) {
    if (quanti == 0) return;
    const std::size_t fili = std::min<std::size_t>(quanti, nucleiDiQuestoProcesso());
    std::atomic<std::size_t> prossimo{0};
    auto gira = [&] {
        for (std::size_t i; (i = prossimo.fetch_add(1)) < quanti;) lavoro(i);
    };
    std::vector<std::thread> altri;
    for (std::size_t k = 1; k < fili; ++k) altri.emplace_back(gira);
    gira();
    for (auto& t : altri) t.join();
}

}  // namespace velto

// Prints the general check's performance section alone, as this machine
// answers it, at each grade asked (all three by default): one line per row,
// "testo · valore (livello)". Built with the tests, never installed. Its
// probes are the product's; the deep grade listens for a real minute.
//   PrestazioniDiProva [leggero|intermedio|profondo]...
#include <condition_variable>
#include <deque>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

#include "motore/Controlli/MotoreControlli.h"
#include "motore/Sistema/EsecutorePrincipale.h"

namespace {

using namespace velto;

// The main thread's queue: the check hands its work back here, as it does to
// the interface's event loop in the app.
class CodaPrincipale final : public EsecutorePrincipale {
public:
    void esegui(std::function<void()> lavoro) override {
        {
            const std::lock_guard blocco(mutex_);
            lavori_.push_back(std::move(lavoro));
        }
        cambiata_.notify_one();
    }
    bool sulPrincipale() const override { return std::this_thread::get_id() == principale_; }
    void eseguiFinche(const bool& fatto) {
        while (!fatto) {
            std::unique_lock blocco(mutex_);
            cambiata_.wait(blocco, [&] { return !lavori_.empty(); });
            auto lavoro = std::move(lavori_.front());
            lavori_.pop_front();
            blocco.unlock();
            if (lavoro) lavoro();
        }
    }

private:
    std::thread::id principale_ = std::this_thread::get_id();
    std::mutex mutex_;
    std::condition_variable cambiata_;
    std::deque<std::function<void()>> lavori_;
};

const char* nomeLivello(RigaRisultato::Livello l) {
    switch (l) {
        case RigaRisultato::Livello::bene: return "bene";
        case RigaRisultato::Livello::attenzione: return "attenzione";
        case RigaRisultato::Livello::info: break;
    }
    return "info";
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::pair<std::string, GradoControllo>> gradi;
    const std::vector<std::pair<std::string, GradoControllo>> tutti{
        {"leggero", GradoControllo::leggero}, {"intermedio", GradoControllo::intermedio},
        {"profondo", GradoControllo::profondo}};
    for (int i = 1; i < argc; ++i)
        for (const auto& g : tutti)
            if (g.first == argv[i]) gradi.push_back(g);
    if (argc == 1) gradi = tutti;
    if (gradi.empty()) {
        std::cerr << "uso: PrestazioniDiProva [leggero|intermedio|profondo]...\n";
        return 2;
    }
    auto coda = std::make_shared<CodaPrincipale>();
    impostaEsecutorePrincipale(coda);
    ServiziControlli s;
    s.sfondo = [](std::function<void()> lavoro) { std::thread(std::move(lavoro)).detach(); };
    s.sondePrestazioni = SondePrestazioni::predefinite();
    MotoreControlli controlli(std::move(s));
    for (const auto& [nome, grado] : gradi) {
        bool fatto = false;
        controlli.giro().controllaPrestazioni(grado, [&, nome = nome](std::vector<RigaRisultato> righe, double secondi) {
            std::cout << "== " << nome << " (" << secondi << " s)\n";
            for (const auto& r : righe) std::cout << r.testo << " · " << r.valore << " (" << nomeLivello(r.livello) << ")\n";
            fatto = true;
        });
        coda->eseguiFinche(fatto);
    }
    std::cout.flush();
    std::_Exit(0);   // probes' threads may still be winding down
}

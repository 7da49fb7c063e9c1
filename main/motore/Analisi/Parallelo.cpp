#include "motore/Analisi/Parallelo.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <system_error>
#include <thread>
#include <utility>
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

bool avviaFiloStaccato(std::function<void()> corpo) {
    try {
        std::thread(std::move(corpo)).detach();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

void suUnFiloOQui(std::function<void()> lavoro) {
    if (!avviaFiloStaccato(lavoro)) lavoro();
}

void avviaNelGruppo(GruppoLavori& gruppo, std::function<void()> lavoro, std::shared_ptr<const void> custode) {
    gruppo.entra();
    auto corpo = std::make_shared<std::function<void()>>(
        [&gruppo, lavoro = std::move(lavoro), custode = std::move(custode)] {
            lavoro();
            gruppo.esci();
        });
    if (!avviaFiloStaccato([corpo] { (*corpo)(); })) (*corpo)();
}

namespace {

// Threads per core the crew may hold at most: the walks of a cold disk want
// many reads waiting at once, two walks (the home and /usr) side by side.
constexpr unsigned filiPerNucleoSquadra = 8;
constexpr unsigned filiMassimiSquadra = 128;

// The process's crew: threads that wait for runs of the callers' work. Made
// once and never destroyed (its threads outlive every caller).
AvvioFilo& avvioFili() {
    static AvvioFilo avvio = avviaFiloStaccato;
    return avvio;
}

class Squadra {
public:
    static Squadra& diQuestoProcesso() {
        static Squadra* s = new Squadra(avvioFili());
        return *s;
    }

    void esegui(unsigned aiuti, const std::function<void()>& lavora) {
        Chiamata c{&lavora};
        accoda(c, aiuti);
        inChiamata(&c, lavora);
        // The work is done: runs not yet begun are dropped, those begun end at once.
        std::unique_lock b(lucchetto_);
        c.chiusa = true;
        std::erase_if(coda_, [&](const Incarico& i) { return i.chiamata == &c; });
        finito_.wait(b, [&] { return c.inCorso == 0; });
    }

    // More runs of the call the calling thread is running in, while it lasts.
    void aggiungi(unsigned aiuti) {
        if (Chiamata* c = chiamataCorrente()) accoda(*c, aiuti);
    }

private:
    struct Chiamata {
        const std::function<void()>* lavora;
        unsigned inCorso = 0;
        bool chiusa = false;   // its caller's own run has ended: no run is added any more
    };

    static Chiamata*& chiamataCorrente() {
        thread_local Chiamata* c = nullptr;
        return c;
    }

    // Runs `lavora` as a run of `c`, so that it may ask for more of them.
    static void inChiamata(Chiamata* c, const std::function<void()>& lavora) {
        Chiamata* prima = std::exchange(chiamataCorrente(), c);
        lavora();
        chiamataCorrente() = prima;
    }

    void accoda(Chiamata& c, unsigned aiuti) {
        unsigned nuovi = 0;
        {
            std::lock_guard b(lucchetto_);
            if (c.chiusa) return;
            for (unsigned k = 0; k < aiuti; ++k) coda_.push_back({c.lavora, &c});
            for (; liberi_ < coda_.size() && fili_ < massimo_; ++nuovi) {
                ++fili_;
                ++liberi_;
            }
        }
        // The first new thread makes the others, so this one goes on with its
        // own run at once. A thread the system refuses is given back: the
        // runs it would have taken are the caller's, and a later call tries again.
        if (nuovi > 0 && !avvia([this, nuovi] {
                unsigned avviati = 1;
                while (avviati < nuovi && avvia([this] { lavoratore(); })) ++avviati;
                restituisci(nuovi - avviati);
                lavoratore();
            }))
            restituisci(nuovi);
        if (aiuti == 1) pronto_.notify_one();
        else if (aiuti > 1) pronto_.notify_all();
    }
    struct Incarico {
        const std::function<void()>* lavora;
        Chiamata* chiamata;
    };

    explicit Squadra(AvvioFilo avvio)
        : avvia_(std::move(avvio)),
          massimo_(std::clamp(nucleiDiQuestoProcesso() * filiPerNucleoSquadra, 2u, filiMassimiSquadra)) {}

    // A starter that throws (the system refusing a thread) is one that said no.
    bool avvia(std::function<void()> corpo) {
        try {
            return avvia_(std::move(corpo));
        } catch (const std::exception&) {
            return false;
        }
    }

    // Threads counted as made and free that never started.
    void restituisci(unsigned mancati) {
        if (mancati == 0) return;
        std::lock_guard b(lucchetto_);
        fili_ -= mancati;
        liberi_ -= mancati;
    }

    void lavoratore() {
        std::unique_lock b(lucchetto_);
        for (;;) {
            pronto_.wait(b, [this] { return !coda_.empty(); });
            const Incarico i = coda_.front();
            coda_.pop_front();
            --liberi_;
            ++i.chiamata->inCorso;
            b.unlock();
            inChiamata(i.chiamata, *i.lavora);
            b.lock();
            ++liberi_;
            if (--i.chiamata->inCorso == 0) finito_.notify_all();
        }
    }

    const AvvioFilo avvia_;
    const unsigned massimo_;
    std::mutex lucchetto_;
    std::condition_variable pronto_;
    std::condition_variable finito_;
    std::deque<Incarico> coda_;
    unsigned fili_ = 0;
    std::size_t liberi_ = 0;
};

}  // namespace

void impostaAvvioFiliSquadra(AvvioFilo avvio) { avvioFili() = std::move(avvio); }

void suPiuFili(unsigned fili, const std::function<void()>& lavora) {
    Squadra::diQuestoProcesso().esegui(fili > 1 ? fili - 1 : 0, lavora);
}

void altriFiliPerQuestaChiamata(unsigned quanti) { Squadra::diQuestoProcesso().aggiungi(quanti); }

void perOgniInParallelo(std::size_t quanti, const std::function<void(std::size_t)>& lavoro) {
    if (quanti == 0) return;
    const auto fili = static_cast<unsigned>(std::min<std::size_t>(quanti, nucleiDiQuestoProcesso()));
    std::atomic<std::size_t> prossimo{0};
    suPiuFili(fili, [&] {
        for (std::size_t i; (i = prossimo.fetch_add(1)) < quanti;) lavoro(i);
    });
}

}  // namespace velto

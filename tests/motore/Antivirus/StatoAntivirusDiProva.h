#pragma once
// Stand-ins for the app around the antivirus model. AppAntivirusFinta: its main thread is the
// test's, pumped by `finche`; slow work runs on threads of its own, joined
// when the stand-in ends.
#include <chrono>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "motore/Antivirus/TestiQuarantena.h"
#include "motore/Antivirus/StatoAntivirus.h"
#include "motore/Formato/Lingua.h"
#include "piattaforma/Impostazioni.h"
#include "supporto/Fixture.h"

namespace velto::prova {

class AppAntivirusFinta {
public:
    ~AppAntivirusFinta() {
        for (auto& t : fili_) t.join();
    }
    void posta(std::function<void()> f) {
        std::lock_guard b(blocco_);
        coda_.push_back(std::move(f));
    }
    void sfondo(std::function<void()> lavoro) {
        std::lock_guard b(blocco_);
        fili_.emplace_back(std::move(lavoro));
    }
    // The two thread hooks of `s`, bound to this stand-in.
    void lega(ServiziAntivirus& s) {
        s.sulPrincipale = [this](std::function<void()> f) { posta(std::move(f)); };
        s.sfondo = [this](std::function<void()> f) { sfondo(std::move(f)); };
    }
    // Runs the posted closures until `fatto` holds or the deadline passes.
    template <class F>
    bool finche(F fatto, std::chrono::seconds limite = std::chrono::seconds(60)) {
        const auto fine = std::chrono::steady_clock::now() + limite;
        while (!fatto()) {
            if (std::chrono::steady_clock::now() > fine) return false;
            std::deque<std::function<void()>> presi;
            {
                std::lock_guard b(blocco_);
                presi.swap(coda_);
            }
            for (auto& f : presi) f();
            if (presi.empty()) std::this_thread::yield();
        }
        return true;
    }

private:
    std::mutex blocco_;
    std::deque<std::function<void()>> coda_;
    std::vector<std::thread> fili_;
};

// The model over fakes, with the test's thread as its main thread: the scan
// sends `righe` and answers `risposta` (or waits while `sospesa` until
// `lasciaLaScansione`); a move fails for the paths in `rifiuti` with their
// reason; the put-back of "/occupato" fails; settings live in a temporary file.
class ModelloFinto : public ::testing::Test {
protected:
    ModelloFinto() { impostaLingua(Lingua{"it_IT", "UTC"}); }
    ~ModelloFinto() override {
        lasciaLaScansione();
        impostaLingua(std::nullopt);
    }

    ServiziAntivirus servizi() {
        ServiziAntivirus s;
        app_.lega(s);
        s.esegui = [this, attesa = attesa_](
                       ModoAntivirus, bool, ScansioneFiglia::Figlio&,
                       std::function<void(const ScansioneFiglia::Avanzamento&)> avanzamento) {
            if (sospesa) attesa.wait();
            for (const auto& r : righe) avanzamento(r);
            return risposta;
        };
        s.sposta = [this](const std::vector<TrovatoAntivirus>& trovati, const EsitoDiUnoSpostato& esito) {
            // A run is one call to the store, which asks the person at most once.
            ++domandeAiutante;
            for (std::size_t i = 0; i < trovati.size(); ++i) esito(i, spostaUno(trovati[i]));
        };
        s.rimetti = [this](const ElementoQuarantena& e, std::string& detto) -> std::optional<MotivoQuarantena> {
            if (e.originale.ends_with("/occupato")) return MotivoQuarantena{"al suo posto adesso c'è un altro file"};
            // Root's entries end in what root read back at the place.
            if (e.aiutante) detto = esitoRimessoDallaRadice(e.originale, 4096);
            std::lock_guard b(blocco_);
            std::erase(quarantena, e);
            return std::nullopt;
        };
        s.elencoQuarantena = [this] {
            std::lock_guard b(blocco_);
            return quarantena;
        };
        s.impostazioni = [this]() -> Impostazioni& { return impostazioni_; };
        s.registro = [this](const std::string& riga) {
            registro.push_back(riga);
            return true;
        };
        s.strumentoDelProprietario = [](const std::string& p) { return p.find("/Tua.app/") != std::string::npos; };
        s.apriAntivirus = [this] { ++aperture; };
        s.chiudiAntivirus = [this] { ++chiusure; };
        s.aggiornaRigheAntivirus = [this] { ++righeRifatte; };
        s.statoSicurezza = [this] { return sicurezza; };
        s.nomeUtente = [this] { return nome; };
        s.daGuardare = [this] { return daGuardare; };
        s.suona = [this](Suono x) { suoni.push_back(x.tipo); };
        return s;
    }
    StatoAntivirus& stato() {
        if (!stato_) stato_ = std::make_unique<StatoAntivirus>(servizi());
        return *stato_;
    }
    // A whole scan answering `e`; the sentences said on the way go to `testi`.
    std::optional<EsitoAntivirus> scansiona(std::optional<EsitoAntivirus> e, ModoAntivirus modo = ModoAntivirus::veloce,
                                            std::vector<std::string>* testi = nullptr) {
        risposta = std::move(e);
        bool finito = false;
        std::optional<EsitoAntivirus> esito;
        stato().corsa().scansiona(
            modo, true, [testi](const std::string& t) { if (testi) testi->push_back(t); },
            [&](std::optional<EsitoAntivirus> x) {
                finito = true;
                esito = std::move(x);
            });
        EXPECT_TRUE(app_.finche([&] { return finito; }));
        return esito;
    }
    void conTrovati(std::vector<TrovatoAntivirus> t) {
        EsitoAntivirus e;
        e.trovati = std::move(t);
        scansiona(std::move(e));
    }
    void lasciaLaScansione() {
        if (!lasciata_) lascia_.set_value();
        lasciata_ = true;
    }
    void attendi(const std::function<bool()>& f) { ASSERT_TRUE(app_.finche(f)); }
    // Runs everything posted so far.
    void pompa() {
        bool fatto = false;
        app_.posta([&] { fatto = true; });
        attendi([&] { return fatto; });
    }

    // One finding into the fake store, or the refusal `rifiuti` holds for it.
    EsitoQuarantena spostaUno(const TrovatoAntivirus& t) {
        if (const auto it = rifiuti.find(t.percorso); it != rifiuti.end()) return MotivoQuarantena{it->second};
        ElementoQuarantena e;
        e.id = "20261216-031742-" + t.percorso.substr(t.percorso.find_last_of('/') + 1);
        e.originale = t.percorso;
        e.data = orologio().adesso();
        std::lock_guard b(blocco_);
        quarantena.insert(quarantena.begin(), e);
        return e;
    }

    CartellaTemporanea cartella_;
    Impostazioni impostazioni_{cartella_ / "preferenze.plist"};
    bool sospesa = false;
    std::vector<ScansioneFiglia::Avanzamento> righe;
    std::optional<EsitoAntivirus> risposta;
    std::map<std::string, std::string> rifiuti;
    std::mutex blocco_;
    std::vector<ElementoQuarantena> quarantena;
    std::vector<std::string> registro;
    int aperture = 0, chiusure = 0, righeRifatte = 0, daGuardare = 0, domandeAiutante = 0;

    std::optional<StatoSicurezza> sicurezza;
    std::optional<std::string> nome;
    std::vector<Suono::Tipo> suoni;
    std::promise<void> lascia_;
    std::shared_future<void> attesa_ = lascia_.get_future().share();
    bool lasciata_ = false;
    AppAntivirusFinta app_;
    std::unique_ptr<StatoAntivirus> stato_;
};

inline TrovatoAntivirus trovato(std::string percorso, std::vector<RegolaTrovata> regole = {{"MACOS.X", "prova"}}) {
    return {std::move(percorso), std::move(regole), 68};
}

}  // namespace velto::prova

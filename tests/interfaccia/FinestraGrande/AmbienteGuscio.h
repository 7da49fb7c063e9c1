#pragma once
// The shell's interface tests run with a fixture home, so the settings store
// made on first use never lands in the real one, and with the shared state
// put back to rest before each test. The helper approval flow runs for real
// against a service manager and a scheduler that the tests drive.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "interfaccia/Condivisi/StatoCondiviso.h"
#include "interfaccia/Condivisi/FabbricaPagine.h"
#include "interfaccia/FinestraGrande/FinestraPuntini.h"
#include "interfaccia/Puntini/Dissolvenza.h"
#include "motore/AiutanteVelto/Pianificatore.h"
#include "motore/AiutanteVelto/ServizioAiutante.h"

namespace velto::prova {

// A service manager whose answers the test sets; it counts what it is asked.
class ServizioAiutanteDiProva final : public ServizioAiutante {
public:
    bool inInstallazione() const override { return installato; }
    StatoServizio stato() const override { return statoAttuale; }
    std::optional<std::string> registra() override {
        ++registrazioni;
        if (allaRegistrazione) allaRegistrazione();
        return errore;
    }
    void deregistra() override { statoAttuale = StatoServizio::assente; }
    void apriImpostazioni() override { ++aperture; }
    std::optional<std::string> nonSiAccendeQui() const override { return nonQui; }
    void riposa() {
        installato = true;
        statoAttuale = StatoServizio::assente;
        registrazioni = aperture = 0;
        allaRegistrazione = nullptr;
        errore.reset();
        nonQui.reset();
    }

    bool installato = true;
    StatoServizio statoAttuale = StatoServizio::assente;
    int registrazioni = 0;
    int aperture = 0;
    std::function<void()> allaRegistrazione;
    std::optional<std::string> errore;   // what registering answers (nothing: it worked)
    std::optional<std::string> nonQui;   // why the helper cannot start on this computer
};

// Keeps the flow's pauses until the test lets them pass.
class PianificatoreAMano final : public Pianificatore {
public:
    void dopo(std::chrono::milliseconds, std::function<void()> lavoro) override {
        lavori_.push_back(std::move(lavoro));
    }
    // Runs the work waiting now (one look of the flow), not what that work plans anew.
    void passa() {
        auto ora = std::move(lavori_);
        lavori_.clear();
        for (auto& l : ora) l();
    }
    std::size_t inAttesa() const { return lavori_.size(); }

private:
    std::deque<std::function<void()>> lavori_;
};

ServizioAiutanteDiProva& servizioDiProva();
PianificatoreAMano& pianificatoreDiProva();

void riposaStatoCondiviso();

class ProvaGuscio : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// Every page the big window hosts, as the app registers them.
void registraOgniPagina();

// A shell test whose main window shows the pages `registra` hands it, as the
// app does at start; the page factory and the page actions come back after.
class ProvaConPagine : public ProvaGuscio {
protected:
    explicit ProvaConPagine(std::function<void()> registra) : registra_(std::move(registra)) {}
    void SetUp() override {
        ProvaGuscio::SetUp();
        registra_();
    }
    void TearDown() override {
        FabbricaPagine::condivisa().pagine = pagine_;
        StatoCondiviso::condiviso().impostaAzioni(azioni_);
        ProvaGuscio::TearDown();
    }

private:
    std::function<void()> registra_;
    std::map<VoceIndice, FabbricaPagine::Costruttore> pagine_ = FabbricaPagine::condivisa().pagine;
    AzioniPagine azioni_ = StatoCondiviso::condiviso().azioni();
};

// The window holds still: no change of scheme and no change of page is fading
// (what a test that reads its picture waits for).
inline bool finestraFerma(const QWidget& finestra, const FinestraPuntini& contenuto) {
    return !dissolvenzaSu(&finestra) && !contenuto.inDissolvenza();
}

}  // namespace velto::prova


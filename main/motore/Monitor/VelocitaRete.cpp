/*
 * Runs one speed test at a time and keeps its progress in `stato_`. `avvia` opens the live
 * reading, the test's callbacks feed `mostraLettura` and then `fine`, which closes the reading and
 * leaves either a stored result or an error.
 */
#include "motore/Monitor/VelocitaRete.h"

namespace velto {

VelocitaRete::VelocitaRete(ServiziVelocita servizi, AvvisoCampo avviso)
    : servizi_(std::move(servizi)), avviso_(std::move(avviso)) {
    if (servizi_.leggi)
        if (const auto dati = servizi_.leggi()) stato_.velocita = decodificaRisultato(*dati);
}

VelocitaRete::~VelocitaRete() {
    vivo_.reset();   // the running test's callbacks find nobody
    // Follows the reset so that a callback fired from inside `ferma` is already ignored.
    if (test_) test_->ferma();
}

void VelocitaRete::avvia() {
    // The reading doubles as the guard: it is set before the test is created and cleared only when
    // it ends.
    if (stato_.lettura) return;
    impostaCampo(stato_.erroreVelocita, std::optional<std::string>(), CampoMonitor::erroreVelocita, avviso_);
    impostaCampo(stato_.lettura, std::optional(LetturaTest{}), CampoMonitor::lettura, avviso_);
    test_ = servizi_.nuovoTest();
    const std::weak_ptr<bool> vivo = vivo_;
    test_->avvia(
        [this, vivo](const LetturaTest& l) {
            if (vivo.lock()) mostraLettura(l);
        },
        [this, vivo](EsitoTest e) {
            if (vivo.lock()) fine(e);
        });
}

void VelocitaRete::ferma() {
    // Leaves the reading in place, so `avvia` does nothing until `fine` has run.
    if (test_) test_->ferma();
}

void VelocitaRete::mostraLettura(std::optional<LetturaTest> lettura) {
    impostaCampo(stato_.lettura, std::move(lettura), CampoMonitor::lettura, avviso_);
}

void VelocitaRete::fine(const EsitoTest& e) {
    impostaCampo(stato_.lettura, std::optional<LetturaTest>(), CampoMonitor::lettura, avviso_);
    test_.reset();
    if (const auto* errore = std::get_if<ErroreTest>(&e)) {
        impostaCampo(stato_.erroreVelocita, std::optional(testoErroreTest(*errore)), CampoMonitor::erroreVelocita, avviso_);
        // The previous `velocita` survives a failed test, both here and in storage.
        return;
    }
    const auto& r = std::get<RisultatoVelocita>(e);
    impostaCampo(stato_.velocita, std::optional(r), CampoMonitor::velocita, avviso_);
    if (servizi_.salva) servizi_.salva(codificaRisultato(r));
}

}  // namespace velto

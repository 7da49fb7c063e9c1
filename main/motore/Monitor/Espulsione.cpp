/*
 * Ejects one external disk at a time and publishes progress and outcome as monitor fields. A
 * request marks the disk as being ejected, does the slow work through the background service when
 * there is one, and hands the result to the main thread, where the state is cleared, the notice
 * set and the owner told.
 */
#include "motore/Monitor/Espulsione.h"

#include <algorithm>

#include "motore/Monitor/TestiPannello.h"
#include "motore/Sistema/EsecutorePrincipale.h"
#include "piattaforma/Testo.h"

namespace velto {

namespace {

std::string messaggioEspulsione(EsitoEspulsione e, const DiscoEsterno& d) {
    switch (e) {
        case EsitoEspulsione::fatta: return "";
        case EsitoEspulsione::occupato: return discoInUso;
        case EsitoEspulsione::giaSmontato: return discoGiaSmontato;
        case EsitoEspulsione::nonPermesso: return espulsioneNonPermessa;
        case EsitoEspulsione::ancoraMontato: return discoAncoraMontato;
        case EsitoEspulsione::nonSpento: return d.immagine ? immagineNonStaccata : discoNonSpento;
        case EsitoEspulsione::altro: break;
    }
    return discoNonEspulso;
}

}  // namespace

Espulsione::Espulsione(ServiziEspulsione servizi, AvvisoCampo avviso, std::function<void()> finito)
    : servizi_(std::move(servizi)), avviso_(std::move(avviso)), finito_(std::move(finito)) {}

// Dropping the token makes a result still waiting for the main thread do nothing. This relies on
// destruction happening on that same thread.
Espulsione::~Espulsione() { vivo_.reset(); }

void Espulsione::espelli(const DiscoEsterno& d) {
    // A request made during an ejection is ignored, not queued; `fine` opens the way again.
    if (stato_.espellendo) return;
    impostaCampo(stato_.espellendo, std::optional(d.id), CampoMonitor::espellendo, avviso_);
    impostaCampo(stato_.avvisoDischi, std::optional<std::string>(), CampoMonitor::avvisoDischi, avviso_);
    const std::weak_ptr<bool> vivo = vivo_;
    // The services are copied into the work, so it doesn't read `servizi_` while running; `this`
    // is only passed on and used after the token check.
    auto lavoro = [this, vivo, d, elenco = servizi_.dischi, espelliDisco = servizi_.espelli] {
        // The disks are listed again because another one may have taken the same mount path since
        // the panel was drawn; path and device must both still match.
        const auto ora = elenco();
        const bool ancora = std::any_of(ora.begin(), ora.end(), [&](const DiscoEsterno& a) {
            return a.id == d.id && a.dispositivo == d.dispositivo;
        });
        std::optional<std::string> messaggio;
        if (!ancora) messaggio = discoNonTrovato;
        else if (const auto esito = espelliDisco(d); esito != EsitoEspulsione::fatta) messaggio = messaggioEspulsione(esito, d);
        eseguiSulPrincipale([this, vivo, messaggio, d] {
            if (vivo.lock()) fine(messaggio, d);
        });
    };
    if (servizi_.sfondo) servizi_.sfondo(std::move(lavoro));
    else lavoro();
}

void Espulsione::fine(std::optional<std::string> messaggio, const DiscoEsterno& d) {
    impostaCampo(stato_.espellendo, std::optional<std::string>(), CampoMonitor::espellendo, avviso_);
    // No message means success, and the notice then names the disk.
    impostaCampo(stato_.avvisoDischi, std::optional(messaggio.value_or(nomeSenzaEquivoci(d.nome) + " espulso: puoi staccarlo")),
                 CampoMonitor::avvisoDischi, avviso_);
    // Called last, when `espellendo` is already clear, so the callback may start another ejection.
    finito_();
}

void Espulsione::dimentica() {
    impostaCampo(stato_.avvisoDischi, std::optional<std::string>(), CampoMonitor::avvisoDischi, avviso_);
}

}  // namespace velto

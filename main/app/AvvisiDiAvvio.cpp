/*
 * Turns what the start found into a queue of notices and shows them one at a time on the shared
 * pill. diQuestoAvvio builds the list, mostra starts it after a delay, and prossimo takes one
 * notice off the queue and keeps a timer running while others wait. Each notice carries its
 * action, which reaches agisci_ when its button is used.
 */
#include "app/AvvisiDiAvvio.h"

#include <QTimer>

#include "interfaccia/App/PillolaAvvisi.h"
#include "motore/Avvio/TestiAvvio.h"
#include "motore/Impostazioni/TestiImpostazioni.h"
#include "motore/Pulizia/TestiPulizia.h"
#include "piattaforma/Impostazioni.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Testo.h"

namespace velto {
namespace {

// How often the pill is looked at while a notice waits for the one before it.
constexpr int intervalloGuardaMs = 500;

}  // namespace

// Folders come first, then the settings file, then the interrupted cleaning. Another call with the
// same folders set aside would write their log lines again.
std::vector<AvvisiDiAvvio::Avviso> AvvisiDiAvvio::diQuestoAvvio(const Impostazioni& impostazioni,
                                                                const std::vector<PuliziaInterrotta>& interrotte,
                                                                const std::vector<CartellaMessaDaParte>& messe) {
    std::vector<Avviso> avvisi;
    for (const auto& m : messe) {
        const std::string cartella = nomeSenzaEquivoci(luoghi().mostrato(m.cartella));
        // Refused for its way: nothing went aside, and the Registro itself may be in it.
        if (m.altrove.empty()) {
            // One flag picks both the label and the action below, so the two have to change
            // together.
            const bool registro = !luoghi().datiRifiutati;
            avvisi.push_back({{"avvio.cartella." + m.cartella.filename().string(), titoloCartellaNonUsata,
                               testoCartellaNonUsata(cartella, nomeSenzaEquivoci(luoghi().mostrato(m.viaAperta))),
                               registro ? tastoApriRegistro : tastoHoCapito, false},
                              registro ? Azione::apriRegistro : Azione::nessuna});
            // Also skips the log line below, which needs the place the folder was moved to.
            continue;
        }
        const std::string altrove = nomeSenzaEquivoci(luoghi().mostrato(m.altrove));
        scriviNelRegistroAntivirus(rigaCartellaMessaDaParte(cartella, altrove));
        avvisi.push_back({{"avvio.cartella." + m.cartella.filename().string(), titoloCartellaMessaDaParte,
                           testoCartellaMessaDaParte(cartella, altrove), tastoApriRegistro, false},
                          Azione::apriRegistro});
    }
    if (const auto messo = impostazioni.fileMessoDaParte()) {
        const std::string testo =
            avvisoImpostazioniMesseDaParte(luoghi().mostrato(*messo), scelteTornateAllInizio(impostazioni));
        avvisi.push_back({{"avvio.impostazioni", titoloImpostazioniMesseDaParte, testo, tastoApriImpostazioni, false},
                          Azione::apriImpostazioni});
    }
    if (!interrotte.empty()) {
        const std::string testo = testoPuliziaInterrotta(interrotte, luoghi().mostrato(luoghi().registroPulizie()));
        avvisi.push_back({{"avvio.pulizia", titoloPuliziaInterrotta, testo, tastoApriRegistro, false}, Azione::apriRegistro});
    }
    return avvisi;
}

AvvisiDiAvvio::AvvisiDiAvvio(std::vector<Avviso> avvisi, std::function<void(Azione)> agisci, QObject* genitore)
    : QObject(genitore), coda_(avvisi.begin(), avvisi.end()), agisci_(std::move(agisci)), guarda_(new QTimer(this)) {
    guarda_->setInterval(intervalloGuardaMs);
    connect(guarda_, &QTimer::timeout, this, [this] {
        // The pill is polled: a tick that still finds its window does nothing, and the next one
        // looks again.
        if (!PillolaAvvisi::condivisa().finestra()) prossimo();
    });
}

void AvvisiDiAvvio::mostra(int attesaMs) {
    if (coda_.empty()) return;
    QPointer<AvvisiDiAvvio> io(this);
    QTimer::singleShot(attesaMs, this, [io] {
        if (io) io->prossimo();
    });
}

void AvvisiDiAvvio::prossimo() {
    if (coda_.empty()) {
        guarda_->stop();
        return;
    }
    // Copied, because pop_front destroys the element that a reference would point to.
    const Avviso a = coda_.front();
    coda_.pop_front();
    QPointer<AvvisiDiAvvio> io(this);
    // The pill is shared and may keep this callback after the object is gone, hence the weak
    // pointer.
    PillolaAvvisi::condivisa().mostra(a.avviso, false, [io, azione = a.azione] {
        if (io && io->agisci_) io->agisci_(azione);
    });
    // With three notices the first two calls start the timer and the third stops it. start() also
    // restarts a running interval, so a full 500 ms passes before the pill is looked at again.
    if (coda_.empty()) guarda_->stop();
    else guarda_->start();
}

}  // namespace velto

#include "app/IstanzaUnica.h"

#include <QSocketNotifier>
#include <syslog.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "app/Apertura.h"
#include "motore/Avvio/Consegna.h"
#include "motore/Avvio/SceltaIstanza.h"
#include "piattaforma/Argomenti.h"
#include "piattaforma/CanaleFinestra.h"
#include "piattaforma/Istanze.h"
#include "piattaforma/Luoghi.h"

namespace velto {
namespace {

void scriviNelLogDiSistema(const std::string& riga) {
    openlog("com.zelk.velto", LOG_PID, LOG_USER);
    syslog(LOG_NOTICE, "%s", riga.c_str());
    closelog();
}

// The copy that stays may still be opening its socket: a short retry covers that.
void chiediLaFinestra(const std::string& installato) {
    const auto canale = percorsoCanaleFinestra(luoghi().runtimeUtente);
    for (int tentativo = 0; tentativo < 20 && !canale.empty(); ++tentativo) {
        if (mandaRichiestaFinestra(canale, installato)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

}  // namespace

IstanzaUnica::IstanzaUnica(QObject* genitore) : QObject(genitore) {}

bool IstanzaUnica::altraCopiaAccesa() {
    if (!eseguitoDaInstallazione()) return false;
    const std::filesystem::path installato = luoghi().eseguibileInstallato();
    QuestaCopia io{static_cast<std::int32_t>(::getpid()), avvioDiQuestoProcesso(), installato,
                   processoDaIgnorare(argomentiProcesso())};
    const auto prima = copiaChePrecede(io, processiDellUtente());
    if (!prima) {
        ascoltaRichieste();
        return false;
    }
    const bool aMano = modoApertura() == ModoApertura::aMano;
    scriviNelLogDiSistema("Velto: un'altra Velto è già accesa (pid " + std::to_string(prima->pid) +
                          "): esco" + (aMano ? " e le chiedo la finestra" : ""));
    if (aMano) chiediLaFinestra(installato.string());
    return true;
}

void IstanzaUnica::ascoltaRichieste() {
    if (ascolto_.valido()) return;
    ascolto_ = Descrittore(apriAscoltoFinestra(percorsoCanaleFinestra(luoghi().runtimeUtente)));
    if (!ascolto_.valido()) return;
    auto* notifica = new QSocketNotifier(ascolto_.get(), QSocketNotifier::Read, this);
    connect(notifica, &QSocketNotifier::activated, this, [this] {
        const auto m = accettaMessaggio(ascolto_.get());
        if (!m) return;
        if (m->nome == nomeRichiestaFinestra && m->oggetto == luoghi().eseguibileInstallato().string())
            emit finestraRichiesta();
        else if (m->nome == nomeNuovaCopiaPronta)
            emit nuovaCopiaPronta(m->mittente);
    });
}

void IstanzaUnica::annunciaNuovaCopiaPronta() {
    const auto canale = percorsoCanaleFinestra(luoghi().runtimeUtente);
    if (!canale.empty()) mandaMessaggio(canale, nomeNuovaCopiaPronta, std::to_string(::getpid()));
}

}  // namespace velto

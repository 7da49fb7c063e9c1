/*
 * Watches memory pressure, heat and disk space, and delivers the resulting alerts through one
 * gate, `manda`. A timer polls pressure and heat and calls their handlers on a change; waking,
 * unlocking and a delayed first check lead to the disk handler. Memory and heat texts are worked
 * out through `conTestoPesante` and come back to the main thread before delivery. `avvia` must run
 * once to start the triggers, while test alerts reach the same gate without them.
 */
#include "interfaccia/App/Avvisi.h"
#include "motore/Analisi/Parallelo.h"

#include <QCoreApplication>
#include <QTimer>

#include <thread>

#include "interfaccia/App/EventiSessione.h"
#include "interfaccia/App/PillolaAvvisi.h"
#include "motore/Avvisi/AppPesante.h"
#include "motore/Avvisi/MemoriaScarsa.h"
#include "motore/Avvisi/MisureAvvisi.h"
#include "motore/Avvisi/TestiAvvisi.h"
#include "piattaforma/Impostazioni.h"
#include "piattaforma/MemoriaSistema.h"
#include "piattaforma/Orologio.h"

namespace velto {
namespace {

constexpr int pressioneCritica = 4;

Avvisi::Letture lettureDiSistema() {
    Avvisi::Letture l;
    l.pressione = [] { return pressionePerAvvisi(memoriaDiSistema()); };
    l.caldo = [] { return statoTermico(); };
    l.spazio = [] { return spazioDiscoAvvio(); };
    l.testoPesante = [](TipoAvviso t) {
        const int io = static_cast<int>(QCoreApplication::applicationPid());
        if (t == TipoAvviso::memoria) return testoMemoria(appPesante(true, 0, io));
        // Shares of the processor need two samples: they cover the second between them.
        return testoCaldo(appPesante(false, misure::attesaCampioneCaldoSecondi, io));
    };
    return l;
}

}  // namespace

Avvisi::Avvisi() : letture_(lettureDiSistema()), inizioCorsa_(secondiDal1970(orologio().adesso())) {}

Avvisi& Avvisi::condiviso() {
    static auto* a = new Avvisi;
    return *a;
}

void Avvisi::impostaLetture(Letture letture) {
    // A replacement may fill in just some readings: the empty ones get the system's, so the
    // handlers can call each without checking it.
    const Letture sistema = lettureDiSistema();
    if (!letture.pressione) letture.pressione = sistema.pressione;
    if (!letture.caldo) letture.caldo = sistema.caldo;
    if (!letture.spazio) letture.spazio = sistema.spazio;
    if (!letture.testoPesante) letture.testoPesante = sistema.testoPesante;
    letture_ = std::move(letture);
}

void Avvisi::apri(std::optional<TipoAvviso> tipo) {
    if (apri_) apri_(tipo);
}

void Avvisi::avvia(Apri apri) {
    if (avviato_) return;
    avviato_ = true;
    apri_ = std::move(apri);
    // No kernel event announces a change of memory pressure or heat here: both are read every few seconds.
    ultimaPressione_ = letture_.pressione();
    // The first readings are only a baseline: a pressure already at 4 here raises nothing until it
    // moves away and comes back.
    ultimoCaldo_ = letture_.caldo();
    periodico_ = new QTimer(this);
    connect(periodico_, &QTimer::timeout, this, &Avvisi::leggiPressioneECaldo);
    periodico_->start(misure::letturaPressioneCaldoMs);
    sessione_ = new EventiSessione(QDBusConnection::systemBus(), QDBusConnection::sessionBus(), this);
    connect(sessione_, &EventiSessione::risveglio, this, &Avvisi::controllaDisco);
    connect(sessione_, &EventiSessione::sbloccato, this, &Avvisi::controllaDisco);
    // The delayed call holds a guarded pointer and does nothing if the object is gone by then.
    QPointer<Avvisi> io(this);
    QTimer::singleShot(static_cast<int>(misure::primoControlloDiscoSecondi * 1000), this, [io] {
        if (io) io->controllaDisco();
    });
}

void Avvisi::leggiPressioneECaldo() {
    const int pressione = letture_.pressione();
    // Only a change reaches the handler. Readings of 1, 4, 4, 2, 4 call it with 4 twice, not three
    // times; the new value is stored first, as the next comparison needs it.
    if (pressione != ultimaPressione_) {
        ultimaPressione_ = pressione;
        controllaMemoria(pressione);
    }
    const auto caldo = letture_.caldo();
    if (caldo != ultimoCaldo_) {
        ultimoCaldo_ = caldo;
        controllaCaldo(caldo);
    }
}

void Avvisi::manda(TipoAvviso tipo, const std::string& titolo, const std::string& testo,
                   const std::string& chiavePropria, bool forzato) {
    // The decision rests on the settings, the key, the forced flag, the present time and the start
    // of this run. An empty result ends here, with neither a pill nor `consegnato`.
    const auto avviso = ammettiAvviso(Impostazioni::condivise(), tipo, titolo, testo, chiavePropria, forzato,
                                      secondiDal1970(orologio().adesso()), inizioCorsa_);
    if (!avviso) return;
    QPointer<Avvisi> io(this);
    PillolaAvvisi::condivisa().mostra(*avviso, tipo == TipoAvviso::minaccia, [io, tipo] {
        if (io) io->apri(tipo);
    });
    emit consegnato(*avviso);
}

void Avvisi::conTestoPesante(TipoAvviso tipo, std::function<void(std::string)> poi) {
    QPointer<Avvisi> io(this);
    // Listing every process (and, for heat, a second's wait) stays off the main thread.
    suUnFiloOQui([io, tipo, leggi = letture_.testoPesante, poi = std::move(poi)]() mutable {
        // Runs on the copy of the reader captured above, so a later `impostaLetture` cannot change
        // it under the worker.
        std::string testo = leggi(tipo);
        // Queued on the application object, so `io` is checked and `poi` runs on the main thread.
        // That check also covers the bare `this` held by the handlers' continuations.
        QMetaObject::invokeMethod(qApp, [io, poi = std::move(poi), testo = std::move(testo)] {
            if (io) poi(testo);
        }, Qt::QueuedConnection);
    });
}

void Avvisi::controllaMemoria(int livello) {
    if (livello != pressioneCritica) return;
    // Asked before the text is worked out, so a switched-off kind costs no listing of processes.
    if (!avvisoAcceso(Impostazioni::condivise(), TipoAvviso::memoria)) return;
    conTestoPesante(TipoAvviso::memoria, [this](std::string testo) { manda(TipoAvviso::memoria, titoloMemoria, testo); });
}

void Avvisi::controllaCaldo(std::optional<StatoTermico> stato) {
    // An empty reading equals neither value, so it returns here as the milder states do.
    if (stato != StatoTermico::serio && stato != StatoTermico::critico) return;
    if (!avvisoAcceso(Impostazioni::condivise(), TipoAvviso::caldo)) return;
    conTestoPesante(TipoAvviso::caldo, [this](std::string testo) { manda(TipoAvviso::caldo, titoloCaldo, testo); });
}

void Avvisi::controllaDisco() {
    if (!avvisoAcceso(Impostazioni::condivise(), TipoAvviso::disco)) return;
    const auto spazio = letture_.spazio();
    // Without a reading there are no figures to judge, so the check ends quietly until the next
    // trigger.
    if (!spazio) return;
    const auto avviso = avvisoDisco(spazio->libero, spazio->totale);
    if (avviso) manda(TipoAvviso::disco, avviso->titolo, avviso->testo, avviso->chiavePropria);
}

void Avvisi::mandaProva(TipoAvviso tipo) {
    Avvisi& a = condiviso();
    const std::string titolo = titoloProva(tipo);
    auto consegna = [titolo, tipo](const std::string& testo) {
        // Forced, and under its own key "prova", which keeps a test apart from the real alerts'
        // keys.
        condiviso().manda(tipo, titolo, testo, "prova", true);
    };
    switch (tipo) {
        case TipoAvviso::memoria: a.conTestoPesante(tipo, consegna); return;
        case TipoAvviso::disco: {
            // A test must show something even when the volume cannot be read, so a default value
            // stands in where `controllaDisco` would give up.
            const auto spazio = a.letture_.spazio().value_or(SpazioDisco{});
            QTimer::singleShot(0, &a, [consegna, spazio] { consegna(testoSpazioRimasto(spazio.libero, spazio.totale)); });
            return;
        }
        // Heat lands here too and gets a fixed text, sparing the second of sampling. The zero
        // timer delivers after the caller has returned, as the other kinds do.
        default: QTimer::singleShot(0, &a, [consegna, tipo] { consegna(testoProvaFisso(tipo)); });
    }
}

}  // namespace velto

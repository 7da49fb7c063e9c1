#include "interfaccia/Antivirus/StatoAntivirusOsservato.h"

#include <QCoreApplication>
#include <QPointer>

#include "interfaccia/Sentinella/SentinellaOsservata.h"

namespace velto {

StatoAntivirusOsservato& StatoAntivirusOsservato::condiviso() {
    static auto* uno = [] {
        StatoAntivirus& m = StatoAntivirus::condiviso();
        auto servizi = m.servizi();
        // The model's answers come back on this thread, the application's.
        servizi.sulPrincipale = [](std::function<void()> f) {
            QMetaObject::invokeMethod(qApp, std::move(f), Qt::QueuedConnection);
        };
        servizi.daGuardare = [] {
            return static_cast<int>(SentinellaOsservata::condivisa().motore().daGuardare().size());
        };
        m.impostaServizi(std::move(servizi));
        return new StatoAntivirusOsservato(m);   // lives as long as the process
    }();
    return *uno;
}

StatoAntivirusOsservato::StatoAntivirusOsservato(StatoAntivirus& motore, QObject* genitore)
    : QObject(genitore), motore_(motore) {
    // The model tells its observers on its own thread, which is this object's.
    gettone_ = motore_.osserva([this] { emit cambiato(); });
}

StatoAntivirusOsservato::~StatoAntivirusOsservato() { motore_.smettiDiOsservare(gettone_); }

}  // namespace velto

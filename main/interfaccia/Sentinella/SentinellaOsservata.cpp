#include "interfaccia/Sentinella/SentinellaOsservata.h"

#include <QCoreApplication>
#include <QPointer>

#include <syslog.h>

#include "interfaccia/App/PannelloAvvisi.h"
#include "piattaforma/AvvioVelto.h"
#include "piattaforma/Impostazioni.h"
#include "piattaforma/Luoghi.h"

namespace velto {

SentinellaOsservata& SentinellaOsservata::condivisa() {
    static auto* una = new SentinellaOsservata();   // lives as long as the process
    return *una;
}

SentinellaOsservata::SentinellaOsservata() {
    QPointer<SentinellaOsservata> io(this);
    Sentinella::Ospite o;
    o.sulPrincipale = [io](std::function<void()> f) {
        QMetaObject::invokeMethod(qApp, [io, f = std::move(f)] {
            if (io) f();
        }, Qt::QueuedConnection);
    };
    o.avvisoMinaccia = [this](const std::string& t, const std::string& x, const std::string& k) {
        if (azioni_.avvisoMinaccia) azioni_.avvisoMinaccia(t, x, k);
    };
    o.minacceAccese = [] { return avvisoAcceso(Impostazioni::condivise(), TipoAvviso::minaccia); };
    o.suonoMinaccia = [this] {
        if (azioni_.suonoMinaccia) azioni_.suonoMinaccia();
    };
    o.alCestino = [this](const std::string& p) {
        if (azioni_.alCestino) azioni_.alCestino(p);
    };
    o.installata = [] { return eseguitoDaInstallazione(); };
    o.eseguibile = []() -> std::optional<std::string> {
        const auto e = eseguibileCorrente();
        if (e.empty()) return std::nullopt;
        return e.string();
    };
    o.accesso.stato = [] { return avvioVeltoAcceso() ? Sentinella::Accesso::si : Sentinella::Accesso::no; };
    o.accesso.registra = [] { return registraAvvioVelto(); };
    o.accesso.togli = [] { return togliAvvioVelto(); };
    o.cambiato = [this] { emit cambiato(); };
    o.registroDiSistema = [](const std::string& riga) { ::syslog(LOG_NOTICE, "%s", riga.c_str()); };
    motore_ = std::make_unique<Sentinella>(std::move(o));
}

void SentinellaOsservata::impostaAzioni(Azioni azioni) { azioni_ = std::move(azioni); }

}  // namespace velto

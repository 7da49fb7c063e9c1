#include "interfaccia/SpazzaturaAI/StatoAI.h"

#include <QPointer>
#include <thread>

#include "interfaccia/Controlli/Controlli.h"

namespace velto {

StatoAI& StatoAI::condiviso() {
    static auto* s = [] {
        auto servizi = ServiziStatoAI::predefiniti();
        servizi.ultimaAnalisiSpazio = [] { return Controlli::condiviso().motore().analisi(); };
        return new StatoAI(std::move(servizi));   // lives for the whole process
    }();
    return *s;
}

StatoAI::StatoAI(ServiziStatoAI servizi, QObject* genitore) : QObject(genitore) {
    if (!servizi.sfondo)
        servizi.sfondo = [](std::function<void()> lavoro) { std::thread(std::move(lavoro)).detach(); };
    if (!servizi.principale) {
        // A result that arrives after this object went is dropped with it.
        servizi.principale = [guardia = QPointer<StatoAI>(this)](std::function<void()> poi) {
            QMetaObject::invokeMethod(
                guardia.data(), [guardia, poi = std::move(poi)] {
                    if (guardia) poi();
                },
                Qt::QueuedConnection);
        };
    }
    motore_ = std::make_unique<MotoreStatoAI>(std::move(servizi));
    motore_->osserva([this](MotoreStatoAI::Campo campo) { emit cambiato(campo); });
}

StatoAI::~StatoAI() = default;

}  // namespace velto

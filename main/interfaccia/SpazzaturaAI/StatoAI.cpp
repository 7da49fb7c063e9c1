#include "interfaccia/SpazzaturaAI/StatoAI.h"

#include "interfaccia/Condivisi/Controlli.h"
#include "interfaccia/Puntini/EsecutoreQt.h"

namespace velto {

StatoAI& StatoAI::condiviso() {
    static auto* s = [] {
        auto servizi = ServiziStatoAI::predefiniti();
        servizi.ultimaAnalisiSpazio = [] { return Controlli::condiviso().motore().spazio().analisi(); };
        return new StatoAI(std::move(servizi));   // lives for the whole process
    }();
    return *s;
}

StatoAI::StatoAI(ServiziStatoAI servizi, QObject* genitore) : QObject(genitore) {
    // A search or a cleaning still running reads the engine's services: it
    // ends before this object goes.
    servizi.sfondo = [lavori = &lavori_, sfondo = servizi.sfondo ? std::move(servizi.sfondo) : suUnFiloNuovo()](
                         std::function<void()> lavoro) {
        lavori->inizia();
        sfondo([lavori, lavoro = std::move(lavoro)] {
            lavoro();
            lavori->finito();
        });
    };
    // A result that arrives after this object went is dropped with it.
    if (!servizi.principale) servizi.principale = finoAQuandoEsiste(this);
    motore_ = std::make_unique<MotoreStatoAI>(std::move(servizi));
    motore_->osserva([this](MotoreStatoAI::Campo campo) { emit cambiato(campo); });
}

StatoAI::~StatoAI() { lavori_.aspettaTutti(); }

}  // namespace velto

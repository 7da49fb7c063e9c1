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
    if (!servizi.sfondo) servizi.sfondo = suUnFiloNuovo();
    // A result that arrives after this object went is dropped with it.
    if (!servizi.principale) servizi.principale = finoAQuandoEsiste(this);
    motore_ = std::make_unique<MotoreStatoAI>(std::move(servizi));
    motore_->osserva([this](MotoreStatoAI::Campo campo) { emit cambiato(campo); });
}

StatoAI::~StatoAI() = default;

}  // namespace velto

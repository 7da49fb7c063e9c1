/*
 * Keeps a copy of the notification switches in memory: loading fills it from the settings, and a
 * toggle changes the copy, signals, then writes the setting.
 */
#include "interfaccia/Condivisi/PannelloAvvisi.h"

#include "piattaforma/Impostazioni.h"

namespace velto {

PannelloAvvisi::PannelloAvvisi(Impostazioni& impostazioni) : impostazioni_(impostazioni) {}

PannelloAvvisi& PannelloAvvisi::condiviso() {
    static auto* p = new PannelloAvvisi(Impostazioni::condivise());
    return *p;
}

void PannelloAvvisi::carica() {
    std::map<TipoAvviso, bool> letti;
    for (TipoAvviso t : tuttiGliAvvisi) letti[t] = avvisoAcceso(impostazioni_, t);
    bool cambiati = false;
    if (letti != accesi_) accesi_ = std::move(letti), cambiati = true;
    if (!aperto_) aperto_ = true, cambiati = true;
    if (permesse_ != true) permesse_ = true, cambiati = true;
    // One signal covers all three fields; a reload that finds nothing new stays silent.
    if (cambiati) emit cambiato();
}

void PannelloAvvisi::alterna(TipoAvviso t) {
    const auto it = accesi_.find(t);
    // A kind not loaded yet is stored as off.
    const bool nuovo = it == accesi_.end() ? false : !it->second;
    accesi_[t] = nuovo;
    emit cambiato();
    impostaAvvisoAcceso(impostazioni_, t, nuovo);
}

}  // namespace velto

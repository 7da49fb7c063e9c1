/*
 * Keeps who listens to the monitor and which of them are hidden, and announces changes to either.
 */
#include "interfaccia/App/Monitor.h"

namespace velto {

Monitor& Monitor::condiviso() {
    static auto* m = new Monitor;
    return *m;
}

void Monitor::aggiungiCliente(const std::string& nome) {
    clienti_.insert(nome);
    nascosti_.erase(nome);
    emit clientiCambiati();
}

void Monitor::togliCliente(const std::string& nome) {
    clienti_.erase(nome);
    nascosti_.erase(nome);
    emit clientiCambiati();
}

void Monitor::clienteVisibile(const std::string& nome, bool visibile) {
    // Strangers are ignored so that the hidden names stay a subset of the clients; `letturaAttiva`
    // compares sizes and relies on it.
    if (!clienti_.contains(nome)) return;
    if (visibile) nascosti_.erase(nome);
    else nascosti_.insert(nome);
    emit clientiCambiati();
}

bool Monitor::letturaAttiva() const { return clienti_.size() > nascosti_.size(); }

}  // namespace velto

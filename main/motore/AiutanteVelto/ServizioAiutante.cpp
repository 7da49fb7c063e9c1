#include "motore/AiutanteVelto/ServizioAiutante.h"

#include <chrono>

#include "motore/Sistema/Comandi.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Sostituibile.h"

namespace velto {
namespace {

std::string primaRiga(std::string_view testo) {
    const auto fine = testo.find_first_of("\r\n");
    std::string riga(testo.substr(0, fine));
    while (!riga.empty() && (riga.back() == ' ' || riga.back() == '\t')) riga.pop_back();
    while (!riga.empty() && (riga.front() == ' ' || riga.front() == '\t')) riga.erase(0, 1);
    return riga;
}

std::string unita(std::string_view nome) {
    return (luoghi().installazione() / "lib/systemd/system" / std::string(nome)).string();
}

// Fixed texts: the unit files travel as arguments.
const char* const copioneAccendi =
    "/usr/bin/systemctl link \"$1\" && /usr/bin/systemctl enable --now \"$2\"";
const char* const copioneSpegni =
    "/usr/bin/systemctl disable --now \"$2\"; /usr/bin/systemctl disable \"$1\"";

Sostituibile<ServizioAiutante>& servizi() {
    static Sostituibile<ServizioAiutante> s([]() -> std::shared_ptr<ServizioAiutante> { return std::make_shared<ServizioSystemd>(); });
    return s;
}

}  // namespace

StatoServizio statoDaSystemctl(std::string_view uscita) {
    const std::string s = primaRiga(uscita);
    if (s == "enabled" || s == "enabled-runtime") return StatoServizio::abilitato;
    if (s == "disabled" || s == "linked" || s == "linked-runtime" || s == "indirect" || s == "masked" ||
        s == "masked-runtime" || s == "static" || s == "alias" || s == "generated" || s == "transient")
        return StatoServizio::daApprovare;
    return StatoServizio::assente;
}

bool ServizioSystemd::inInstallazione() const { return eseguitoDaInstallazione(); }

StatoServizio ServizioSystemd::stato() const {
    const EsitoComando e =
        eseguiComandoEntro("/usr/bin/systemctl", {"is-enabled", std::string(NomiServizioAiutante::presa)},
                           std::chrono::milliseconds(NomiServizioAiutante::attesaSystemctlMillisecondi));
    return statoDaSystemctl(e.uscita);
}

std::optional<std::string> ServizioSystemd::registra() {
    std::string uscita;
    if (eseguiComeAmministratore(copioneAccendi,
                                 {unita(NomiServizioAiutante::servizio), unita(NomiServizioAiutante::presa)}, &uscita))
        return std::nullopt;
    const std::string riga = primaRiga(uscita);
    return riga.empty() ? std::string("password non data") : riga;
}

void ServizioSystemd::deregistra() {
    eseguiComeAmministratore(copioneSpegni,
                             {std::string(NomiServizioAiutante::servizio), std::string(NomiServizioAiutante::presa)});
}

void ServizioSystemd::apriImpostazioni() { registra(); }

ServizioAiutante& servizioAiutante() { return servizi().attuale(); }

void impostaServizioAiutante(std::shared_ptr<ServizioAiutante> nuovo) { servizi().imposta(std::move(nuovo)); }

bool aiutanteDisponibile() {
    ServizioAiutante& s = servizioAiutante();
    return s.inInstallazione() && s.stato() == StatoServizio::abilitato;
}

}  // namespace velto

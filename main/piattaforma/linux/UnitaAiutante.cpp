#include "piattaforma/UnitaAiutante.h"

#include <chrono>

#include "piattaforma/Amministratore.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Processo.h"

namespace velto {
namespace {

// systemctl's own answer: it knows every unit folder, links, masks and
// presets, which a reading of the unit files would have to redo.
constexpr const char* systemctl = "/usr/bin/systemctl";

// Fixed texts: the unit files travel as arguments.
const char* const copioneAccendi =
    "/usr/bin/systemctl link \"$1\" && /usr/bin/systemctl enable --now \"$2\"";
const char* const copioneSpegni =
    "/usr/bin/systemctl disable --now \"$2\"; /usr/bin/systemctl disable \"$1\"";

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

}  // namespace

StatoServizio statoDaSystemctl(std::string_view uscita) {
    const std::string s = primaRiga(uscita);
    if (s == "enabled" || s == "enabled-runtime") return StatoServizio::abilitato;
    if (s == "disabled" || s == "linked" || s == "linked-runtime" || s == "indirect" || s == "masked" ||
        s == "masked-runtime" || s == "static" || s == "alias" || s == "generated" || s == "transient")
        return StatoServizio::daApprovare;
    return StatoServizio::assente;
}

StatoServizio statoUnitaAiutante() {
    RichiestaProcesso r;
    r.nomeZero = systemctl;
    r.eseguibile = luoghi().diSistema(systemctl);
    r.argomenti = {"is-enabled", std::string(NomiServizioAiutante::presa)};
    r.limite = std::chrono::milliseconds(NomiServizioAiutante::attesaSystemctlMillisecondi);
    const EsitoProcesso e = eseguiProcesso(r);
    return statoDaSystemctl(e.avviato ? e.uscita : std::string());
}

std::optional<std::string> accendiUnitaAiutante() {
    std::string uscita;
    const EsitoAmministratore esito = eseguiComeAmministratoreConEsito(
        copioneAccendi, {unita(NomiServizioAiutante::servizio), unita(NomiServizioAiutante::presa)}, &uscita);
    if (esito == EsitoAmministratore::fatto) return std::nullopt;
    // Nobody asked for a password: that is said, not a password refused.
    if (esito == EsitoAmministratore::nessunoChiede)
        return std::string(motivoNessunoChiedePassword);
    const std::string riga = primaRiga(uscita);
    return riga.empty() || esito == EsitoAmministratore::passwordNonData ? std::string("password non data") : riga;
}

void spegniUnitaAiutante() {
    eseguiComeAmministratore(copioneSpegni,
                             {std::string(NomiServizioAiutante::servizio), std::string(NomiServizioAiutante::presa)});
}

}  // namespace velto

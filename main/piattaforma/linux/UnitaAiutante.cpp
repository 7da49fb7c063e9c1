#include "piattaforma/UnitaAiutante.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "piattaforma/Amministratore.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/PresaLocale.h"
#include "piattaforma/Processo.h"
#include "piattaforma/ProgrammaRadice.h"
#include "piattaforma/ProtocolloAiutante.h"
#include "piattaforma/TramaAiutante.h"
#include "piattaforma/Utenti.h"

namespace velto {
namespace {

// systemctl's own answer: it knows every unit folder, links, masks and
// presets, which a reading of the unit files would have to redo.
constexpr const char* systemctl = "/usr/bin/systemctl";

std::string primaRiga(std::string_view testo) {
    const auto fine = testo.find_first_of("\r\n");
    std::string riga(testo.substr(0, fine));
    while (!riga.empty() && (riga.back() == ' ' || riga.back() == '\t')) riga.pop_back();
    while (!riga.empty() && (riga.front() == ' ' || riga.front() == '\t')) riga.erase(0, 1);
    return riga;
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

bool systemdAvviaIServizi() {
    std::error_code e;
    return std::filesystem::is_directory(luoghi().diSistema("/run/systemd/system"), e);
}

std::optional<std::string> accendiUnitaAiutante(const std::atomic<bool>* fermati) {
    // Without systemd the units cannot start, and the password would be
    // asked for a switch-on that fails.
    if (!systemdAvviaIServizi()) return std::string(motivoSenzaSystemd);
    // The root program links the installation's own unit files: no path travels.
    std::string uscita;
    const EsitoAmministratore esito = eseguiComeAmministratoreConEsito(
        std::string(ProgrammaRadice::accendi), {}, &uscita, fermati);
    const auto righe = leggiRigheRadice(uscita);
    if (esito == EsitoAmministratore::fatto && !righe.empty() && righe.front().fatto) return std::nullopt;
    // Nobody asked for a password: that is said, not a password refused.
    if (esito == EsitoAmministratore::nessunoChiede)
        return std::string(motivoNessunoChiedePassword);
    if (esito == EsitoAmministratore::passwordNonData) return std::string(motivoPasswordNonData);
    if (esito == EsitoAmministratore::passwordNonAccettata) return std::string(motivoPasswordNonAccettata);
    if (!righe.empty() && !righe.front().testo.empty()) return righe.front().testo + std::string(spentoDiNuovo);
    return std::string("l'aiutante non si è acceso");
}

bool aiutanteRisponde(std::chrono::milliseconds attesa, std::optional<RifiutoAiutante>* rifiuto) {
    const auto scadenza = std::chrono::steady_clock::now() + attesa;
    const auto resta = [&] {
        return std::max(std::chrono::milliseconds(0),
                        std::chrono::duration_cast<std::chrono::milliseconds>(scadenza - std::chrono::steady_clock::now()));
    };
    const auto presa = collegaPresaFidata(luoghi().socketAiutante(), 0, scadenza);
    if (!presa) return false;
    RichiestaAiutante versione;
    versione.metodo = MetodoAiutante::versione;
    if (!scriviTrama(presa->get(), richiestaInJson(versione), resta())) return false;
    const LetturaTrama lettura = leggiTrama(presa->get(), resta());
    if (lettura.esito != EsitoLettura::letta) return false;
    if (const auto no = rifiutoDaJson(lettura.valore)) {
        if (rifiuto) *rifiuto = no;
        return true;
    }
    return rispostaDaJson(MetodoAiutante::versione, lettura.valore).has_value();
}

bool utenteAmministratore() {
    // As the helper judges it: the group database, not the groups this process started with.
    return nelGruppo(utenteCorrente(), "sudo");
}

void spegniUnitaAiutante() {
    eseguiComeAmministratore(std::string(ProgrammaRadice::spegni), {});
}

}  // namespace velto

// The product's services of the antivirus model: the real scan child, the
// quarantine store, the user's settings, the cleaning log and the rules. The
// interface adds what sits above the antivirus (the general check, the
// watchdog's arrivals).
#include <filesystem>
#include <system_error>
#include <thread>

#include "motore/Antivirus/MotoreAntivirus.h"
#include "motore/Analisi/Parallelo.h"
#include "motore/Antivirus/StatoAntivirus.h"
#include "motore/Monitor/MotoreMonitor.h"
#include "motore/Pulizia/Registro.h"
#include "motore/Disinstalla/MacDelProprietario.h"
#include "motore/Sistema/Comandi.h"
#include "motore/Sistema/EsecutorePrincipale.h"
#include "motore/Suoni/LettoreSuoni.h"
#include "piattaforma/Impostazioni.h"

namespace velto {

// Fills the members with closures that capture nothing: each call reads the current state of the
// shared objects, and a copied ServiziAntivirus works like the first. The members quarantenaLetta,
// statoSicurezza, apriAntivirus, chiudiAntivirus, aggiornaRigheAntivirus, daGuardare and
// preparaRegole stay empty here, so a caller must set them or test them before use.
ServiziAntivirus ServiziAntivirus::predefiniti() {
    ServiziAntivirus s;
    s.sulPrincipale = [](std::function<void()> f) { esecutorePrincipale().esegui(std::move(f)); };
    s.sfondo = [](std::function<void()> lavoro) { suUnFiloOQui(std::move(lavoro)); };
    s.esegui = [](ModoAntivirus modo, bool svelta, ScansioneFiglia::Figlio& figlio,
                  std::function<void(const ScansioneFiglia::Avanzamento&)> avanzamento) {
        return ScansioneFiglia::esegui(modo, svelta, figlio, std::move(avanzamento));
    };
    // One entry is built for each finding, in the same order and with none left out: the outcomes
    // come back by index, and dropping an entry here would attach them to the wrong finding.
    s.sposta = [](const std::vector<TrovatoAntivirus>& trovati, const EsitoDiUnoSpostato& esito) {
        std::vector<DaSpostare> voci;
        for (const auto& t : trovati) {
            DaSpostare v{t.percorso, {}, t.byte, t.identita};
            for (const auto& r : t.regole) v.regole.emplace_back(r.nome, r.descrizione);
            voci.push_back(std::move(v));
        }
        spostaTuttiInQuarantena(voci, esito);
    };
    s.rimetti = [](const ElementoQuarantena& e, std::string& detto) {
        return rimettiElementoQuarantena(e, vieDiSistema(), &detto);
    };
    s.elencoQuarantena = [] { return ElementoQuarantena::tutti(); };
    // The return type is written out because a deduced one would drop the reference, and changes
    // must reach the shared settings.
    s.impostazioni = []() -> Impostazioni& { return Impostazioni::condivise(); };
    s.registro = [](const std::string& riga) { return scriviNelRegistroAntivirus(riga); };
    // The velto:: prefix is needed here, and for suona and pacchettoRegole below: the bare name
    // would find the member of this struct instead of the function.
    s.strumentoDelProprietario = [](const std::string& p) { return velto::strumentoDelProprietario(p); };
    s.nomeUtente = [] { return nomeDaSalutare(); };
    s.suona = [](Suono x) { velto::suona(x); };
    s.pacchettoRegole = []() -> std::optional<std::string> {
        const auto p = velto::pacchettoRegole();
        return p ? std::optional(p->string()) : std::nullopt;
    };
    s.statoXProtect = [] { return eseguiComando("/usr/bin/xprotect", {"status"}); };
    s.numeroRegole = [] { return numeroRegoleInstallate(); };
    s.compilazioneRegole = [] { return RegolePreparate::condivise().fatti(); };
    // symlink_status does not follow links, so a symbolic link in the file's place answers false.
    // With the error code passed in, a missing file also answers false instead of throwing.
    s.scaricateEsistono = [] {
        std::error_code ec;
        return std::filesystem::symlink_status(RegoleAggiornate::fileElastic(), ec).type() ==
               std::filesystem::file_type::regular;
    };
    s.statoAggiornamento = [] { return RegoleAggiornate::leggiStato(); };
    return s;
}

}  // namespace velto

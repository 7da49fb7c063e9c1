/*
 * Judges one launch entry and returns a single verdict on it. `leggiVoce` turns a property list, a
 * desktop entry or a unit into a common form, and `esitoServizio` runs that form through a fixed
 * series of checks, from content rules to the program's signature, stopping at the first that
 * applies. The small path tests tell which files are launch entries at all, and `voceCheSpegne`
 * spots those that only switch something off.
 */
#include "motore/Sentinella/VerdettiServizi.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "motore/Antivirus/ControlliMac.h"
#include "motore/Antivirus/ControlloServizi.h"
#include "motore/Antivirus/FirmaMac.h"
#include "motore/Antivirus/MotoreAntivirus.h"
#include "motore/Antivirus/ScaricaEdEsegue.h"
#include "motore/Sentinella/ClassificatoreArrivi.h"
#include "motore/Sentinella/TestiSentinella.h"
#include "motore/Disinstalla/AppInstallate.h"
#include "motore/Disinstalla/MacDelProprietario.h"
#include "piattaforma/AppDesktop.h"
#include "piattaforma/LetturaFile.h"
#include "piattaforma/ServiziAllAvvio.h"

namespace velto {
namespace {

using Livello = EsitoArrivo::Livello;
using Tipo = FirmaMac::Tipo;
// An entry is a small text; a larger file reads as an entry that names nothing.
constexpr std::size_t massimoByteVoce = 1u << 20;

// Goes by the folder alone. The slashes on both sides ask for the whole folder name, so
// "/LaunchDaemons2/" doesn't count.
bool demone(const std::string& p) {
    return p.find("/LaunchDaemons/") != std::string::npos || p.find("/systemd/system/") != std::string::npos;
}

// Always gives an entry back. An unreadable or too large file, or a desktop entry that doesn't
// parse, gives `vuota`: the file's name as label and no program. Whatever is neither a property
// list nor a desktop entry is read as a unit.
VoceAvvio leggiVoce(const std::string& percorso) {
    const CerchiaAvvio cerchia = demone(percorso) ? CerchiaAvvio::sistema : CerchiaAvvio::utente;
    const std::string nome = std::filesystem::path(percorso).stem().string();
    VoceAvvio vuota{nome, "", {}, false, percorso, cerchia, std::nullopt};
    if (percorso.ends_with(".plist")) return voceDaPlist(percorso, cerchia);
    const auto testo = leggiFileRegolare(percorso, massimoByteVoce, Collegamenti::segui);
    if (!testo) return vuota;
    if (percorso.ends_with(".desktop")) return voceDaDesktop(*testo, percorso, cerchia).value_or(vuota);
    return voceDaUnita(*testo, percorso, cerchia, false);
}

// The label alone is weak proof, since anyone can write one, so a daemon never counts as the
// owner's and `macDelProprietario` must hold as well.
bool tuo(const std::string& etichetta, bool eDemone) {
    if (eDemone || !macDelProprietario()) return false;
    const auto& prefissi = AppDelProduttore::prefissi();
    return std::any_of(prefissi.begin(), prefissi.end(), [&](const std::string& p) { return etichetta.starts_with(p); });
}

// The rules' matches of a program or script that is a regular file (a FIFO would never end the read).
std::vector<RegolaTrovata> esamina(const std::string& percorso, const MotoreAntivirus& motore) {
    // With the error code a missing or unreachable path gives an empty result instead of an
    // exception.
    std::error_code e;
    if (percorso.empty() || !std::filesystem::is_regular_file(percorso, e)) return {};
    return motore.esaminaFile(percorso);
}

// The program and its arguments as one line, as a shell would read it.
std::string rigaDiComando(const VoceAvvio& voce) {
    std::string riga = voce.programma;
    // The first argument repeats the program, so it is skipped: program "/bin/sh" with arguments
    // "sh", "-c", "x" gives "/bin/sh -c x".
    for (std::size_t i = voce.argomenti.empty() ? 0 : 1; i < voce.argomenti.size(); ++i) riga += " " + voce.argomenti[i];
    return riga;
}

// The entry's own file is a package's, unchanged since it was installed.
bool fileDelSistema(const std::string& percorso) {
    const FirmaMac firma = leggiFirma(percorso);
    return firma.tipo == Tipo::apple;
}

}  // namespace

// The ending and the folder must agree: a ".service" file outside the two systemd folders is no
// launch entry.
bool eVoceDiAvvio(const std::string& p) {
    if (p.ends_with(".plist")) return p.find("/LaunchAgents/") != std::string::npos || p.find("/LaunchDaemons/") != std::string::npos;
    if (p.ends_with(".desktop")) return p.find("/autostart/") != std::string::npos;
    if (p.ends_with(".service"))
        return p.find("/systemd/user/") != std::string::npos || p.find("/systemd/system/") != std::string::npos;
    return false;
}

// Narrower than `eVoceDiAvvio`: only desktop entries in an autostart folder.
bool eVoceAllAccesso(const std::string& p) {
    return p.ends_with(".desktop") && p.find("/autostart/") != std::string::npos;
}

// In an autostart folder, a desktop entry with Hidden=true turns a launch off instead of adding
// one. When the file can't be read the answer is false, so `pronto` goes on and treats it as an
// arrival.
bool voceCheSpegne(const std::string& percorso) {
    if (!eVoceAllAccesso(percorso)) return false;
    const auto testo = leggiFileRegolare(percorso, massimoByteVoce, Collegamenti::rifiuta);
    if (!testo) return false;
    const auto chiavi = chiaviDelGruppo(*testo, "Desktop Entry");
    const auto nascosta = chiavi.find("Hidden");
    return nascosta != chiavi.end() && nascosta->second == "true";
}

// The order of the checks is the rule here: the first that applies decides, so the dangerous
// findings come before those that could excuse an entry. With a null `motore` the two content
// checks are skipped and the others still run.
EsitoArrivo esitoServizio(const std::string& percorso, const MotoreAntivirus* motore) {
    const VoceAvvio voce = leggiVoce(percorso);
    const bool eDemone = demone(percorso);
    const auto copione = ControlliMac::copioneDi(voce.programma, voce.argomenti);
    const bool delProprietario = tuo(voce.label, eDemone);
    EsitoArrivo e;
    e.percorso = percorso;
    e.data = orologio().adesso();
    e.tipo = EsitoArrivo::Tipo::servizio;
    if (const auto byte = byteDellArrivo(percorso)) e.byte = *byte;
    // Fills `e` and returns it. `sospetto` replaces `regole` with one general name, so the
    // branches that have already listed their own matches leave it false.
    const auto verdetto = [&](std::string titolo, std::string spiegazione, Livello livello, bool sospetto = false) {
        e.titolo = std::move(titolo);
        e.spiegazione = std::move(spiegazione);
        e.livello = livello;
        if (sospetto) e.regole = {"Servizio sospetto"};
        return e;
    };
    // The entry itself (a unit or a launcher written to download and run code).
    if (motore) {
        const auto trovate = esamina(percorso, *motore);
        if (!trovate.empty()) {
            for (const auto& r : trovate) e.regole.push_back(r.nome + " (" + r.descrizione + ")");
            // The text shown gives the first match only, by its description or, when that is
            // empty, by its name. All matches stay in `regole`.
            const std::string motivo = trovate.front().descrizione.empty() ? trovate.front().nome : trovate.front().descrizione;
            return verdetto(titoloServizioConMalware(voce.label),
                            notaFileDelServizioMalware(motivo),
                            Livello::pericoloso);
        }
    }
    // Looks at the whole command line, because a harmless program such as a shell can be told to
    // download and run code by its arguments alone.
    if (scaricaEdEsegue(rigaDiComando(voce)))
        return verdetto(titoloServizioCheScaricaEdEsegue(voce.label),
                        notaServizioCheScaricaEdEsegue,
                        Livello::pericoloso, true);
    if (motore)
        for (const auto& quale : {std::optional(voce.programma), copione}) {
            if (!quale || quale->empty()) continue;
            // The rules read the file on disk, while the note further down names the program as
            // the entry wrote it. The program comes before its script, so its match is the one
            // reported when both have one.
            const std::string sulDisco = programmaSulDisco(*quale);
            const auto trovate = esamina(sulDisco, *motore);
            if (trovate.empty()) continue;
            for (const auto& r : trovate) e.regole.push_back(r.nome + " (" + r.descrizione + ")");
            const std::string motivo = trovate.front().descrizione.empty() ? trovate.front().nome : trovate.front().descrizione;
            return verdetto(titoloServizioConMalware(voce.label),
                            notaProgrammaDelServizioMalware(*quale, motivo),
                            Livello::pericoloso);
        }
    if (siChiamaComeApple(voce.label, percorso))
        return verdetto(titoloServizioFintoDiApple(voce.label),
                        notaServizioFintoDiApple,
                        Livello::pericoloso, true);
    // Only for daemons: a user's own entry that runs a script goes on to the later checks.
    if (eDemone && copione)
        return verdetto(titoloServizioConCopione(voce.label),
                        notaServizioConCopione,
                        Livello::sospetto, true);
    if (avviaDaCartellaStrana(voce.programma, delProprietario))
        return verdetto(titoloServizioDaCartellaNascosta(voce.label),
                        notaServizioDaCartellaNascosta, Livello::sospetto,
                        true);
    // Stands after the checks on content, command, name and folder, so a label with the owner's
    // prefix doesn't spare an entry from them. It does spare it the signature check.
    if (delProprietario) return verdetto(titoloTuoServizio(voce.label), notaTuoServizio, Livello::pulito);
    const FirmaMac firma = leggiFirma(programmaSulDisco(voce.programma));
    // A program of the distribution vouches for a unit only when the unit's own
    // file is a package's too: anyone can write a unit that runs bash.
    if (firma.tipo == Tipo::apple && !fileDelSistema(percorso))
        return verdetto(titoloNuovoServizio(voce.label),
                        notaServizioFuoriDaiPacchetti(voce.programma),
                        Livello::sospetto);
    // An `apple` program gets this far only when the entry's own file is `apple` too. The level is
    // `info`: the arrival is reported along with who signed the program.
    if (firma.tipo == Tipo::apple || firma.tipo == Tipo::appstore || firma.tipo == Tipo::devid || firma.tipo == Tipo::tua)
        return verdetto(titoloNuovoServizio(voce.label),
                        notaServizioFirmatoDa(firma.chi), Livello::info);
    // With no program on disk there is no signature to judge, so this is told apart from a program
    // that is there but unsigned, which ends as suspicious below.
    if (firma.tipo == Tipo::manca)
        return verdetto(titoloNuovoServizio(voce.label), notaServizioSenzaProgramma, Livello::info);
    return verdetto(titoloServizioSenzaFirma(voce.label),
                    notaServizioSenzaFirma,
                    Livello::sospetto);
}

}  // namespace velto

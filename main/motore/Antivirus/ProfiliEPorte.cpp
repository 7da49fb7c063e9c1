// Deep check: configuration profiles and the programs listening on TCP ports.
#include <filesystem>
#include <optional>
#include <set>

#include "motore/Antivirus/LimitiAntivirus.h"
#include "motore/Antivirus/RigheProfonde.h"
#include "motore/Antivirus/TestoPercorsi.h"
#include "motore/Sistema/Comandi.h"
#include "motore/Antivirus/TestiControlli.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/StrumentiDiSistema.h"

namespace velto {
namespace {

using Livello = ControlloMac::Livello;

std::vector<std::string> pezzi(const std::string& testo, char separatore) {
    std::vector<std::string> p;
    std::size_t inizio = 0;
    while (inizio <= testo.size()) {
        const auto fine = std::min(testo.find(separatore, inizio), testo.size());
        if (fine > inizio) p.push_back(testo.substr(inizio, fine - inizio));
        inizio = fine + 1;
    }
    return p;
}

std::vector<std::string> parole(const std::string& riga) {
    std::vector<std::string> p;
    for (const std::string& t : pezzi(riga, ' '))
        for (const std::string& u : pezzi(t, '\t')) p.push_back(u);
    return p;
}

std::string sostituisci(std::string t, const std::string& cosa, const std::string& con) {
    for (auto p = t.find(cosa); p != std::string::npos; p = t.find(cosa, p + con.size())) t.replace(p, cosa.size(), con);
    return t;
}

ControlloMac rigaProfili(const std::string& sezione) {
    std::size_t quanti = 0;
    for (auto p = sezione.find("profileIdentifier:"); p != std::string::npos; p = sezione.find("profileIdentifier:", p + 1))
        ++quanti;
    std::vector<std::string> nomi;
    for (const std::string& riga : pezzi(sezione, '\n'))
        if (riga.find("attribute: name:") != std::string::npos) {
            const auto parti = pezzi(riga, ':');
            nomi.push_back(parti.empty() ? std::string() : senzaBordi(parti.back()));
        }
    return {GruppoControllo::configurazioni, titoloProfiliDiSistema,
            quanti > 0 ? Livello::attenzione : Livello::ok, quanti > 0 ? std::to_string(quanti) : "nessuno",
            notaProfiliDiConfigurazione, std::move(nomi)};
}

// lsof where the system keeps it; nothing where it is not installed.
std::optional<std::string> lsofQui() {
    for (const char* lsof : {strumentiDiSistema::lsofVecchio, strumentiDiSistema::lsof}) {
        std::error_code e;
        if (std::filesystem::exists(luoghi().diSistema(lsof), e)) return lsof;
    }
    return std::nullopt;
}

// The listening programs as the user sees them; nothing when lsof did not run to its end.
std::optional<std::string> ascoltiDellUtente(const std::string& lsof) {
    const EsitoComando e = eseguiComandoEntro(lsof, {"+c", "0", "-nP", "-iTCP", "-sTCP:LISTEN"},
                                              limitiAntivirus::attesaLsof);
    if (e.stato < 0) return std::nullopt;
    return e.uscita;
}

}  // namespace

// One entry per program, port and user, in plain text order. The listing's
// rows come after its header: what lsof warns of before it (a file system it
// could not look at) is no program.
std::vector<std::string> programmiInAscolto(const std::string& elenco) {
    std::set<std::string> voci;
    bool dopoLaTesta = false;
    for (const std::string& riga : pezzi(elenco, '\n')) {
        const auto p = parole(riga);
        if (!dopoLaTesta) {
            dopoLaTesta = !p.empty() && p[0] == "COMMAND";
            continue;
        }
        if (p.size() < 9 || p[0].starts_with("lsof:")) continue;
        const std::string& indirizzo = p[8];
        if (indirizzo.starts_with("127.") || indirizzo.starts_with("[::1]") || indirizzo.starts_with("localhost"))
            continue;
        const auto parti = pezzi(indirizzo, ':');
        const std::string porta = parti.empty() ? indirizzo : parti.back();
        voci.insert(sostituisci(p[0], "\\x20", " ") + " · porta " + porta + " · " + p[2]);
    }
    return {voci.begin(), voci.end()};
}

std::vector<ControlloMac> profiliEPorte(const LetturaProfonda& lettura) {
    const bool conLettura = lettura.riuscita();
    // The helper reads the profiles with their own tool; where that tool is
    // missing there are none to read, with or without the helper.
    std::error_code e;
    const bool senzaProfili = !std::filesystem::exists(luoghi().diSistema("/usr/bin/profiles"), e) &&
                              (!conLettura || lettura.sezione("PROFILI").find_first_not_of(" \t\r\n") == std::string::npos);
    // Where they cannot exist there is no row for them, not one saying so.
    std::vector<ControlloMac> righe;
    if (!senzaProfili)
        righe.push_back(conLettura ? rigaProfili(lettura.sezione("PROFILI"))
                                   : lettura.rigaNonControllata(titoloProfiliDiSistema));
    // Root's listing comes from the same tool: without it here neither side
    // read anything, and no count of zero stands for that.
    const auto lsof = lsofQui();
    const auto elenco = !lsof ? std::nullopt : conLettura ? std::optional(lettura.sezione("PORTE")) : ascoltiDellUtente(*lsof);
    if (!elenco) {
        righe.push_back({GruppoControllo::nonControllato, titoloProgrammiInAscolto, Livello::info,
                         lsof ? valoreLetturaIncompleta : valoreSenzaLsof, lsof ? notaLsofNonFinito : notaSenzaLsof, {}});
        return righe;
    }
    std::vector<std::string> voci = programmiInAscolto(*elenco);
    ControlloMac porte{GruppoControllo::rete, titoloProgrammiInAscolto, Livello::info,
                       std::to_string(voci.size()),
                       conLettura ? notaAscoltiDiTutti : notaAscoltiDellUtente,
                       std::move(voci)};
    righe.push_back(std::move(porte));
    return righe;
}

}  // namespace velto

// Deep check: configuration profiles and the programs listening on TCP ports.
#include <filesystem>
#include <set>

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

// The listening programs as the user sees them: lsof where the system keeps it.
std::string ascoltiDellUtente() {
    std::string lsof = strumentiDiSistema::lsofVecchio;
    std::error_code e;
    if (!std::filesystem::exists(luoghi().diSistema(lsof), e)) lsof = strumentiDiSistema::lsof;
    return eseguiComando(lsof, {"+c", "0", "-nP", "-iTCP", "-sTCP:LISTEN"});
}

}  // namespace

// One entry per program, port and user, in plain text order.
std::vector<std::string> programmiInAscolto(const std::string& elenco) {
    std::set<std::string> voci;
    const auto righe = pezzi(elenco, '\n');
    for (std::size_t i = 1; i < righe.size(); ++i) {
        const auto p = parole(righe[i]);
        if (p.size() < 9) continue;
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
    std::vector<std::string> voci = programmiInAscolto(conLettura ? lettura.sezione("PORTE") : ascoltiDellUtente());
    ControlloMac porte{GruppoControllo::rete, titoloProgrammiInAscolto, Livello::info,
                       std::to_string(voci.size()),
                       conLettura ? notaAscoltiDiTutti : notaAscoltiDellUtente,
                       std::move(voci)};
    righe.push_back(std::move(porte));
    return righe;
}

}  // namespace velto

// Prints the rows and findings of the Mac checks that need no root, as a scan
// would show them, for this home (and VELTO_PROVA_RADICE as the system root
// when set; VELTO_PROVA_DNS="<IPv4>:<port>" names the name server asked).
// Built with the tests, never installed.
#include <cstdlib>
#include <iostream>
#include <string>

#include "motore/Antivirus/Configurazioni.h"
#include "motore/Antivirus/ControlloServizi.h"
#include "motore/Antivirus/FirmeApp.h"
#include "motore/Antivirus/ImpronteInRete.h"
#include "motore/Antivirus/Installazioni.h"
#include "motore/Antivirus/Nascondigli.h"
#include "motore/Antivirus/Scaricati.h"
#include "motore/Antivirus/TestiControlli.h"
#include "piattaforma/DomandaDns.h"
#include "piattaforma/Impostazioni.h"
#include "piattaforma/Luoghi.h"

namespace {

// With no default case, a compiler that warns about unhandled enumerators points here when a level
// is added. "?" comes out only for a value that none of the cases names.
const char* livello(velto::ControlloMac::Livello l) {
    switch (l) {
        case velto::ControlloMac::Livello::ok: return "ok";
        case velto::ControlloMac::Livello::info: return "info";
        case velto::ControlloMac::Livello::attenzione: return "attenzione";
        case velto::ControlloMac::Livello::problema: return "problema";
    }
    return "?";
}

// Prints the rows first and the findings after them, one line per rule that matched: a finding
// with two rules gives two lines with the same path and size, and one with an empty rule list
// gives none. Checks that return rows alone leave the second argument out.
void stampa(const std::vector<velto::ControlloMac>& righe, const std::vector<velto::TrovatoAntivirus>& trovati = {}) {
    for (const auto& r : righe) {
        std::cout << "[" << velto::testoGruppo(r.gruppo) << "] " << r.titolo << " · " << livello(r.livello) << " · " << r.valore << "\n    "
                  << r.spiegazione << "\n";
        for (const auto& d : r.dettagli) std::cout << "    - " << d << "\n";
    }
    for (const auto& t : trovati)
        for (const auto& regola : t.regole)
            std::cout << "  ! " << t.percorso << " · " << regola.nome << ": " << regola.descrizione << " (" << t.byte
                      << " byte)\n";
}

}  // namespace

// The root, the read-only settings and the name server are put in place before the first check,
// because most checks take no argument and can only pick these up from the process. The exit
// status is 0 whatever the checks find, so a caller has to read the text.
int main() {
    velto::Luoghi l = velto::Luoghi::diQuestoProcesso();
    // Only an absolute path replaces the root; unset, empty or relative, the value is ignored and
    // the process keeps its own.
    if (const char* r = std::getenv("VELTO_PROVA_RADICE"); r && *r == '/') l.radice = r;
    velto::impostaLuoghi(std::move(l));
    velto::Impostazioni::soloLetturaNelProcesso();
    if (const char* dns = std::getenv("VELTO_PROVA_DNS")) {
        const std::string s(dns);
        const auto duePunti = s.rfind(':');
        if (duePunti != std::string::npos) velto::impostaServerDns({{s.substr(0, duePunti), std::stoi(s.substr(duePunti + 1))}});
    }
    stampa(velto::controllaFirmeDelleApp());
    const auto servizi = velto::controllaServiziAllAvvio();
    stampa(servizi.righe, servizi.trovati);
    const auto nascondigli = velto::controllaNascondigli();
    stampa(nascondigli.righe, nascondigli.trovati);
    velto::ScansioneAntivirus scansione(velto::ModoAntivirus::veloce, true);
    const auto impronte = velto::controlloImpronteInRete({}, {}, {}, {}, velto::massimoCandidatiImpronte, scansione);
    // The row is optional here, and the findings are printed along with it: no row, no output from
    // this check.
    if (impronte.riga) stampa({*impronte.riga}, impronte.trovati);
    stampa(velto::installazioniRecenti());
    stampa(velto::controllaConfigurazioni());
    stampa(velto::controllaScaricati());
    return 0;
}

/*
 * Feeds a saved administrator output to the system checks, turns each result into report text, and
 * ends the process after writing it.
 */
#include "Prove/ProvaLogin.h"

#include "Prove/AiutiProve.h"
#include "Prove/ArgomentiProve.h"
#include "Prove/Motore/ProveSentinella.h"
#include "motore/Antivirus/TestiControlli.h"
#include "motore/Sistema/Utilita.h"
#include "piattaforma/Testo.h"

namespace velto::Prove {
namespace {

const char* nomeLivello(ControlloMac::Livello livello) {
    switch (livello) {
        case ControlloMac::Livello::ok: return "ok";
        case ControlloMac::Livello::info: return "info";
        case ControlloMac::Livello::attenzione: return "attenzione";
        case ControlloMac::Livello::problema: return "problema";
    }
    // Reached only by a value outside the enumeration.
    return "ok";
}

}  // namespace

std::string rigaControlloMac(const ControlloMac& c) {
    std::string riga = std::string("[") + nomeLivello(c.livello) + "] " + testoGruppo(c.gruppo) + " · " + c.titolo + ": " + c.valore;
    for (const auto& d : c.dettagli) riga += "\n    " + d;
    return riga;
}

void provaLogin(const ArgomentiProve& a) {
    // The second word is asked for first: if it exists, so does the one before it, which is why
    // the input path below is dereferenced without a test.
    const auto uscita = a.dopo("--prova-login", 2);
    if (!uscita) return;
    const auto testo = leggiTutto(*a.dopo("--prova-login", 1));
    // An unreadable or badly encoded input writes no report at all.
    if (!testo || !eUtf8Valido(*testo)) return;
    std::vector<std::string> righe;
    for (const auto& c : provaControlliDiSistema(*testo)) righe.push_back(rigaControlloMac(c));
    scriviEsitoEdEsci(righe, *uscita);
}

}  // namespace velto::Prove

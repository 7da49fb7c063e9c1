// The words of the antivirus model that depend on its page's phase: the
// one-line status and the check's step line. None of them changes the model.
#include "motore/Antivirus/StatoAntivirus.h"
#include "motore/Antivirus/TestiPaginaAntivirus.h"

namespace velto {

std::string rigaResocontoInTesto(const RigaSpostamento& r) {
    return r.numero + " " + r.unita + " · " + r.strada + " · " + r.nota;
}

std::string StatoAntivirus::frase() const {
    switch (fase()) {
        case FaseAntivirus::scansione: {
            const std::string s = corsa_.testoAvanzamento();
            return corsa_.passo() == PassoScansione::file && corsa_.totale() > 0 ? s : s + "…";
        }
        case FaseAntivirus::risultati: return risultato_.frase();
        case FaseAntivirus::conferma: {
            const auto n = risultato_.trovatiScelti().size();
            return n == 1 ? "Sposto un file in quarantena: va bene?"
                          : "Sposto " + std::to_string(n) + " file in quarantena: va bene?";
        }
        case FaseAntivirus::sposto: return "Sposto in quarantena…";
        case FaseAntivirus::fatta: {
            const auto n = quarantena_.spostati().size();
            return n == 1 ? "Fatto: un file in quarantena." : "Fatto: " + std::to_string(n) + " file in quarantena.";
        }
        case FaseAntivirus::quarantena: return "La quarantena di Velto.";
        case FaseAntivirus::scelta: break;
    }
    const auto& servizi = nucleo_.servizi();
    const int k = servizi.daGuardare ? servizi.daGuardare() : 0;
    if (k == 1) return "La sentinella ha trovato una cosa da guardare.";
    if (k > 1) return "La sentinella ha trovato " + std::to_string(k) + " cose da guardare.";
    const auto nome = servizi.nomeUtente ? servizi.nomeUtente() : std::nullopt;
    return "Cerco i virus con le " + std::string(regoleDelleScansioni) + (nome ? ", " + *nome : std::string()) + ".";
}

std::string StatoAntivirus::passoNelControllo() const {
    const auto& servizi = nucleo_.servizi();
    const auto stato = servizi.statoSicurezza ? servizi.statoSicurezza() : std::nullopt;
    if (stato && stato->inCorso && stato->avanzamento >= 1.0)
        return fase() == FaseAntivirus::scansione ? "Cerco virus e malware, file per file." : "Metto insieme i risultati.";
    return passoProtezioni;
}

}  // namespace velto

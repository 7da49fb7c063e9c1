// The words of the antivirus model that depend on its page's phase: the
// one-line status and the check's step line. None of them changes the model.
#include "motore/Antivirus/StatoAntivirus.h"
#include "motore/Antivirus/TestiPaginaAntivirus.h"
#include "motore/Antivirus/TestiScansione.h"

namespace velto {

std::string rigaResocontoInTesto(const RigaSpostamento& r) {
    return r.numero + " " + r.unita + " · " + r.strada + " · " + r.nota;
}

std::string StatoAntivirus::frase() const {
    switch (fase()) {
        case FaseAntivirus::scansione: {
            const std::string s = corsa_.testoAvanzamento();
            // The ellipsis is left off only in the file step with a known total; while the total
            // is 0, that step ends in "…" too.
            return corsa_.passo() == PassoScansione::file && corsa_.totale() > 0 ? s : s + "…";
        }
        case FaseAntivirus::risultati: return risultato_.frase();
        case FaseAntivirus::conferma: {
            const auto n = risultato_.trovatiScelti().size();
            return fraseConfermaSposto(n);
        }
        case FaseAntivirus::sposto: return fraseSposto;
        case FaseAntivirus::fatta: {
            const auto n = quarantena_.spostati().size(), rimasti = quarantena_.nonSpostati().size();
            // With 3 moved and 0 left behind the short sentence is enough; with 3 moved and 1
            // left, the text is built from both numbers.
            return rimasti == 0 ? fraseSpostati(n) : fineSpostamento(n, rimasti).testo;
        }
        case FaseAntivirus::quarantena: return fraseQuarantena;
        // Goes on to the starting page's sentences below the switch.
        case FaseAntivirus::scelta: break;
    }
    const auto& servizi = nucleo_.servizi();
    // A service that is not set counts as nothing to look at, just as a missing name service gives
    // a sentence without a name.
    const int k = servizi.daGuardare ? servizi.daGuardare() : 0;
    if (k >= 1) return fraseDaGuardareDellaSentinella(k);
    const auto nome = servizi.nomeUtente ? servizi.nomeUtente() : std::nullopt;
    return fraseCercoIVirus(regoleDelleScansioni, nome);
}

std::string StatoAntivirus::passoNelControllo() const {
    const auto& servizi = nucleo_.servizi();
    const auto stato = servizi.statoSicurezza ? servizi.statoSicurezza() : std::nullopt;
    // Once the security check's own progress has reached 1.0, the phase tells whether files are
    // still being scanned or the results are being put together. Before that, or with no check
    // running, the protections step is shown.
    if (stato && stato->inCorso && stato->avanzamento >= 1.0)
        return fase() == FaseAntivirus::scansione ? passoCercoVirusFilePerFile : passoMettoInsiemeIRisultati;
    return passoProtezioni;
}

}  // namespace velto

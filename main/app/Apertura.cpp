/*
 * Works out once per process how it was started and keeps the answer in an atomic that other
 * threads may read. registraApertura gathers the clues from the command line and the session,
 * hands them to decidiApertura, then stores the mode and logs it with its detail. decidiApertura
 * works from its argument alone, so the same clues give the same answer.
 */
#include "app/Apertura.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>

#include "piattaforma/Argomenti.h"
#include "piattaforma/Orologio.h"
#include "piattaforma/RegistroDiSistema.h"
#include "piattaforma/Sessione.h"
#include "piattaforma/Testo.h"

namespace velto {
namespace {

std::atomic<ModoApertura> modoDelProcesso{ModoApertura::aMano};

bool argomentoDiSistema(const std::string& a) {
    return a.starts_with("-psn_") || a.starts_with("-NS") || a.starts_with("-Apple");
}

std::string primiTre(const std::vector<std::string>& argomenti) {
    std::string testo;
    for (std::size_t i = 0; i < std::min<std::size_t>(argomenti.size(), 3); ++i) {
        if (i > 0) testo += ' ';
        testo += argomenti[i];
    }
    return testo;
}

IndiziApertura raccogliIndizi() {
    IndiziApertura indizi;
    const auto& tutti = argomentiProcesso();
    // Element 0 is the program path; the size check keeps begin() + 1 valid when the list is
    // empty.
    if (tutti.size() > 1) indizi.argomenti.assign(tutti.begin() + 1, tutti.end());
    indizi.avvioAutomatico = segnoAvvioAutomatico();
    indizi.mittente = nomeProcesso(getppid());
    indizi.secondiDallAccesso = secondiDallAccesso();
    return indizi;
}

}  // namespace

const char* etichettaApertura(ModoApertura modo) {
    switch (modo) {
        case ModoApertura::aMano: return "a mano";
        case ModoApertura::accensione: return "accensione";
        case ModoApertura::riavvioSilenzioso: return "riavvio silenzioso";
        case ModoApertura::copiaDiProva: return "copia di prova con opzioni";
    }
    // Reached only by a value outside the enumeration; leaving out a default lets the compiler
    // point at an enumerator added later.
    return "a mano";
}

// The first match wins: arguments come before the autostart marker, and that comes before the time
// since login.
Apertura decidiApertura(const IndiziApertura& indizi) {
    std::vector<std::string> argomenti;
    std::copy_if(indizi.argomenti.begin(), indizi.argomenti.end(), std::back_inserter(argomenti),
                 [](const std::string& a) { return !argomentoDiSistema(a); });
    // Found at any position, so "--dopo-riavvio" together with other options is still a quiet
    // relaunch and not copiaDiProva.
    if (std::find(argomenti.begin(), argomenti.end(), "--dopo-riavvio") != argomenti.end()) {
        return {ModoApertura::riavvioSilenzioso, "--dopo-riavvio"};
    }
    if (!argomenti.empty()) return {ModoApertura::copiaDiProva, primiTre(argomenti)};
    if (indizi.avvioAutomatico) {
        return {ModoApertura::accensione,
                "avvio automatico all'accesso (" + *indizi.avvioAutomatico + "), da " + indizi.mittente};
    }
    // A login time later than the clock gives a negative value, which falls through to aMano. The
    // upper bound is excluded: 59.9 counts as at login, 60 does not.
    if (const auto s = indizi.secondiDallAccesso; s && *s >= 0 && *s < finestraAccessoSecondi) {
        char dettaglio[64];
        std::snprintf(dettaglio, sizeof dettaglio, "partita %.0f s dopo l'accesso", *s);
        return {ModoApertura::accensione, dettaglio};
    }
    // No open-application event exists here: the event part always reads "nessuno".
    return {ModoApertura::aMano, "evento nessuno da " + indizi.mittente};
}

ModoApertura modoApertura() { return modoDelProcesso.load(std::memory_order_acquire); }

std::optional<double> secondiDallAccesso() {
    const auto accesso = ultimoAccessoLocale();
    if (!accesso) return std::nullopt;
    return secondiDal1970(orologio().adesso()) - *accesso;
}

void registraApertura() {
    static std::once_flag unaVolta;
    // A concurrent second caller waits here until the first has finished, so the mode is already
    // stored when its own call returns.
    std::call_once(unaVolta, [] {
        const Apertura a = decidiApertura(raccogliIndizi());
        // Pairs with the acquire load in modoApertura.
        modoDelProcesso.store(a.modo, std::memory_order_release);
        notaDiVeltoNelRegistroDiSistema(std::string("Velto: apertura ") + etichettaApertura(a.modo) + " (" +
                                        senzaACapo(a.dettaglio) + ")");
    });
}

}  // namespace velto

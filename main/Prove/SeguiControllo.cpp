/*
 * Turns successive readings of a check into log lines and photo names by comparing each one with
 * what earlier passes left in the object. Starts, ends and section changes exist only as
 * differences, so one object must receive the readings in order.
 */
#include "Prove/SeguiControllo.h"

#include <algorithm>
#include <cstdio>

#include "Prove/TestiTempo.h"
#include "motore/Finestra/VoceIndice.h"

namespace velto::Prove {
namespace {

bool sicurezzaInGiro(const LetturaControllo& l) { return l.fase == Fase::giro(Sezione::sicurezza); }
bool sicurezzaInCorso(const LetturaControllo& l) { return l.sicurezza.caso == StatoControllo::Caso::inCorso; }

}  // namespace

// With 100 files the scan photo is due at the 34th, since 3 × 33 is still below 100. A first
// reading without a scan writes no line, because the remembered state starts as false.
DecisioniPassaggio SeguiControllo::primaMeta(const LetturaControllo& l) {
    DecisioniPassaggio d;
    const bool ora = l.antivirus == FaseAntivirus::scansione;
    if (ora != scansione_) d.righe.emplace_back(ora ? "scansione partita" : "scansione finita");
    scansione_ = ora;
    // More than a third of the files done.
    if (ora && l.totale > 0 && l.totale < 3 * l.fatti && nuova("scansione")) d.foto.emplace_back("1-scansione");
    // The key is claimed last in the condition, so a pass where the rest fails does not use up the
    // photo.
    if (sicurezzaInGiro(l) && l.passo == PassoScansione::cerco && nuova("cerco")) d.foto.emplace_back("0-cerco");
    if (sicurezzaInGiro(l) && sicurezzaInCorso(l) && nuova("protezioni")) d.foto.emplace_back("0-protezioni");
    if (sicurezzaInGiro(l) && sicurezzaInCorso(l) && l.sicurezza.avanzamento >= 1.0 && nuova("dopo-protezioni"))
        d.pausaDopoProtezioni = true;
    return d;
}

DecisioniPassaggio SeguiControllo::secondaMeta(const LetturaControllo& l) {
    DecisioniPassaggio d;
    if (l.fase.caso == FaseControllo::giro) {
        const std::string nome(nomeSezione(l.fase.sezione));
        if (nome != ultimaSezione_) d.righe.push_back("comincia " + nome);
        ultimaSezione_ = nome;
    }
    if (sicurezzaInCorso(l)) {
        // Steps are compared by key but logged in full, so a text that changes under the same key
        // adds no line.
        const std::string chiave = chiavePasso(l.sicurezza.passo);
        if (chiave != ultimaChiaveSicurezza_) d.righe.push_back("  sicurezza: " + l.sicurezza.passo);
        ultimaChiaveSicurezza_ = chiave;
    }
    if (l.fase.caso == FaseControllo::sezioni && !l.tutto) {
        d.righe.emplace_back("fermato");
        d.fermato = true;
    }
    return d;
}

void SeguiControllo::campione(std::optional<std::uint64_t> byte) {
    // 12582912 bytes become 12.0 MB. The -1 of an unreadable sample cannot raise the peak, which
    // starts at 0.
    ultimoCampione_ = byte ? static_cast<double>(*byte) / 1048576.0 : -1.0;
}

void SeguiControllo::contaCampione() { picco_ = std::max(picco_, ultimoCampione_); }

std::string rigaResoconto(double piccoMB) {
    char testo[96];
    std::snprintf(testo, sizeof testo, "resoconto · picco di Velto %.1f MB", piccoMB);
    return testo;
}

}  // namespace velto::Prove

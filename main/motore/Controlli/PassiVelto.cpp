/*
 * Builds step lines from cleaning steps and proposals, and holds the list that a run moves
 * forward. Executor events reach `aggiorna`, which finds the line by id, changes its state, tells
 * the observers and then reports the finished share. The free functions are pure helpers over such
 * a list: filtering by section, counting, pacing, wording and choosing which rows to show.
 */
#include "motore/Controlli/PassiVelto.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "motore/Finestra/ModelloControllo.h"
#include "motore/Pulizia/PreparaPassi.h"
#include "piattaforma/Testo.h"

namespace velto {

std::vector<PassoVelto> passiVeltoDaPulizia(const std::vector<PassoPulizia>& passi) {
    std::vector<PassoVelto> righe;
    righe.reserve(passi.size());
    for (const PassoPulizia& p : passi) {
        PassoVelto r;
        r.id = p.voce.id;
        r.titolo = p.voce.titolo;
        r.valore = valorePasso(p.voce);
        if (p.salto) {
            r.stato = PassoVelto::Stato::saltato;
            r.nota = *p.salto;
        }
        righe.push_back(std::move(r));
    }
    return righe;
}

// These lines are marked `prestazioni`, while cleaning lines keep the default `spazio`;
// `passiDellaSezione` tells the two groups apart by that in a mixed list.
std::vector<PassoVelto> passiVeltoDaProposte(const std::vector<Proposta>& proposte) {
    std::vector<PassoVelto> righe;
    righe.reserve(proposte.size());
    for (const Proposta& p : proposte) {
        PassoVelto r;
        r.id = p.id;
        r.sezione = Sezione::prestazioni;
        r.titolo = (p.tipo == Proposta::Tipo::chiudi ? "Chiudo " : "A riposo: ") + nomeSenzaEquivoci(p.nome);
        r.valore = p.dettaglio;
        righe.push_back(std::move(r));
    }
    return righe;
}

std::vector<PassoVelto> passiDellaSezione(const std::vector<PassoVelto>& passi, Sezione s) {
    std::vector<PassoVelto> fuori;
    std::copy_if(passi.begin(), passi.end(), std::back_inserter(fuori), [s](const auto& p) { return p.sezione == s; });
    return fuori;
}

std::size_t passiFiniti(const std::vector<PassoVelto>& passi) {
    return static_cast<std::size_t>(std::count_if(passi.begin(), passi.end(), [](const auto& p) {
        return p.stato == PassoVelto::Stato::fatto || p.stato == PassoVelto::Stato::inParte ||
               p.stato == PassoVelto::Stato::saltato;
    }));
}

// The pace drops as the list grows, to keep long runs short: 12 steps take at least 5.4 s, 30 take
// 7.5 s, and 31 only 3.1 s.
double ritmoPuliziaSecondi(std::size_t passiDaFare) {
    if (passiDaFare <= 12) return 0.45;
    if (passiDaFare <= 30) return 0.25;
    return 0.1;
}

std::string passiGiaFatti(std::size_t prima) {
    return prima == 1 ? "1 passo già fatto" : std::to_string(prima) + " passi già fatti";
}

std::string altriPassiDopo(std::size_t dopo) {
    return dopo == 1 ? "e un altro dopo" : "e altri " + std::to_string(dopo) + " dopo";
}

FinestraPassi finestraPassi(const std::vector<PassoVelto>& passi, std::size_t massimo) {
    using S = PassoVelto::Stato;
    const std::size_t n = passi.size();
    FinestraPassi f;
    f.attivo = std::any_of(passi.begin(), passi.end(), [](const auto& p) { return p.stato == S::attesa || p.stato == S::inCorso; });
    // The line in progress; else the last one no longer waiting; else the first.
    std::size_t k = 0;
    const auto corrente = std::find_if(passi.begin(), passi.end(), [](const auto& p) { return p.stato == S::inCorso; });
    if (corrente != passi.end()) {
        k = static_cast<std::size_t>(corrente - passi.begin());
    } else {
        // The test comes before the decrement, so the unsigned index stops cleanly at zero and an
        // empty list skips the loop, leaving `k` at 0.
        for (std::size_t i = n; i-- > 0;)
            if (passi[i].stato != S::attesa) {
                k = i;
                break;
            }
    }
    // Signed on purpose: both differences can be negative, and unsigned ones would wrap to huge
    // values instead of being clamped to 0.
    const std::ptrdiff_t daK = static_cast<std::ptrdiff_t>(k) - 2;
    const std::ptrdiff_t daFine = static_cast<std::ptrdiff_t>(n) - static_cast<std::ptrdiff_t>(massimo);
    f.inizio = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, std::min(daK, daFine)));
    f.fine = std::min(f.inizio + massimo, n);
    return f;
}

// The inner bracket runs from 0 to 1, so the result stays within 0.4 and 1; at `t` = 0 it is 0.7.
double pulsazionePasso(double t) { return 0.4 + 0.6 * (0.5 + 0.5 * std::sin(6 * t)); }

PassiVelto& PassiVelto::condivisi() {
    static auto* p = new PassiVelto;   // lives for the whole process
    return *p;
}

PassiVelto::PassiVelto() : inizio_(orologio().adesso()) {}

void PassiVelto::avvisa() { osservatori_.avvisa(); }

int PassiVelto::osserva(std::function<void()> osservatore) { return osservatori_.aggiungi(std::move(osservatore)); }

void PassiVelto::smettiDiOsservare(int gettone) { osservatori_.togli(gettone); }

void PassiVelto::impostaPassi(std::vector<PassoVelto> passi) {
    // Compares the whole lists, so an equal one wakes nobody.
    if (passi == passi_) return;
    passi_ = std::move(passi);
    avvisa();
}

void PassiVelto::impostaInizio(Orologio::Istante inizio) {
    if (inizio == inizio_) return;
    inizio_ = inizio;
    avvisa();
}

void PassiVelto::nuovaCorsa(std::vector<PassoVelto> passi) {
    impostaPassi(std::move(passi));
    impostaInizio(orologio().adesso());
}

void PassiVelto::aggiorna(const std::string& id, PassoVelto::Stato stato, const std::string* nota) {
    const auto it = std::find_if(passi_.begin(), passi_.end(), [&](const PassoVelto& p) { return p.id == id; });
    if (it == passi_.end()) return;
    // Worked out before the line is written, since afterwards the old values are gone. A null
    // `nota` leaves the existing note alone and does not count as a change.
    const bool cambia = it->stato != stato || (nota && it->nota != *nota);
    it->stato = stato;
    if (nota) it->nota = *nota;
    // An observer may replace the list, so `it` must not be used past this call.
    if (cambia) avvisa();
    // Runs for a known id even when nothing changed; 3 finished lines of 4 give 0.75. The minimum
    // of 1 keeps the division defined should the list be empty by now.
    if (suAvanzamento_)
        suAvanzamento_(static_cast<double>(passiFiniti(passi_)) / static_cast<double>(std::max<std::size_t>(passi_.size(), 1)));
}

void PassiVelto::applicaEvento(const EsecuzioneSpazio::Evento& e) {
    switch (e.tipo) {
        case EsecuzioneSpazio::Evento::Tipo::comincia: return aggiorna(e.id, PassoVelto::Stato::inCorso);
        case EsecuzioneSpazio::Evento::Tipo::fatta: return aggiorna(e.id, PassoVelto::Stato::fatto);
        case EsecuzioneSpazio::Evento::Tipo::inParte: return aggiorna(e.id, PassoVelto::Stato::inParte);
        // Only a skip carries a reason, so the other events leave the note as it is.
        case EsecuzioneSpazio::Evento::Tipo::saltata: return aggiorna(e.id, PassoVelto::Stato::saltato, &e.motivo);
    }
}

void PassiVelto::simulaAMeta(const std::vector<VoceSpazio>& voci, const std::vector<Proposta>& proposte) {
    auto righe = passiVeltoDaProposte(proposte);
    for (PassoVelto& r : righe) r.stato = PassoVelto::Stato::fatto;
    auto pulizia = passiVeltoDaPulizia(preparaPassiPulizia(voci, {}));
    // Points into `pulizia`, which must not grow or shrink while these pointers are in use; its
    // lines are copied out only after their states are set.
    std::vector<PassoVelto*> inAttesa;
    for (PassoVelto& r : pulizia)
        if (r.stato == PassoVelto::Stato::attesa) inAttesa.push_back(&r);
    // Skipped lines are not counted. With 5 waiting lines `meta` is 2: the first two become done,
    // the third runs and two still wait; a single one simply runs.
    const std::size_t meta = inAttesa.size() / 2;
    for (std::size_t i = 0; i < inAttesa.size(); ++i) {
        if (i < meta) inAttesa[i]->stato = PassoVelto::Stato::fatto;
        else if (i == meta) inAttesa[i]->stato = PassoVelto::Stato::inCorso;
    }
    righe.insert(righe.end(), pulizia.begin(), pulizia.end());
    impostaPassi(std::move(righe));
    using namespace std::chrono_literals;
    // The start is put slightly in the past so the run already shows some elapsed time.
    impostaInizio(orologio().adesso() - 260ms);
}

}  // namespace velto

/*
 * Turns refusals into log lines: the first of a kind in an interval comes back whole, repeats
 * raise a counter, and closing the interval gives one summary line for each counter with repeats.
 * `conta` opens the interval at a refusal and closes an overdue one first; `dovuti` and `restanti`
 * close it without a new refusal. The lines are returned, not written, so the caller must log
 * them.
 */
#include "aiutante/ContaRifiuti.h"

namespace velto {
namespace {

std::string chi(const ChiamanteRifiutato& c) {
    return "per l'utente " + std::to_string(c.utente) + " (" + c.programma + ", processo " + std::to_string(c.pid) + ")";
}

// Leaves its parenthesis open: the callers add ", pid N)" or just ")".
std::string aUid(uid_t utente, const std::string& programma) {
    return "a uid " + std::to_string(utente) + " (" + programma;
}

}  // namespace

std::string rifiutiContati(std::uint64_t n) { return std::to_string(n) + (n == 1 ? " rifiuto" : " rifiuti"); }

std::vector<std::string> ContaRifiuti::conta(const ChiamanteRifiutato& c, std::string_view che, std::string_view motivo,
                                             Orologio::time_point adesso) {
    std::lock_guard g(blocco_);
    std::vector<std::string> righe;
    // Closed before this refusal is counted, so the old interval's totals come first and the new
    // count starts at one.
    if (aperto_ && adesso - inizioMinuto_ >= intervallo_) righe = chiudiIlMinuto();
    if (!aperto_) {
        aperto_ = true;
        inizioMinuto_ = adesso;
    }
    const std::string metodo(che);
    const auto processo = std::make_tuple(c.pid, c.inizio);
    Voce* v = nullptr;
    std::string primaRiga;
    // A process already admitted keeps its own counters even when the set is full; a new one then
    // falls to the counters by user, program and method, and past those to `altri_`.
    if (processi_.count(processo) || processi_.size() < massimoProcessi) {
        processi_.insert(processo);
        v = &perProcesso_[{c.pid, c.inizio, c.utente, c.programma, metodo}];
        primaRiga = "NON fatto " + metodo + " " + chi(c) + ": " + std::string(motivo);
    } else {
        const ChiaveOltre chiave{c.utente, c.programma, metodo};
        v = oltre_.count(chiave) || oltre_.size() < massimoOltre ? &oltre_[chiave] : &altri_;
        primaRiga = "rifiutato " + metodo + " " + aUid(c.utente, c.programma) + ", pid " + std::to_string(c.pid) +
                    "): " + std::string(motivo);
    }
    ++v->visti;
    v->ultimoPid = c.pid;
    // `altri_` mixes callers and methods, so it keeps the whole line; the other counters have
    // those in their key and need just the reason.
    if (v == &altri_) v->ultimo = primaRiga;
    else v->ultimo = std::string(motivo);
    if (v->visti == 1) {
        v->scritti = 1;
        righe.push_back(std::move(primaRiga));
    }
    return righe;
}

std::vector<std::string> ContaRifiuti::dovuti(Orologio::time_point adesso) {
    std::lock_guard g(blocco_);
    if (!aperto_ || adesso - inizioMinuto_ < intervallo_) return {};
    return chiudiIlMinuto();
}

std::vector<std::string> ContaRifiuti::restanti() {
    std::lock_guard g(blocco_);
    return chiudiIlMinuto();
}

// Expects `blocco_` to be held. After five equal refusals `visti` is 5 and `scritti` 1, so the
// line says 4 more, 5 in all; a kind seen once gives no line, its own having been returned
// already.
std::vector<std::string> ContaRifiuti::chiudiIlMinuto() {
    std::vector<std::string> righe;
    const auto inPiu = [](const Voce& v) { return rifiutiContati(v.visti - v.scritti) + " in più di "; };
    const auto inTutto = [](const Voce& v) { return ", " + std::to_string(v.visti) + " in tutto; l'ultimo"; };
    for (const auto& [chiave, v] : perProcesso_) {
        if (v.visti <= v.scritti) continue;
        const auto& [pid, inizio, utente, programma, metodo] = chiave;
        righe.push_back(inPiu(v) + metodo + " " + chi({pid, inizio, utente, programma}) + inTutto(v) + ": " + v.ultimo);
    }
    for (const auto& [chiave, v] : oltre_) {
        if (v.visti <= v.scritti) continue;
        const auto& [utente, programma, metodo] = chiave;
        righe.push_back(inPiu(v) + metodo + " " + aUid(utente, programma) + ") da processi oltre i " +
                        std::to_string(massimoProcessi) + " contati a parte" + inTutto(v) + " (pid " +
                        std::to_string(v.ultimoPid) + "): " + v.ultimo);
    }
    if (altri_.visti > altri_.scritti)
        righe.push_back(rifiutiContati(altri_.visti - altri_.scritti) + " in più da chiamanti oltre quelli contati a parte, " +
                        std::to_string(altri_.visti) + " in tutto; l'ultimo: " + altri_.ultimo);
    processi_.clear();
    perProcesso_.clear();
    oltre_.clear();
    altri_ = {};
    aperto_ = false;
    return righe;
}

}  // namespace velto

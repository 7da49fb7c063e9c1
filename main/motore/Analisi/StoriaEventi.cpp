/*
 * Holds the process-wide event provider and turns its events into a list of changed paths.
 * percorsiCambiatiDa answers only when the history reached its end with no loss; an empty list
 * therefore means that no change was reported, while nullopt means unknown.
 */
#include "motore/Analisi/StoriaEventi.h"

#include <atomic>

#include "piattaforma/Luoghi.h"

namespace velto {
namespace {
// Readers take their own shared pointer, so a provider replaced during a read stays alive until
// that read ends.
std::atomic<std::shared_ptr<const StoriaEventi>> storiaAttuale;
}  // namespace

void impostaStoriaEventi(std::shared_ptr<const StoriaEventi> storia) { storiaAttuale.store(std::move(storia)); }
std::shared_ptr<const StoriaEventi> storiaEventi() { return storiaAttuale.load(); }

void raccogliEventi(Raccolta& raccolta, const std::vector<EventoFile>& eventi) {
    for (const EventoFile& e : eventi) {
        if (e.flag & flagStoriaFinita) {
            raccolta.finita = true;
            continue;
        }
        // Any single bit of the mask marks the whole read as lost, though the path is still
        // collected.
        if (e.flag & flagStoriaPersa) raccolta.persa = true;
        std::string p = e.percorso;
        // "/Users/a/" becomes "/Users/a"; the size check keeps "/" from turning into an empty
        // path.
        if (p.size() > 1 && p.back() == '/') p.pop_back();
        raccolta.percorsi.push_back(std::move(p));
    }
}

std::uint64_t idEventoAttuale() {
    const auto s = storiaEventi();
    return s ? s->idAttuale() : 0;
}

std::vector<std::string> radiciOsservate() {
    const Luoghi& l = luoghi();
    std::vector<std::string> r{l.casa.string()};
    for (const char* s : {"/Applications", "/Library", "/opt", "/System/Volumes/Data/System", "/private", "/usr", "/Users"})
        r.push_back(l.diSistema(s).string());
    return r;
}

std::optional<std::vector<std::string>> percorsiCambiatiDa(std::uint64_t id) {
    const auto s = storiaEventi();
    if (!s) return std::nullopt;
    const auto eventi = s->eventiDa(id, radiciOsservate());
    if (!eventi) return std::nullopt;
    Raccolta raccolta;
    raccogliEventi(raccolta, *eventi);
    if (!raccolta.finita || raccolta.persa) return std::nullopt;
    return std::move(raccolta.percorsi);
}

}  // namespace velto

// The item builder: every source's finding becomes an item here, or nothing.
#include <algorithm>

#include "motore/Analisi/AnalisiProfonda.h"
#include "motore/Analisi/LimitiAnalisi.h"
#include "motore/Analisi/PercorsoIntoccabile.h"
#include "motore/Analisi/PesoPercorso.h"
#include "motore/Analisi/TestiAnalisi.h"
#include "motore/Analisi/ValoriAnalisi.h"

namespace velto {
namespace {

struct Cloni {
    MappaGemelle gruppi;
    std::int64_t allocato = 0;
    bool tuttiMisurati = true;
};

// Merges the clone tables of several paths. A group met again adds up its members: with one twin
// under each of two paths, dentro becomes 1 + 1 = 2.
Cloni raccogliCloni(const std::vector<std::string>& percorsi) {
    Cloni c;
    for (const auto& p : percorsi) {
        const auto voce = leggiTabellaGemelle(p);
        if (!voce) {
            // One path without a table makes the allocated sum incomplete, and aggiungi then does
            // not use it.
            c.tuttiMisurati = false;
            continue;
        }
        c.allocato += voce->allocato;
        for (const auto& [id, g] : voce->gemelle) {
            auto [it, nuovo] = c.gruppi.emplace(id, g);
            if (!nuovo) it->second.dentro += g.dentro;
        }
    }
    return c;
}

// The source's own advice is enough except during the first deep cleaning. Then the item must also
// need no password, be below grade 3, delete or empty something, and belong to a safe group.
bool consigliata(const Ritrovamento& r) {
    if (!r.consigliato || r.esclusa) return false;
    if (!primaPuliziaProfonda()) return true;
    using Caso = VoceSpazio::Azione::Caso;
    if (r.password || r.grado == 3) return false;
    if (r.azione.caso != Caso::elimina && r.azione.caso != Caso::svuota) return false;
    return gruppiSicuri().contains(r.gruppo);
}

}  // namespace

void VociDellaCorsa::aggiungi(Ritrovamento r) {
    // Only a missing weight ends here; a weight of zero goes on and is judged by the threshold
    // below.
    if (!r.byte) return;
    // A command item's "paths" name the command ("brew cleanup"), not places
    // on the disk: the path protection (which refuses every relative path)
    // and the clone table do not apply, and the cleaning executor admits the
    // command by its exact shape.
    const bool comando = r.azione.caso == VoceSpazio::Azione::Caso::comando;
    std::vector<std::string> tenuti;
    for (auto& p : r.percorsi)
        if (comando || !percorsoIntoccabile(p)) tenuti.push_back(std::move(p));
    if (tenuti.empty()) return;

    Cloni cloni = comando ? Cloni{} : raccogliCloni(tenuti);
    std::int64_t byte = *r.byte;
    for (auto it = cloni.gruppi.begin(); it != cloni.gruppi.end();) {
        // When all the twins of a group lie inside the item, removing it also frees the blocks
        // they share. With 10 MB of its own and a complete group sharing 4 MB, byte becomes 14 MB.
        // Groups with twins elsewhere stay in the map and travel with the item.
        if (it->second.dentro >= it->second.totale) {
            byte += it->second.condiviso;
            it = cloni.gruppi.erase(it);
        } else {
            ++it;
        }
    }
    // The larger of the two figures, provided every path was measured: 20 MB allocated against 14
    // MB freed counts as 20. For a command the allocated sum is 0, so byte stands. The threshold
    // looks at this figure, so an item that frees little but occupies much is kept.
    const std::int64_t contato = cloni.tuttiMisurati && cloni.allocato > byte ? cloni.allocato : byte;
    if (contato < limiti::sogliaVoceByte) return;

    VoceSpazio v;
    // The identifier and the advice read the group, the title and the first path, so both must be
    // built before the moves below empty those fields.
    v.id = idUnico(std::to_string(r.grado) + "|" + r.gruppoNellIdentificativo.value_or(r.gruppo) + "|" + r.titolo + "|" +
                   tenuti.front());
    v.grado = r.grado;
    v.consigliato = consigliata(r);
    v.gruppo = std::move(r.gruppo);
    v.titolo = std::move(r.titolo);
    v.percorsi = std::move(tenuti);
    v.byte = byte;
    v.spiegazione = std::move(r.spiegazione);
    v.cosaPerdi = std::move(r.cosaPerdi);
    v.azione = std::move(r.azione);
    v.password = r.password;
    v.data = r.data;
    v.app = std::move(r.app);
    v.appChiusa = r.appChiusa;
    v.esclusa = r.esclusa;
    v.tengo = std::move(r.tengo);
    v.bloccata = std::move(r.bloccata);
    v.contato = contato;
    v.gemelle = std::move(cloni.gruppi);
    v.inUsoDa = std::move(r.inUsoDa);
    voci_.push_back(std::move(v));
}

// A path that cannot be weighed adds nothing, and a path listed twice counts twice.
std::int64_t pesaPercorsi(const std::vector<std::string>& percorsi) {
    std::int64_t somma = 0;
    for (const auto& p : percorsi)
        if (const auto peso = pesaPercorso(p)) somma += peso->liberabile;
    return somma;
}

std::vector<std::string> percorsiIn(const std::vector<std::string>& nomi, const std::string& cartella) {
    std::vector<std::string> percorsi;
    percorsi.reserve(nomi.size());
    for (const auto& n : nomi) percorsi.push_back(cartella + "/" + n);
    return percorsi;
}

}  // namespace velto

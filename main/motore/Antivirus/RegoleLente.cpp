/*
 * Keeps one small JSON record with two independent halves: the slow rules of one compiled set, and
 * the hash of one text given up. Questions read the file afresh, as nothing of it stays in memory
 * between calls. A change takes the lock, reads the whole record, alters its own half and writes
 * both back, so the other half survives. Parts that fail the shape checks count as absent when
 * read, and so vanish from the file at the next write.
 */
#include "motore/Antivirus/RegoleLente.h"

#include <algorithm>
#include <mutex>
#include <optional>

#include <nlohmann/json.hpp>

#include "motore/Antivirus/LimitiAntivirus.h"
#include "piattaforma/FileAtomico.h"
#include "piattaforma/JsonLimitato.h"
#include "piattaforma/LetturaFile.h"
#include "piattaforma/Luoghi.h"

namespace velto::RegoleLente {
namespace {
using Json = nlohmann::json;

struct Registro {
    std::string insieme;              // the compiled set the rules are of
    std::vector<std::string> regole;
    std::string testo;                // the text given up
};

bool impronta(std::string_view t) {
    return t.size() == 64 && std::all_of(t.begin(), t.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::string improntaIn(const Json& j, const char* chiave) {
    const auto it = j.find(chiave);
    return it != j.end() && it->is_string() && impronta(it->get<std::string>()) ? it->get<std::string>() : std::string();
}

// Whatever is in the file, read as far as it holds: what does not have its shape is not there.
Registro leggi() {
    Registro r;
    const auto byte = leggiFileRegolare(file().string(), limitiAntivirus::massimoByteRegistroLente);
    if (!byte) return r;
    const Json j = jsonLimitato(*byte);
    if (!j.is_object()) return r;
    r.insieme = improntaIn(j, "insieme");
    r.testo = improntaIn(j, "testo");
    // Names without a valid set hash would belong to no set, so they are not read. A bad name is
    // skipped on its own.
    const auto regole = j.find("regole");
    if (!r.insieme.empty() && regole != j.end() && regole->is_array())
        for (const Json& n : *regole)
            if (n.is_string() && nomeDiRegola(n.get<std::string>()) && r.regole.size() < limitiAntivirus::massimeRegoleLente)
                r.regole.push_back(n.get<std::string>());
    return r;
}

bool scrivi(const Registro& r) {
    Json j = Json::object();
    if (!r.insieme.empty()) {
        j["insieme"] = r.insieme;
        j["regole"] = r.regole;
    }
    if (!r.testo.empty()) j["testo"] = r.testo;
    return scriviFileAtomicoSenzaCollegamenti(file(), j.dump(2) + "\n");
}

// The window's threads (a search's end, a preparation's) change it in turn.
std::mutex& lucchetto() {
    static std::mutex m;
    return m;
}

}  // namespace

std::filesystem::path file() { return luoghi().cacheApp() / "scaricate-lente.json"; }

bool nomeDiRegola(std::string_view n) {
    const auto lettera = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    return !n.empty() && n.size() <= 128 && lettera(n.front()) &&
           std::all_of(n.begin(), n.end(), [&](char c) { return lettera(c) || (c >= '0' && c <= '9'); });
}

std::vector<std::string> di(const std::string& improntaInsieme) {
    if (!impronta(improntaInsieme)) return {};
    Registro r = leggi();
    return r.insieme == improntaInsieme ? r.regole : std::vector<std::string>{};
}

bool ricorda(const std::string& improntaInsieme, const std::string& regola) {
    if (!impronta(improntaInsieme) || !nomeDiRegola(regola)) return false;
    std::lock_guard g(lucchetto());
    Registro r = leggi();
    // Names of another set must go before the new hash is put in, or they would pass as rules of
    // this one: a record of A with x, asked to add y for B, becomes B with y alone.
    if (r.insieme != improntaInsieme) r.regole.clear();
    r.insieme = improntaInsieme;
    // Tested before the limit, so a full list still answers true for a name it holds. After a
    // change of set the list is empty, so this return cannot skip saving the new hash.
    if (std::find(r.regole.begin(), r.regole.end(), regola) != r.regole.end()) return true;
    if (r.regole.size() >= limitiAntivirus::massimeRegoleLente) return false;
    r.regole.push_back(regola);
    return scrivi(r);
}

// A record without a text reads as an empty string; the shape check keeps an empty argument from
// matching it.
bool testoLasciato(const std::string& improntaTesto) {
    return impronta(improntaTesto) && leggi().testo == improntaTesto;
}

bool lasciaTesto(const std::string& improntaTesto) {
    if (!impronta(improntaTesto)) return false;
    std::lock_guard g(lucchetto());
    Registro r = leggi();
    r.testo = improntaTesto;
    return scrivi(r);
}

}  // namespace velto::RegoleLente

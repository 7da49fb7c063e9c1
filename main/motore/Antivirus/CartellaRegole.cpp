/*
 * Keeps the record of the installed rule material in a JSON file and names the paths in its
 * folder. Saving goes from statoInJson, which adds the fields that have a value through metti, to
 * an atomic write; loading comes back through statoDaJson, where campo checks each field's type.
 * Both functions spell out the same ten keys, so a new field has to be added to each. The lookup
 * from category names to levels stands apart from the rest.
 */
#include "motore/Antivirus/CartellaRegole.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

#include "piattaforma/FileAtomico.h"
#include "motore/Formato/DataIso.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/JsonLimitato.h"

namespace velto::RegoleAggiornate {
namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// Reads one optional field; false when present with the wrong type.
template <class T>
bool campo(const Json& j, const char* chiave, std::optional<T>& destinazione) {
    const auto it = j.find(chiave);
    // A null counts as an absent key: the field stays empty and the state is still accepted.
    if (it == j.end() || it->is_null()) return true;
    if constexpr (std::is_same_v<T, std::string>) {
        if (!it->is_string()) return false;
        destinazione = it->template get<std::string>();
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        // A number written as 12 passes, while 12.0 parses as floating point and is refused.
        if (!it->is_number_integer()) return false;
        destinazione = it->template get<std::int64_t>();
    } else {
        if (!it->is_string()) return false;
        destinazione = dataDaIso(it->template get<std::string>());
        // Text that gives no date returns false, which tells it apart from a missing key, where
        // the field is empty too but the result is true.
        return destinazione.has_value();
    }
    return true;
}

template <class T>
void metti(Json& j, const char* chiave, const std::optional<T>& valore) {
    if (!valore) return;
    if constexpr (std::is_same_v<T, Orologio::Istante>)
        j[chiave] = dataIso(*valore);
    else
        j[chiave] = *valore;
}

}  // namespace

fs::path cartella() { return luoghi().supportoApp() / "regole"; }
fs::path fileElastic() { return cartella() / "elastic-macos.yar"; }
fs::path fileEstensioni() { return cartella() / "estensioni-malevole.tsv"; }
fs::path fileStato() { return cartella() / "stato.json"; }

std::string statoInJson(const Stato& s) {
    Json j = Json::object();   // nlohmann's object keeps its keys sorted
    metti(j, "commitElastic", s.commitElastic);
    metti(j, "dataElastic", s.dataElastic);
    metti(j, "regoleElastic", s.regoleElastic);
    metti(j, "sha256Elastic", s.sha256Elastic);
    metti(j, "dataEstensioni", s.dataEstensioni);
    metti(j, "estensioni", s.estensioni);
    metti(j, "sha256Estensioni", s.sha256Estensioni);
    metti(j, "ultimoControllo", s.ultimoControllo);
    metti(j, "ultimoErrore", s.ultimoErrore);
    metti(j, "erroreUltimoControllo", s.erroreUltimoControllo);
    // Bytes that are not valid UTF-8 become the replacement character; with the default handler
    // dump would throw on them.
    return j.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::optional<Stato> statoDaJson(std::string_view testo) {
    const Json j = jsonLimitato(testo);
    if (!j.is_object()) return std::nullopt;
    Stato s;
    const bool ok = campo(j, "commitElastic", s.commitElastic) && campo(j, "dataElastic", s.dataElastic) &&
                    campo(j, "regoleElastic", s.regoleElastic) && campo(j, "sha256Elastic", s.sha256Elastic) &&
                    campo(j, "dataEstensioni", s.dataEstensioni) && campo(j, "estensioni", s.estensioni) &&
                    campo(j, "sha256Estensioni", s.sha256Estensioni) &&
                    campo(j, "ultimoControllo", s.ultimoControllo) && campo(j, "ultimoErrore", s.ultimoErrore) &&
                    campo(j, "erroreUltimoControllo", s.erroreUltimoControllo);
    // One bad field rejects the whole state: if "estensioni" holds the text "12", a good
    // commitElastic read before it is dropped as well.
    if (!ok) return std::nullopt;
    return s;
}

Stato leggiStato() {
    std::ifstream f(fileStato(), std::ios::binary);
    if (!f) return {};
    std::ostringstream testo;
    testo << f.rdbuf();
    return statoDaJson(testo.str()).value_or(Stato{});
}

void salvaStato(const Stato& stato) {
    std::error_code ec;
    // The file needs its folder first; one that exists already is no error, and the error code
    // keeps a failure from throwing.
    fs::create_directories(cartella(), ec);
    scriviFileAtomico(fileStato(), statoInJson(stato));
}

std::optional<LivelloCategoria> livelloCategoria(std::string_view categoria) {
    static constexpr std::array<std::pair<std::string_view, LivelloCategoria>, 4> categorie{{
        {"Malware", LivelloCategoria::pericoloso},
        {"Adware", LivelloCategoria::sospetto},
        {"Search Hijacking", LivelloCategoria::sospetto},
        {"Bundling Unwanted Software", LivelloCategoria::sospetto},
    }};
    // The match is exact, case included: "Adware" gives sospetto, "adware" gives nothing.
    for (const auto& [nome, livello] : categorie)
        if (nome == categoria) return livello;
    return std::nullopt;
}

}  // namespace velto::RegoleAggiornate

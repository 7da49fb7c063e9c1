/*
 * Converts lists of arrival verdicts to JSON text and back, and ranks their levels by seriousness.
 * On the way out each verdict becomes one object in an array; on the way in each object is checked
 * key by key and rebuilt, and a single bad one rejects the whole list. Both directions share the
 * same two name tables, so a type or level is written with the word that reading looks up. No
 * state is kept between calls.
 */
#include "motore/Sentinella/EsitoArrivo.h"

#include <nlohmann/json.hpp>

#include <array>
#include <chrono>
#include <limits>

#include "motore/Formato/DataIso.h"
#include "piattaforma/IdentitaJson.h"
#include "piattaforma/JsonLimitato.h"
#include "piattaforma/PercorsoJson.h"

namespace velto {
namespace {

using Json = nlohmann::json;
using Tipo = EsitoArrivo::Tipo;
using Livello = EsitoArrivo::Livello;

// A type without a row here would be written as an empty string, which reading finds in no row, so
// the whole list holding it would be refused. Changing a word makes lists saved with the old one
// unreadable.
constexpr std::array<std::pair<Tipo, std::string_view>, 8> nomiTipi{{{Tipo::file, "file"},
                                                                     {Tipo::app, "app"},
                                                                     {Tipo::programma, "programma"},
                                                                     {Tipo::copione, "copione"},
                                                                     {Tipo::dmg, "dmg"},
                                                                     {Tipo::pkg, "pkg"},
                                                                     {Tipo::servizio, "servizio"},
                                                                     {Tipo::estensione, "estensione"}}};
constexpr std::array<std::pair<Livello, std::string_view>, 4> nomiLivelli{
    {{Livello::pulito, "pulito"}, {Livello::info, "info"}, {Livello::sospetto, "sospetto"}, {Livello::pericoloso, "pericoloso"}}};

// The match is exact, case included: "app" gives Tipo::app, while "App" gives nothing.
template <typename E, std::size_t N>
std::optional<E> daTesto(const std::array<std::pair<E, std::string_view>, N>& tabella, const std::string& t) {
    for (const auto& [valore, nome] : tabella)
        if (nome == t) return valore;
    return std::nullopt;
}

template <typename E, std::size_t N>
std::string inTesto(const std::array<std::pair<E, std::string_view>, N>& tabella, E v) {
    for (const auto& [valore, nome] : tabella)
        if (valore == v) return std::string(nome);
    return {};
}

Json inJson(const EsitoArrivo& e) {
    Json j = {{"data", dataIso(e.data)},   {"tipo", testoDelTipo(e.tipo)},
              {"livello", testoDelLivello(e.livello)}, {"titolo", e.titolo}, {"spiegazione", e.spiegazione},
              {"regole", e.regole},     {"byte", e.byte}};
    scriviPercorsoJson(j, "percorso", e.percorso);
    // Optional fields get a key only when they hold a value, so an absent key reads back as an
    // empty optional. The test is for presence, not truth: a `rete` of 0 or a `lasciato` of false
    // is still written.
    if (e.sito) j["sito"] = *e.sito;
    if (e.rete) j["rete"] = *e.rete;
    if (e.inQuarantena) j["inQuarantena"] = *e.inQuarantena;
    if (e.lasciato) j["lasciato"] = *e.lasciato;
    scriviIdentitaJson(j, e.identita);
    return j;
}

std::optional<std::string> testo(const Json& j, const char* chiave) {
    const auto it = j.find(chiave);
    if (it == j.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// An optional key: absent, or present with the right type; false for a wrong type.
template <typename T, typename Prova>
bool facoltativo(const Json& j, const char* chiave, std::optional<T>& destinazione, Prova giusto) {
    const auto it = j.find(chiave);
    if (it == j.end()) return true;
    // A wrong type leaves the destination untouched and makes the caller refuse the verdict,
    // unlike an absent key, which is accepted.
    if (!giusto(*it)) return false;
    destinazione = it->get<T>();
    return true;
}

std::optional<EsitoArrivo> daJson(const Json& j) {
    if (!j.is_object()) return std::nullopt;
    EsitoArrivo e;
    const auto percorso = leggiPercorsoJson(j, "percorso");
    const auto data = testo(j, "data"), tipo = testo(j, "tipo"),
               livello = testo(j, "livello"), titolo = testo(j, "titolo"), spiegazione = testo(j, "spiegazione");
    if (!percorso || !data || !tipo || !livello || !titolo || !spiegazione) return std::nullopt;
    const auto istante = dataDaIso(*data);
    const auto t = daTesto(nomiTipi, *tipo);
    const auto l = daTesto(nomiLivelli, *livello);
    const auto regole = j.find("regole");
    const auto byte = j.find("byte");
    // `regole` must be present even when there are none, as an empty array, and `byte` must be a
    // JSON integer: 12.0 is refused.
    if (!istante || !t || !l || regole == j.end() || !regole->is_array() || byte == j.end() ||
        !byte->is_number_integer())
        return std::nullopt;
    for (const auto& r : *regole) {
        if (!r.is_string()) return std::nullopt;
        e.regole.push_back(r.get<std::string>());
    }
    e.percorso = *percorso;
    e.data = *istante;
    e.tipo = *t;
    e.livello = *l;
    e.titolo = *titolo;
    e.spiegazione = *spiegazione;
    e.byte = byte->get<std::int64_t>();
    const auto eTesto = [](const Json& v) { return v.is_string(); };
    // The range is checked in 64 bits before the value is read as an int: 3000000000 is refused
    // here instead of being narrowed to another number.
    const auto eIntero = [](const Json& v) {
        return v.is_number_integer() && v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
               v.get<std::int64_t>() <= std::numeric_limits<int>::max();
    };
    if (!facoltativo(j, "sito", e.sito, eTesto) || !facoltativo(j, "rete", e.rete, eIntero) ||
        !facoltativo(j, "inQuarantena", e.inQuarantena, eTesto) ||
        !facoltativo(j, "lasciato", e.lasciato, [](const Json& v) { return v.is_boolean(); }) ||
        !leggiIdentitaJson(j, e.identita))
        return std::nullopt;
    return e;
}

}  // namespace

// Fractions of a second are dropped, so two verdicts on the same path within one second share an
// id.
std::string EsitoArrivo::id() const {
    const auto secondi = std::chrono::duration_cast<std::chrono::seconds>(data.time_since_epoch()).count();
    return percorso + "|" + std::to_string(secondi);
}

// The ranks are spelled out, so comparisons don't depend on the order in which the enum declares
// its levels.
int gradoDelLivello(Livello livello) {
    switch (livello) {
        case Livello::pulito: return 0;
        case Livello::info: return 1;
        case Livello::sospetto: return 2;
        case Livello::pericoloso: return 3;
    }
    return 0;
}

// Raises a level but never lowers it: info (1) with minimum sospetto (2) gives sospetto, while
// pericoloso (3) with the same minimum stays pericoloso.
Livello almeno(Livello livello, Livello minimo) {
    return gradoDelLivello(livello) >= gradoDelLivello(minimo) ? livello : minimo;
}

std::string testoDelTipo(Tipo tipo) { return inTesto(nomiTipi, tipo); }
std::string testoDelLivello(Livello livello) { return inTesto(nomiLivelli, livello); }

std::string esitiInJson(const std::vector<EsitoArrivo>& esiti) {
    Json a = Json::array();
    for (const auto& e : esiti) a.push_back(inJson(e));
    // Paths keep their bytes beside their readable form; any other text that
    // is not UTF-8 is written with replacement characters, never refused.
    return a.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// An empty array gives an empty list, which callers can tell from nothing, the answer for text
// that is refused.
std::optional<std::vector<EsitoArrivo>> esitiDaJson(std::string_view testo) {
    const Json a = jsonLimitato(testo);
    if (a.is_discarded() || !a.is_array()) return std::nullopt;
    std::vector<EsitoArrivo> esiti;
    for (const auto& j : a) {
        auto e = daJson(j);
        if (!e) return std::nullopt;
        esiti.push_back(std::move(*e));
    }
    return esiti;
}

}  // namespace velto

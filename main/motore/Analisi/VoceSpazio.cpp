/*
 * Gives an item its size text, adds up what a set of items frees, and carries items to JSON and
 * back. voceInJson and voceDaJson mirror each other key by key, leaving the action to azioneInJson
 * and azioneDaJson and the clone map to the helpers in the unnamed namespace. A key renamed or
 * added on one side must change on the other too: a missing required key makes the reading throw,
 * while data, app, tengo and bloccata may be absent.
 */
#include "motore/Analisi/VoceSpazio.h"

#include <array>
#include <string_view>

#include "motore/Analisi/CampiJson.h"
#include "motore/Analisi/TestiAnalisi.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/Sistema/Utilita.h"

namespace velto {

using campi::Json;

std::string VoceSpazio::testoByte() const {
    // The qualifier is needed: inside this member the plain name finds the member itself, which
    // hides the namespace function.
    if (!daPesare) return velto::testoByte(byte);
    // Here `byte` is only a lower bound, and a small one would mislead, so no figure is shown.
    // Exactly 1048576 already gets the "more than" text.
    if (byte < sogliaDaPesareByte) return testoDaPesare;
    return testoPiuDi(velto::testoByte(byte));
}

// Two items of 100 bytes, each holding one of the 2 copies of a group that shares 50, free 100 +
// 100 + 50 = 250; either one alone frees 100. `esclusa` is not looked at, so a caller that wants
// excluded items left out must filter them first.
std::int64_t sommaByteVoci(const std::vector<VoceSpazio>& voci) {
    std::int64_t totale = 0;
    MappaGemelle insieme;
    for (const VoceSpazio& v : voci) {
        totale = sommaSatura(totale, v.byte);   // a corrupt record's sizes never wrap round
        for (const auto& [id, g] : v.gemelle) {
            // The first item that names a group sets its `totale` and `condiviso`; later ones add
            // only their own copies.
            auto [it, nuova] = insieme.try_emplace(id, g);
            if (!nuova) it->second.dentro += g.dentro;   // unsigned 32-bit, as the counts are
        }
    }
    // A group's shared part is freed once, and only when the chosen items
    // together hold every copy of it.
    for (const auto& [id, g] : insieme)
        if (g.dentro >= g.totale) totale = sommaSatura(totale, g.condiviso);
    return totale;
}

namespace {

// One table serves both writing and reading, and its names are the JSON keys: renaming one makes
// items stored earlier unreadable. A new Caso needs its entry here, or nomeAzione would write it
// as "elimina".
constexpr std::array<std::pair<VoceSpazio::Azione::Caso, std::string_view>, 5> nomiAzioni{{
    {VoceSpazio::Azione::Caso::comando, "comando"},
    {VoceSpazio::Azione::Caso::elimina, "elimina"},
    {VoceSpazio::Azione::Caso::svuota, "svuota"},
    {VoceSpazio::Azione::Caso::cestino, "cestino"},
    {VoceSpazio::Azione::Caso::alleggerisci, "alleggerisci"},
}};

std::string_view nomeAzione(VoceSpazio::Azione::Caso caso) {
    for (const auto& [c, nome] : nomiAzioni)
        if (c == caso) return nome;
    return "elimina";
}

Json gemellaInJson(const Gemella& g) {
    Json j = Json::object();
    j["dentro"] = g.dentro;
    j["totale"] = g.totale;
    j["condiviso"] = g.condiviso;
    return j;
}

Gemella gemellaDaJson(const Json& j) {
    campi::oggetto(j, "Gemella");
    return {campi::senzaSegno32(campi::richiesto(j, "dentro"), "dentro"),
            campi::senzaSegno32(campi::richiesto(j, "totale"), "totale"), campi::interoDi(j, "condiviso")};
}

// A map keyed by unsigned 64-bit integers travels as an array that
// alternates key and value; keys are exact integers, never doubles.
Json gemelleInJson(const MappaGemelle& gemelle) {
    Json a = Json::array();
    for (const auto& [id, g] : gemelle) {
        a.push_back(id);
        a.push_back(gemellaInJson(g));
    }
    return a;
}

MappaGemelle gemelleDaJson(const Json& a) {
    if (!a.is_array()) throw ErroreDecodifica(testoValoreNon("gemelle", "lista"));
    // An even length guarantees that every key at i has its value at i + 1 in the loop below. If
    // an identifier is repeated, the last group wins.
    if (a.size() % 2 != 0) throw ErroreDecodifica(testoGemelleDispari);
    MappaGemelle m;
    for (std::size_t i = 0; i < a.size(); i += 2)
        m[campi::senzaSegno(a[i], "gemelle")] = gemellaDaJson(a[i + 1]);
    return m;
}

}  // namespace

Json azioneInJson(const VoceSpazio::Azione& azione) {
    Json dentro = Json::object();
    // The action is an object with one key, its name: {"comando": {"_0": "<text>"}} for a command,
    // {"cestino": {}} for an action that carries no text.
    if (azione.caso == VoceSpazio::Azione::Caso::comando) dentro["_0"] = azione.comando;
    Json j = Json::object();
    j[std::string(nomeAzione(azione.caso))] = std::move(dentro);
    return j;
}

VoceSpazio::Azione azioneDaJson(const Json& j) {
    campi::oggetto(j, "azione");
    const Json* valore = nullptr;
    VoceSpazio::Azione::Caso caso{};
    int trovati = 0;
    // The whole table is tried, without stopping at the first match, so that an object naming two
    // actions is noticed. Keys outside the table are not counted.
    for (const auto& [c, nome] : nomiAzioni) {
        auto it = j.find(std::string(nome));
        if (it == j.end()) continue;
        ++trovati;
        caso = c;
        valore = &*it;
    }
    // Past this check `valore` is not null: exactly one known name was found.
    if (trovati != 1) throw ErroreDecodifica("Invalid number of keys found, expected one.");
    campi::oggetto(*valore, "azione");
    if (caso == VoceSpazio::Azione::Caso::comando)
        return VoceSpazio::Azione::comandoDi(campi::testoDi(*valore, "_0"));
    return {caso, {}};
}

Json voceInJson(const VoceSpazio& v) {
    Json j = Json::object();
    j["id"] = v.id;
    j["grado"] = v.grado;
    j["gruppo"] = v.gruppo;
    j["titolo"] = v.titolo;
    j["percorsi"] = v.percorsi;
    j["byte"] = v.byte;
    j["spiegazione"] = v.spiegazione;
    j["cosaPerdi"] = v.cosaPerdi;
    j["azione"] = azioneInJson(v.azione);
    j["consigliato"] = v.consigliato;
    j["password"] = v.password;
    // Absent optional fields leave no key at all, rather than a null.
    if (v.data) j["data"] = campi::momento(*v.data, "data");
    if (v.app) j["app"] = *v.app;
    j["appChiusa"] = v.appChiusa;
    j["esclusa"] = v.esclusa;
    if (v.tengo) j["tengo"] = *v.tengo;
    j["contato"] = v.contato;
    j["gemelle"] = gemelleInJson(v.gemelle);
    j["inUsoDa"] = v.inUsoDa;
    if (v.bloccata) j["bloccata"] = *v.bloccata;
    j["daPesare"] = v.daPesare;
    return j;
}

VoceSpazio voceDaJson(const Json& j) {
    using namespace campi;
    oggetto(j, "VoceSpazio");
    // Filled as a local, so a throw midway hands the caller no half-read item.
    VoceSpazio v;
    v.id = testoDi(j, "id");
    v.grado = interoDi(j, "grado");
    v.gruppo = testoDi(j, "gruppo");
    v.titolo = testoDi(j, "titolo");
    v.percorsi = testiDi(j, "percorsi");
    v.byte = interoDi(j, "byte");
    v.spiegazione = testoDi(j, "spiegazione");
    v.cosaPerdi = testoDi(j, "cosaPerdi");
    v.azione = azioneDaJson(richiesto(j, "azione"));
    v.consigliato = booleanoDi(j, "consigliato");
    v.password = booleanoDi(j, "password");
    v.data = momentoFacoltativo(j, "data");
    v.app = testoFacoltativo(j, "app");
    v.appChiusa = booleanoDi(j, "appChiusa");
    v.esclusa = booleanoDi(j, "esclusa");
    v.tengo = testoFacoltativo(j, "tengo");
    v.contato = interoDi(j, "contato");
    v.gemelle = gemelleDaJson(richiesto(j, "gemelle"));
    v.inUsoDa = testiDi(j, "inUsoDa");
    v.bloccata = testoFacoltativo(j, "bloccata");
    v.daPesare = booleanoDi(j, "daPesare");
    return v;
}

}  // namespace velto

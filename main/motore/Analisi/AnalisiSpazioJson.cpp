// The JSON form of AnalisiSpazio and of the records inside it.
#include <nlohmann/json.hpp>

#include "motore/Analisi/AnalisiSpazio.h"
#include "motore/Analisi/CampiJson.h"
#include "motore/Analisi/TestiAnalisi.h"
#include "piattaforma/Testo.h"

namespace velto {

using campi::Json;

namespace {

Json misuraInJson(const Misura& m) {
    Json j = Json::object();
    j["nome"] = m.nome;
    j["byte"] = m.byte;
    return j;
}

Json fileGrandeInJson(const FileGrande& f) {
    Json j = Json::object();
    j["percorso"] = f.percorso;
    j["byte"] = f.byte;
    // An absent moment leaves its key out instead of writing null; the reader treats this key as
    // optional.
    if (f.ultimo) j["ultimo"] = campi::momento(*f.ultimo, "ultimo");
    return j;
}

Json cartellaInJson(const CartellaPesante& c) {
    Json j = Json::object();
    j["percorso"] = c.percorso;
    j["byte"] = c.byte;
    j["file"] = c.file;
    if (c.recente) j["recente"] = campi::momento(*c.recente, "recente");
    // Made an object from the start: with no kinds it is written as {}, while a default Json would
    // be null and cartellaDaJson needs an object.
    Json tipi = Json::object();
    for (const auto& [tipo, byte] : c.tipi) tipi[tipo] = byte;
    j["tipi"] = std::move(tipi);
    return j;
}

Json datoAppInJson(const DatoApp& d) {
    Json j = Json::object();
    j["nome"] = d.nome;
    j["byte"] = d.byte;
    j["percorso"] = d.percorso;
    j["comeFare"] = d.comeFare;
    if (d.bundle) j["bundle"] = *d.bundle;
    return j;
}

template <class T, class F>
Json lista(const std::vector<T>& elementi, F inJson) {
    // For the same reason an empty vector becomes [] and not null, which listaDi would reject.
    Json a = Json::array();
    for (const T& e : elementi) a.push_back(inJson(e));
    return a;
}

// A missing key, a value that is not an array or a single bad element throws, so the caller gets
// the complete list or none of it.
template <class T, class F>
std::vector<T> listaDi(const Json& o, const char* chiave, F daJson) {
    const Json& a = campi::richiesto(o, chiave);
    if (!a.is_array()) throw ErroreDecodifica(testoValoreNon(chiave, "lista"));
    std::vector<T> r;
    r.reserve(a.size());
    for (const Json& e : a) r.push_back(daJson(e));
    return r;
}

Misura misuraDaJson(const Json& j) {
    campi::oggetto(j, "Misura");
    return {campi::testoDi(j, "nome"), campi::interoDi(j, "byte")};
}

FileGrande fileGrandeDaJson(const Json& j) {
    campi::oggetto(j, "FileGrande");
    return {campi::testoDi(j, "percorso"), campi::interoDi(j, "byte"), campi::momentoFacoltativo(j, "ultimo")};
}

CartellaPesante cartellaDaJson(const Json& j) {
    campi::oggetto(j, "CartellaPesante");
    // The values are matched to the struct by position. The fields byte and file are both
    // integers, so swapping them would compile and go unnoticed.
    CartellaPesante c{campi::testoDi(j, "percorso"), campi::interoDi(j, "byte"), campi::interoDi(j, "file"),
                      campi::momentoFacoltativo(j, "recente"), {}};
    const Json& tipi = campi::oggetto(campi::richiesto(j, "tipi"), "tipi");
    for (const auto& [tipo, byte] : tipi.items()) c.tipi[tipo] = campi::intero(byte, "tipi");
    return c;
}

DatoApp datoAppDaJson(const Json& j) {
    campi::oggetto(j, "DatoApp");
    return {campi::testoDi(j, "nome"), campi::interoDi(j, "byte"), campi::testoDi(j, "percorso"),
            campi::testoDi(j, "comeFare"), campi::testoFacoltativo(j, "bundle")};
}

// Names that are not valid UTF-8 cannot travel in JSON. A path is an address:
// a repaired one would name another file, so it is left out (and the record
// it belonged to, when nothing else is left); other texts are repaired.
void ripara(std::string& t) {
    if (!eUtf8Valido(t)) t = riparaUtf8(t);
}
void ripara(std::optional<std::string>& t) {
    if (t) ripara(*t);
}
void ripara(std::vector<std::string>& testi) {
    for (auto& t : testi) ripara(t);
}

// Takes its argument by value, so the repairs touch a copy and the caller's result keeps its
// original names.
AnalisiSpazio senzaNomiIllegibili(AnalisiSpazio a) {
    auto percorsoIllegibile = [](const std::string& p) { return !eUtf8Valido(p); };
    std::erase_if(a.voci, [&](VoceSpazio& v) {
        // A command, like a path, would do something else once repaired.
        if (!eUtf8Valido(v.azione.comando)) return true;
        // Tells an item that lost its paths from one that never had any. With one unreadable path
        // out of two, the item stays with the other; a sole unreadable path takes the item with
        // it; an item that had none to begin with stays.
        const bool aveva = !v.percorsi.empty();
        std::erase_if(v.percorsi, percorsoIllegibile);
        ripara(v.id), ripara(v.gruppo), ripara(v.titolo), ripara(v.spiegazione), ripara(v.cosaPerdi);
        ripara(v.app), ripara(v.tengo), ripara(v.inUsoDa), ripara(v.bloccata);
        return aveva && v.percorsi.empty();
    });
    std::erase_if(a.grandi, [&](const FileGrande& f) { return percorsoIllegibile(f.percorso); });
    std::erase_if(a.cartelle, [&](const CartellaPesante& c) { return percorsoIllegibile(c.percorso); });
    for (auto& c : a.cartelle) {
        std::map<std::string, std::int64_t> tipi;
        // Two kinds can become the same text once repaired, so their bytes are added: 10 and 5
        // give one entry of 15, where an assignment would lose the first. A new map is built
        // because the keys of a map cannot be changed in place.
        for (auto& [t, b] : c.tipi) tipi[eUtf8Valido(t) ? t : riparaUtf8(t)] += b;
        c.tipi = std::move(tipi);
    }
    std::erase_if(a.datiApp, [&](const DatoApp& d) { return percorsoIllegibile(d.percorso); });
    for (auto& d : a.datiApp) ripara(d.nome), ripara(d.comeFare), ripara(d.bundle);
    for (auto& m : a.misure) ripara(m.nome);
    ripara(a.nonVisibili), ripara(a.avvisi), ripara(a.grado);
    return a;
}

// Writes every key but misureDel unconditionally, and analisiDaJson requires those same keys. A
// required field added only to the reader would make every new document unreadable; one added only
// here would be lost.
Json analisiInJson(const AnalisiSpazio& a) {
    Json j = Json::object();
    j["data"] = campi::momento(a.data, "data");
    // A duration that is not finite ends in ErroreCodifica here; the library itself would write it
    // as null, which is no number to read back.
    j["durata"] = campi::reale(a.durata, "durata");
    j["totale"] = a.totale;
    j["libero"] = a.libero;
    j["usato"] = a.usato;
    j["visto"] = a.visto;
    j["misure"] = lista(a.misure, misuraInJson);
    j["nonVisibili"] = a.nonVisibili;
    j["accessoCompleto"] = a.accessoCompleto;
    j["avvisi"] = a.avvisi;
    j["voci"] = lista(a.voci, voceInJson);
    j["grandi"] = lista(a.grandi, fileGrandeInJson);
    j["cartelle"] = lista(a.cartelle, cartellaInJson);
    j["eliminabileDaMacOS"] = a.eliminabileDaMacOS;
    j["istantanee"] = a.istantanee;
    j["datiApp"] = lista(a.datiApp, datoAppInJson);
    j["grado"] = a.grado;
    if (a.misureDel) j["misureDel"] = campi::momento(*a.misureDel, "misureDel");
    j["lingueNelleApp"] = a.lingueNelleApp;
    j["intelNelleApp"] = a.intelNelleApp;
    return j;
}

// The first missing or wrong key throws, so a half-filled result never leaves this function.
AnalisiSpazio analisiDaJson(const Json& j) {
    using namespace campi;
    oggetto(j, "AnalisiSpazio");
    AnalisiSpazio a;
    a.data = momentoDi(j, "data");
    a.durata = realeDi(j, "durata");
    a.totale = interoDi(j, "totale");
    a.libero = interoDi(j, "libero");
    a.usato = interoDi(j, "usato");
    a.visto = interoDi(j, "visto");
    a.misure = listaDi<Misura>(j, "misure", misuraDaJson);
    a.nonVisibili = testiDi(j, "nonVisibili");
    a.accessoCompleto = booleanoDi(j, "accessoCompleto");
    a.avvisi = testiDi(j, "avvisi");
    a.voci = listaDi<VoceSpazio>(j, "voci", [](const Json& e) { return voceDaJson(e); });
    a.grandi = listaDi<FileGrande>(j, "grandi", fileGrandeDaJson);
    a.cartelle = listaDi<CartellaPesante>(j, "cartelle", cartellaDaJson);
    a.eliminabileDaMacOS = interoDi(j, "eliminabileDaMacOS");
    a.istantanee = interoDi(j, "istantanee");
    a.datiApp = listaDi<DatoApp>(j, "datiApp", datoAppDaJson);
    a.grado = testoDi(j, "grado");
    a.misureDel = momentoFacoltativo(j, "misureDel");
    a.lingueNelleApp = interoDi(j, "lingueNelleApp");
    a.intelNelleApp = interoDi(j, "intelNelleApp");
    return a;
}

}  // namespace

std::string codificaAnalisi(const AnalisiSpazio& analisi) {
    const Json j = analisiInJson(senzaNomiIllegibili(analisi));
    // Every text was checked above; the replacing handler is only a last guard.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Only ErroreCodifica becomes an empty answer; other exceptions, such as one for lack of memory,
// pass through. The errore text is written on failure alone.
std::optional<std::string> codificaAnalisiSeSiPuo(const AnalisiSpazio& analisi, std::string* errore) {
    try {
        return codificaAnalisi(analisi);
    } catch (const ErroreCodifica& e) {
        if (errore) *errore = e.what();
        return std::nullopt;
    }
}

// Two kinds of failure meet here: the library's exceptions for text that is not exactly one JSON
// document, empty text and trailing characters included, and ErroreDecodifica for valid JSON of
// the wrong shape. On success errore is left as it was.
std::optional<AnalisiSpazio> decodificaAnalisi(std::string_view testo, std::string* errore) {
    try {
        return analisiDaJson(Json::parse(testo.begin(), testo.end()));
    } catch (const ErroreDecodifica& e) {
        if (errore) *errore = e.what();
    } catch (const nlohmann::json::exception& e) {
        if (errore) *errore = e.what();
    }
    return std::nullopt;
}

}  // namespace velto

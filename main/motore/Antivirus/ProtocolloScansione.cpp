/*
 * Turns a scan's progress, rule counts and outcome into single lines of text and back. A line
 * starts with a letter and a tab: P for progress, R for rule counts, E for the outcome as JSON.
 * leggiRiga picks the reader by that prefix; for an outcome it goes through esitoDaInviato to
 * decodifica, whose helpers throw the JSON library's exceptions on a bad record, caught in one
 * place. The keys and array positions written by inviatoDaEsito must match those decodifica reads.
 * Lines sent by different threads share one mutex and one atomic descriptor.
 */
#include "motore/Antivirus/ProtocolloScansione.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <charconv>
#include <cmath>
#include <mutex>

#include "motore/Analisi/Momento.h"
#include "motore/Antivirus/TestiControlli.h"
#include "motore/Sistema/Uscita.h"
#include "piattaforma/Testo.h"
#include "piattaforma/IdentitaJson.h"
#include "piattaforma/JsonLimitato.h"
#include "piattaforma/PercorsoJson.h"

namespace velto::ScansioneFiglia {
using Json = nlohmann::json;

namespace {

const char* testoDellaFonte(FonteRegola f) {
    switch (f) {
        case FonteRegola::velto: return "velto";
        case FonteRegola::elastic: return "elastic";
        case FonteRegola::scaricate: break;
    }
    // Standing after the switch, this also gives a text to a value outside the enumerators.
    return "scaricate";
}

// A record that does not say where its rule was loaded from is not credited
// to the installed rules.
FonteRegola fonteDa(const std::string& testo) {
    if (testo == "velto") return FonteRegola::velto;
    if (testo == "elastic") return FonteRegola::elastic;
    return FonteRegola::scaricate;
}

Json regoleInJson(const std::vector<RegolaTrovata>& regole) {
    Json a = Json::array();
    // regolaDa reads these by position: name, description, source.
    for (const auto& r : regole) a.push_back(Json::array({r.nome, r.descrizione, testoDellaFonte(r.fonte)}));
    return a;
}

// Every key required, every value of its type; a type_error or out_of_range
// from the library means the record is not ours.
const Json& chiave(const Json& j, const char* nome, Json::value_t tipo) {
    // at() throws when the key is missing and also when `j` is not an object, so list elements of
    // the wrong kind are refused here too.
    const Json& v = j.at(nome);
    // The parser stores 5 as unsigned and -5 as signed, so comparing exact types would refuse one
    // of them; likewise a real number may arrive written as a whole one.
    const bool intero = tipo == Json::value_t::number_integer;
    const bool numero = tipo == Json::value_t::number_float;
    if ((intero && !v.is_number_integer()) || (numero && !v.is_number()) ||
        (!intero && !numero && v.type() != tipo))
        throw Json::type_error::create(302, std::string("tipo sbagliato: ") + nome, &v);
    return v;
}
std::string testo(const Json& j, const char* n) { return chiave(j, n, Json::value_t::string).get<std::string>(); }
std::int64_t intero(const Json& j, const char* n) {
    const Json& v = chiave(j, n, Json::value_t::number_integer);
    // Converted directly, 9223372036854775808 would come out negative, so what exceeds INT64_MAX
    // is refused first.
    if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
        throw Json::out_of_range::create(406, std::string("troppo grande: ") + n, &v);
    return v.get<std::int64_t>();
}
double reale(const Json& j, const char* n) { return chiave(j, n, Json::value_t::number_float).get<double>(); }
const Json& lista(const Json& j, const char* n) { return chiave(j, n, Json::value_t::array); }
std::string testoDi(const Json& v) {
    if (!v.is_string()) throw Json::type_error::create(302, "tipo sbagliato", &v);
    return v.get<std::string>();
}

// A date far outside the clock's range would overflow its conversion: such a
// record is not one a child of ours wrote.
Orologio::Istante dataDa(double secondiDal2001) {
    // NaN compares false with everything and would pass the range test alone, hence isfinite
    // first. The limit is roughly 3,170 years either side of 2001.
    if (!std::isfinite(secondiDal2001) || std::abs(secondiDal2001) > 1e11)
        throw Json::out_of_range::create(406, "data fuori scala", nullptr);
    return Momento{secondiDal2001}.istante();
}

// Shorter arrays are accepted: ["a"] gives a rule named "a" with no description and the source
// `scaricate`. Elements past the third are ignored but must still be strings.
RegolaTrovata regolaDa(const Json& coppia) {
    if (!coppia.is_array()) throw Json::type_error::create(302, "regola", &coppia);
    RegolaTrovata r;
    if (coppia.size() > 0) r.nome = testoDi(coppia[0]);
    if (coppia.size() > 1) r.descrizione = testoDi(coppia[1]);
    r.fonte = fonteDa(coppia.size() > 2 ? testoDi(coppia[2]) : std::string());
    for (std::size_t i = 3; i < coppia.size(); ++i) testoDi(coppia[i]);
    return r;
}

// A group text no check of ours writes: the record is not one a child of ours wrote.
GruppoControllo gruppoDi(const Json& controllo) {
    const auto g = gruppoDaTesto(testo(controllo, "gruppo"));
    if (!g) throw Json::out_of_range::create(406, "gruppo sconosciuto", &controllo);
    return *g;
}

// Builds the outcome field by field and throws at the first bad one, so a caller never gets a
// half-filled result.
EsitoAntivirus decodifica(const Json& j) {
    if (!j.is_object()) throw Json::type_error::create(302, "non è un oggetto", &j);
    EsitoAntivirus e;
    e.modo = modoOVeloce(testo(j, "modo"));
    e.data = dataDa(reale(j, "data"));
    e.durata = reale(j, "durata");
    e.file = intero(j, "file");
    e.byte = intero(j, "byte");
    e.saltati = intero(j, "saltati");
    e.versioneRegole = testo(j, "versioneRegole");
    e.numeroRegole = intero(j, "numeroRegole");
    // This key may be absent, and the field then keeps its default. The check below needs
    // numeroRegole already read: with 100 rules in all, 101 or -1 downloaded ones refuse the
    // record.
    if (j.contains("regoleScaricate")) e.regoleScaricate = intero(j, "regoleScaricate");
    if (e.regoleScaricate < 0 || e.regoleScaricate > e.numeroRegole)
        throw Json::out_of_range::create(406, "regoleScaricate", &j);
    e.fermata = chiave(j, "fermata", Json::value_t::boolean).get<bool>();
    if (const auto senza = j.find("senzaRegole"); senza != j.end()) {
        if (!senza->is_array()) throw Json::type_error::create(302, "senzaRegole", &*senza);
        for (const Json& s : *senza) e.senzaRegole.push_back(testoDi(s));
    }
    for (const Json& t : lista(j, "trovati")) {
        testo(t, "percorso");   // the readable form must be there
        const auto percorso = leggiPercorsoJson(t, "percorso");
        if (!percorso) throw Json::type_error::create(302, "percorsoByte", &t);
        TrovatoAntivirus trovato{*percorso, {}, intero(t, "byte")};
        for (const Json& r : lista(t, "regole")) trovato.regole.push_back(regolaDa(r));
        if (!leggiIdentitaJson(t, trovato.identita)) throw Json::type_error::create(302, "identita", &t);
        e.trovati.push_back(std::move(trovato));
    }
    const Json& percorsi = lista(j, "lentiPercorsi");
    const Json& secondi = lista(j, "lentiSecondi");
    for (const Json& p : percorsi) testoDi(p);
    for (const Json& s : secondi)
        if (!s.is_number()) throw Json::type_error::create(302, "lentiSecondi", &s);
    // The two lists are paired by index, and the surplus of the longer one is dropped: three paths
    // with two times give two entries. The loops above have already checked every element's type,
    // surplus included.
    for (std::size_t i = 0; i < percorsi.size() && i < secondi.size(); ++i)
        e.lenti.push_back({percorsi[i].get<std::string>(), secondi[i].get<double>()});
    for (const Json& c : lista(j, "controlli")) {
        ControlloMac r;
        r.gruppo = gruppoDi(c);
        r.titolo = testo(c, "titolo");
        r.valore = testo(c, "valore");
        r.spiegazione = testo(c, "spiegazione");
        // An unknown level falls back to info, while an unknown group refuses the whole record.
        r.livello = livelloDaIntero(intero(c, "livello")).value_or(ControlloMac::Livello::info);
        for (const Json& d : lista(c, "dettagli")) r.dettagli.push_back(testoDi(d));
        e.controlli.push_back(std::move(r));
    }
    return e;
}

// The whole field must be a number: "12" gives 12, while "12a", an empty field or a value too
// large for 64 bits gives 0.
std::int64_t numeroOZero(std::string_view campo) {
    std::int64_t n = 0;
    const auto [fine, errore] = std::from_chars(campo.data(), campo.data() + campo.size(), n);
    return errore == std::errc{} && fine == campo.data() + campo.size() ? n : 0;
}

std::mutex& lucchettoUscita() {
    static std::mutex m;
    return m;
}

// Standard output until the child moves its lines to a private copy of it.
std::atomic<int> descrittoreUscita{1};

}  // namespace

// The slow files go out as two parallel arrays, so both must be filled in the same loop for the
// indexes to match.
std::string inviatoDaEsito(const EsitoAntivirus& e) {
    Json trovati = Json::array();
    for (const auto& t : e.trovati) {
        Json trovato = {{"regole", regoleInJson(t.regole)}, {"byte", t.byte}};
        scriviPercorsoJson(trovato, "percorso", t.percorso);   // a found file must stay reachable for the quarantine
        scriviIdentitaJson(trovato, t.identita);
        trovati.push_back(std::move(trovato));
    }
    Json percorsi = Json::array(), secondi = Json::array();
    for (const auto& l : e.lenti) {
        percorsi.push_back(l.percorso);
        secondi.push_back(l.secondi);
    }
    Json controlli = Json::array();
    for (const auto& c : e.controlli)
        controlli.push_back({{"gruppo", testoGruppo(c.gruppo)},
                             {"titolo", c.titolo},
                             {"livello", static_cast<int>(c.livello)},
                             {"valore", c.valore},
                             {"spiegazione", c.spiegazione},
                             {"dettagli", c.dettagli}});
    const Json j = {{"modo", std::string(testoModo(e.modo))},
                    {"data", Momento::da(e.data).secondiDal2001},
                    {"durata", e.durata},
                    {"file", e.file},
                    {"byte", e.byte},
                    {"saltati", e.saltati},
                    {"trovati", trovati},
                    {"versioneRegole", e.versioneRegole},
                    {"numeroRegole", e.numeroRegole},
                    {"regoleScaricate", e.regoleScaricate},
                    {"senzaRegole", e.senzaRegole},
                    {"fermata", e.fermata},
                    {"lentiPercorsi", percorsi},
                    {"lentiSecondi", secondi},
                    {"controlli", controlli}};
    // Invalid UTF-8 in any other text is repaired rather than allowed to break the record.
    const std::string grezzo = j.dump(-1, ' ', false, Json::error_handler_t::replace);
    // A solidus appears only inside strings here (keys and numbers have none).
    std::string uscita;
    // Each solidus gains a backslash, a valid JSON escape that parsing undoes: "/tmp/a" travels as
    // "\/tmp\/a". The extra 64 bytes only spare a reallocation, and the string grows past them if
    // needed.
    uscita.reserve(grezzo.size() + 64);
    for (char c : grezzo) {
        if (c == '/') uscita += '\\';
        uscita += c;
    }
    return uscita;
}

// Malformed JSON and a well-formed record with wrong contents both give nullopt. Exceptions from
// outside the JSON library, such as a failed allocation, still reach the caller.
std::optional<EsitoAntivirus> esitoDaInviato(std::string_view json) {
    const Json j = jsonLimitato(json);
    if (j.is_discarded()) return std::nullopt;
    try {
        return decodifica(j);
    } catch (const Json::exception&) {
        return std::nullopt;
    }
}

// A line break in the text would end the line early and leave its tail to be read as another one.
// "a\tb" with 3 of 10 done becomes "P\t3\t10\ta b".
std::string rigaAvanzamento(std::string_view testo, std::int64_t fatti, std::int64_t totale) {
    std::string t(testo);
    for (char& c : t)
        if (c == '\n' || c == '\t') c = ' ';
    return "P\t" + std::to_string(fatti) + "\t" + std::to_string(totale) + "\t" + t;
}

// The dump has no indentation and JSON escapes line breaks inside strings, so the record stays on
// one line.
std::string rigaEsito(const EsitoAntivirus& esito) { return "E\t" + inviatoDaEsito(esito); }

// The line break is added before the lock is taken and the line goes out whole under it, so lines
// from several threads don't mix.
void scriviRigaFiglio(std::string_view testo) {
    std::string riga(testo);
    riga += '\n';
    std::lock_guard g(lucchettoUscita());
    scriviTutto(descrittoreUscita.load(), riga);
}

// Only the number is kept and nothing is closed here. A line already being written carries on with
// the previous descriptor, since scriviRigaFiglio loads it once per line.
void impostaUscitaFiglio(int descrittore) { descrittoreUscita.store(descrittore); }

void rigaAvanzamentoScansione(std::string_view testo, std::int64_t fatti, std::int64_t totale) {
    scriviRigaFiglio(rigaAvanzamento(testo, fatti, totale));
}

std::string rigaRegole(std::int64_t installate, std::int64_t scaricate) {
    return "R\t" + std::to_string(installate) + "\t" + std::to_string(scaricate);
}

// Expects the line without its final line break: in "R\t120\t30\n" the last field would not be
// wholly a number and would read as 0. A broken outcome gives EsitoIllegibile, so the caller can
// tell it from a line of no known kind, which gives monostate.
RigaLetta leggiRiga(std::string_view riga) {
    if (riga.substr(0, 2) == "E\t") {
        if (auto e = esitoDaInviato(riga.substr(2))) return std::move(*e);
        return EsitoIllegibile{};
    }
    if (riga.substr(0, 2) == "R\t") {
        const std::string_view campi = riga.substr(2);
        const auto tab = campi.find('\t');
        // "R\t120\t30" gives 120 and 30; with no second tab the line counts as unknown.
        if (tab == std::string_view::npos) return std::monostate{};
        return RegoleDelFiglio{numeroOZero(campi.substr(0, tab)), numeroOZero(campi.substr(tab + 1))};
    }
    if (riga.substr(0, 2) != "P\t") return std::monostate{};
    // Cut at the first three tabs: "P", fatti, totale and the rest as the text.
    std::string_view campi[3];
    // Starts again from the whole line, so the first field is the "P" itself. "P\t3\t10\tx\ty"
    // leaves "3" and "10" in the next two and "x\ty" as the text, its tab kept.
    std::string_view resto = riga;
    for (auto& campo : campi) {
        const auto tab = resto.find('\t');
        if (tab == std::string_view::npos) return std::monostate{};
        campo = resto.substr(0, tab);
        resto.remove_prefix(tab + 1);
    }
    return Avanzamento{numeroOZero(campi[1]), numeroOZero(campi[2]), riparaUtf8(resto)};
}

}  // namespace velto::ScansioneFiglia

/*
 * Turns the helper's requests, answers and refusals into JSON and back. One table gives each
 * method its name, the arguments it carries and the shape of its answer; writers and readers both
 * branch on that row, so both directions follow from one entry. An answer does not name its
 * method, so whoever reads it must know which request it belongs to. Readers give nothing for a
 * message they cannot use whole, and bytes that are not valid UTF-8 travel as hexadecimal inside a
 * small object.
 */
#include "piattaforma/ProtocolloAiutante.h"

#include "piattaforma/Testo.h"

namespace velto {
namespace {

using json = nlohmann::json;
using M = MetodoAiutante;
using A = ArgomentiAiutante;
using F = FormaRisposta;

// Rows must stand in the order of the enum's values, because descrizione() uses the value as the
// index. A row out of place would give a method the name, arguments and answer shape of another.
constexpr std::array<DescrizioneMetodo, numeroMetodiAiutante> tabella{{
    {M::svuotaCacheDiSistema, "svuotaCacheDiSistema", A::indice, F::byteEdErrore},
    {M::cancellaRapporti, "cancellaRapporti", A::indiceENomi, F::byteEdErrore},
    {M::cancellaResiduiInstallazione, "cancellaResiduiInstallazione", A::indice, F::byteEdErrore},
    {M::spegniServizio, "spegniServizio", A::testo, F::errore},
    {M::accendiServizio, "accendiServizio", A::testo, F::errore},
    {M::mettiInQuarantena, "mettiInQuarantena", A::testoEAtteso, F::identificativoOErrore},
    {M::rimettiDallaQuarantena, "rimettiDallaQuarantena", A::testoEAtteso, F::testoOErrore},
    {M::leggiSistema, "leggiSistema", A::nessuno, F::testo},
    {M::versione, "versione", A::nessuno, F::testo},
    {M::svuotaCacheDNS, "svuotaCacheDNS", A::nessuno, F::errore},
    {M::rifaiIndiceSpotlight, "rifaiIndiceSpotlight", A::nessuno, F::errore},
    {M::pesaSistema, "pesaSistema", A::nessuno, F::pesi},
    {M::togliResto, "togliResto", A::testo, F::byteEdErrore},
    {M::dimenticaPacchetto, "dimenticaPacchetto", A::testo, F::errore},
    {M::fermaServizio, "fermaServizio", A::testo, F::errore},
    {M::cestinaResto, "cestinaResto", A::testo, F::byteEdErrore},
}};

// The names refusals travel under, searched in both directions. `sconosciuto` has no row: it is
// what the lookups fall back to.
constexpr std::array<std::pair<RifiutoAiutante, std::string_view>, 15> nomiRifiuti{{
    {RifiutoAiutante::nonAmministratore, "nonAmministratore"},
    {RifiutoAiutante::nonInstallata, "nonInstallata"},
    {RifiutoAiutante::altroSpazio, "altroSpazio"},
    {RifiutoAiutante::tracciata, "tracciata"},
    {RifiutoAiutante::codiceAltrui, "codiceAltrui"},
    {RifiutoAiutante::connessioneCeduta, "connessioneCeduta"},
    {RifiutoAiutante::nonAutorizzata, "nonAutorizzata"},
    {RifiutoAiutante::respinta, "respinta"},
    {RifiutoAiutante::passwordNonAccettata, "passwordNonAccettata"},
    {RifiutoAiutante::senzaAgente, "senzaAgente"},
    {RifiutoAiutante::senzaPolkit, "senzaPolkit"},
    {RifiutoAiutante::senzaRisposta, "senzaRisposta"},
    {RifiutoAiutante::annullata, "annullata"},
    {RifiutoAiutante::lasciata, "lasciata"},
    {RifiutoAiutante::polkitFermato, "polkitFermato"},
}};

constexpr char cifre[] = "0123456789abcdef";

// Takes lower-case digits only, the ones testoInJson() writes; anything else, "A" to "F" included,
// gives -1.
int valoreCifra(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Two digits make one byte: "c3" is 12 * 16 + 3 = 195. An odd length or one bad digit refuses the
// whole text, while an empty one gives an empty text, not nothing.
std::optional<std::string> daEsadecimale(const std::string& hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string byte;
    byte.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int alta = valoreCifra(hex[i]), bassa = valoreCifra(hex[i + 1]);
        if (alta < 0 || bassa < 0) return std::nullopt;
        byte.push_back(static_cast<char>(alta * 16 + bassa));
    }
    return byte;
}

// A whole number that fits a signed 64-bit integer; a missing key, a fraction or a number written
// as text gives nothing.
std::optional<std::int64_t> intero(const json& v, const char* chiave) {
    const auto it = v.find(chiave);
    if (it == v.end() || !it->is_number_integer()) return std::nullopt;
    // The library counts unsigned numbers as integers too. Without this check 9223372036854775808
    // would come out of the conversion as a negative number.
    if (it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
        return std::nullopt;
    return it->get<std::int64_t>();
}

// The size root read back with a quarantine's or a put-back's answer. A
// helper of before sent none: the answer stands, its size unknown (-1); a
// size of another shape makes the answer unusable.
bool byteLetti(const json& v, RispostaAiutante& r) {
    r.byte = -1;
    if (!v.contains("byte")) return true;
    const auto byte = intero(v, "byte");
    if (!byte || *byte < 0) return false;
    r.byte = *byte;
    return true;
}

// An unknown size (-1) travels as no size at all, so an answer read and
// written again is the same answer.
void scriviByteLetti(json& v, const RispostaAiutante& r) {
    if (r.byte >= 0) v["byte"] = r.byte;
}

// An optional text: absent or null is nothing; anything else must be a text.
bool testoFacoltativo(const json& v, const char* chiave, std::optional<std::string>& dove) {
    // When the key is absent or null `dove` is not touched, so callers pass one that is still
    // empty. False means the value was there and could not be read.
    const auto it = v.find(chiave);
    if (it == v.end() || it->is_null()) return true;
    dove = testoDaJson(*it);
    return dove.has_value();
}

void scriviFacoltativo(json& v, const char* chiave, const std::optional<std::string>& testo) {
    if (testo) v[chiave] = testoInJson(*testo);
}

}  // namespace

const std::array<DescrizioneMetodo, numeroMetodiAiutante>& metodiAiutante() { return tabella; }

// Does no search and no range check: `metodo` must be a value that has a row in the table.
const DescrizioneMetodo& descrizione(MetodoAiutante metodo) { return tabella[static_cast<std::size_t>(metodo)]; }

std::optional<MetodoAiutante> metodoDalNome(std::string_view nome) {
    for (const auto& d : tabella)
        if (d.nome == nome) return d.metodo;
    return std::nullopt;
}

// JSON text has to be UTF-8 and the library refuses to write out anything else, yet a Linux file
// name may hold other bytes. The single byte 0xE9 becomes {"esadecimale": "e9"}, which
// testoDaJson() turns back into the same byte.
json testoInJson(std::string_view byte) {
    if (eUtf8Valido(byte)) return std::string(byte);
    std::string hex;
    hex.reserve(byte.size() * 2);
    // Unsigned on purpose: a signed char above 0x7F would be negative, and c >> 4 would index
    // before the start of `cifre`.
    for (unsigned char c : byte) {
        hex.push_back(cifre[c >> 4]);
        hex.push_back(cifre[c & 0xF]);
    }
    return json{{"esadecimale", hex}};
}

std::optional<std::string> testoDaJson(const json& v) {
    if (v.is_string()) return v.get<std::string>();
    // Accepts only an object holding this one key. contains() comes before the [] because on a
    // constant object [] must not be asked for a missing key.
    if (v.is_object() && v.size() == 1 && v.contains("esadecimale") && v["esadecimale"].is_string())
        return daEsadecimale(v["esadecimale"].get<std::string>());
    return std::nullopt;
}

std::string_view nomeRifiuto(RifiutoAiutante rifiuto) {
    for (const auto& [r, nome] : nomiRifiuti)
        if (r == rifiuto) return nome;
    return "sconosciuto";
}

json rifiutoInJson(RifiutoAiutante rifiuto) { return json{{"rifiuto", std::string(nomeRifiuto(rifiuto))}}; }

// Tells apart three cases: nothing when the message is no refusal at all, the refusal when its
// name is known, and `sconosciuto` when it is a refusal under a name this table lacks. A new name
// on the other end is thus still taken as a refusal.
std::optional<RifiutoAiutante> rifiutoDaJson(const json& v) {
    if (!v.is_object() || !v.contains("rifiuto")) return std::nullopt;
    if (v["rifiuto"].is_string())
        for (const auto& [r, nome] : nomiRifiuti)
            if (nome == v["rifiuto"].get<std::string>()) return r;
    return RifiutoAiutante::sconosciuto;
}

json attesaPasswordInJson(AttesaPassword attesa) { return json{{"attesa", "password"}, {"resta", attesa.resta}}; }

std::optional<AttesaPassword> attesaPasswordDaJson(const json& v) {
    if (!v.is_object() || !v.contains("attesa") || v["attesa"] != "password") return std::nullopt;
    const auto resta = v.find("resta");
    // A `resta` that is missing or not a boolean counts as false; the message is still a wait for
    // the password.
    return AttesaPassword{resta != v.end() && resta->is_boolean() && resta->get<bool>()};
}

// Writes only the fields the method's row calls for; whatever else is filled in `r` is left out.
json richiestaInJson(const RichiestaAiutante& r) {
    const auto& d = descrizione(r.metodo);
    json v{{"metodo", std::string(d.nome)}};
    if (d.argomenti == A::indice || d.argomenti == A::indiceENomi) v["indice"] = r.indice;
    if (d.argomenti == A::indiceENomi) {
        json nomi = json::array();
        for (const auto& n : r.nomi) nomi.push_back(testoInJson(n));
        v["nomi"] = std::move(nomi);
    }
    if (d.argomenti == A::testo || d.argomenti == A::testoEAtteso) v["testo"] = testoInJson(r.testo);
    if (d.argomenti == A::testoEAtteso) v["atteso"] = testoInJson(r.atteso);
    return v;
}

// A field the method needs that is missing or of the wrong shape refuses the whole request, and
// keys it does not use are ignored. Only the shape of `indice` is checked, so a negative one
// passes through to whoever uses it.
std::optional<RichiestaAiutante> richiestaDaJson(const json& v) {
    if (!v.is_object() || !v.contains("metodo") || !v["metodo"].is_string()) return std::nullopt;
    const auto metodo = metodoDalNome(v["metodo"].get<std::string>());
    if (!metodo) return std::nullopt;
    RichiestaAiutante r;
    r.metodo = *metodo;
    const auto& d = descrizione(*metodo);
    if (d.argomenti == A::indice || d.argomenti == A::indiceENomi) {
        const auto indice = intero(v, "indice");
        if (!indice) return std::nullopt;
        r.indice = *indice;
    }
    if (d.argomenti == A::indiceENomi) {
        if (!v.contains("nomi") || !v["nomi"].is_array()) return std::nullopt;
        for (const auto& n : v["nomi"]) {
            // One unreadable name drops the request instead of being skipped, so the method never
            // works on a shorter list than the one sent.
            auto nome = testoDaJson(n);
            if (!nome) return std::nullopt;
            r.nomi.push_back(std::move(*nome));
        }
    }
    if (d.argomenti == A::testo || d.argomenti == A::testoEAtteso) {
        if (!v.contains("testo")) return std::nullopt;
        auto testo = testoDaJson(v["testo"]);
        if (!testo) return std::nullopt;
        r.testo = std::move(*testo);
    }
    if (d.argomenti == A::testoEAtteso) {
        // An older caller names nothing it expects: the method decides whether it may go on without.
        std::optional<std::string> atteso;
        if (!testoFacoltativo(v, "atteso", atteso)) return std::nullopt;
        // Absent, null and a sent empty text all arrive as the empty text, so the method cannot
        // tell them apart.
        r.atteso = atteso.value_or("");
    }
    return r;
}

json rispostaInJson(MetodoAiutante metodo, const RispostaAiutante& r) {
    // Starts as an object and not as null: an answer of the `errore` shape without an error is
    // written as {}, and rispostaDaJson() refuses anything that is not an object.
    json v = json::object();
    switch (descrizione(metodo).risposta) {
        case F::byteEdErrore:
            // Written even beside an error, since the reader requires it for this shape.
            v["byte"] = r.byte;
            scriviFacoltativo(v, "errore", r.errore);
            break;
        case F::errore: scriviFacoltativo(v, "errore", r.errore); break;
        case F::identificativoOErrore:
            scriviFacoltativo(v, "identificativo", r.identificativo);
            scriviFacoltativo(v, "errore", r.errore);
            // Text and size describe what was put away, so they go only with an identifier.
            if (r.identificativo) {
                v["testo"] = testoInJson(r.testo);
                scriviByteLetti(v, r);
            }
            break;
        case F::testoOErrore:
            // The error wins over the text: the reader refuses an answer that carries both.
            if (r.errore) {
                scriviFacoltativo(v, "errore", r.errore);
            } else {
                v["testo"] = testoInJson(r.testo);
                scriviByteLetti(v, r);
            }
            break;
        case F::testo: v["testo"] = testoInJson(r.testo); break;
        case F::pesi: v["pesi"] = r.pesi; break;
    }
    return v;
}

// Must be given the same method the request named, since the shape expected here comes from its
// row. Nothing means the answer cannot be used, which is different from an answer whose `errore`
// is filled.
std::optional<RispostaAiutante> rispostaDaJson(MetodoAiutante metodo, const json& v) {
    if (!v.is_object()) return std::nullopt;
    RispostaAiutante r;
    switch (descrizione(metodo).risposta) {
        case F::byteEdErrore: {
            const auto byte = intero(v, "byte");
            if (!byte || !testoFacoltativo(v, "errore", r.errore)) return std::nullopt;
            r.byte = *byte;
            break;
        }
        case F::errore:
            if (!testoFacoltativo(v, "errore", r.errore)) return std::nullopt;
            break;
        case F::identificativoOErrore:
            if (!testoFacoltativo(v, "identificativo", r.identificativo) || !testoFacoltativo(v, "errore", r.errore))
                return std::nullopt;
            // Exactly one of the two must be there. Equal has_value() means both or neither, and
            // such an answer says neither success nor failure.
            if (r.identificativo.has_value() == r.errore.has_value()) return std::nullopt;
            if (r.identificativo) {
                std::optional<std::string> letto;
                // The text may be missing and is then left empty; a text or a size of the wrong
                // shape still refuses the answer.
                if (!testoFacoltativo(v, "testo", letto) || !byteLetti(v, r)) return std::nullopt;
                r.testo = letto.value_or("");
            }
            break;
        case F::testoOErrore: {
            std::optional<std::string> testo;
            if (!testoFacoltativo(v, "testo", testo) || !testoFacoltativo(v, "errore", r.errore)) return std::nullopt;
            // An empty text is still a text here: {"testo": ""} is a success, {} is refused.
            if (testo.has_value() == r.errore.has_value()) return std::nullopt;
            if (testo && !byteLetti(v, r)) return std::nullopt;
            r.testo = testo.value_or("");
            break;
        }
        case F::testo: {
            if (!v.contains("testo")) return std::nullopt;
            auto testo = testoDaJson(v["testo"]);
            if (!testo) return std::nullopt;
            r.testo = std::move(*testo);
            break;
        }
        case F::pesi:
            if (!v.contains("pesi") || !v["pesi"].is_array()) return std::nullopt;
            // An empty list is a good answer, but one entry that is not a whole number refuses
            // them all, so positions in the list never shift.
            for (const auto& p : v["pesi"]) {
                if (!p.is_number_integer()) return std::nullopt;
                r.pesi.push_back(p.get<std::int64_t>());
            }
            break;
    }
    return r;
}

}  // namespace velto

/*
 * Checks each JSON field before converting it, so a bad record ends in an exception that names the
 * key rather than in a wrong value. The lookups settle whether a key is there, the converters
 * check type and range, and the short "Di" forms chain the two. The last two functions go the
 * other way and build JSON values from numbers and dates.
 */
#include "motore/Analisi/CampiJson.h"

#include <cmath>
#include <limits>

#include "motore/Analisi/TestiAnalisi.h"

namespace velto::campi {
namespace {

// Being noreturn, it lets the converters end on a refusal without a return value.
[[noreturn]] void rifiuta(const std::string& perche) { throw ErroreDecodifica(perche); }

std::string tipoErrato(const char* chiave, const char* atteso) {
    return testoValoreNon(chiave, atteso);
}

}  // namespace

const Json& oggetto(const Json& valore, const char* cosa) {
    if (!valore.is_object()) rifiuta(testoNonUnOggetto(cosa));
    return valore;
}

const Json& richiesto(const Json& o, const char* chiave) {
    auto it = o.find(chiave);
    if (it == o.end()) rifiuta(testoChiaveMancante(chiave));
    if (it->is_null()) rifiuta(testoChiaveNulla(chiave));
    return *it;
}

// The pointer aims into `o`, so it is good only while that object lives unchanged. Missing and
// null both give nullptr.
const Json* facoltativo(const Json& o, const char* chiave) {
    auto it = o.find(chiave);
    if (it == o.end() || it->is_null()) return nullptr;
    return &*it;
}

std::int64_t intero(const Json& v, const char* chiave) {
    // The library's integer test is also true for unsigned numbers, so those are excluded here and
    // get their own range check below.
    if (v.is_number_integer() && !v.is_number_unsigned()) return v.get<std::int64_t>();
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        // Without this check a value such as 9223372036854775808 would turn negative in the cast.
        if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return static_cast<std::int64_t>(u);
        rifiuta(tipoErrato(chiave, attesoInteroConSegno));
    }
    if (v.is_number_float()) {
        // A whole number written with a fraction part ("5.0") is still that number.
        const double d = v.get<double>();
        // The upper bound is strict because 2^63 is exact as a double but one above the largest
        // int64. The lower bound, -2^63, does fit and is accepted.
        if (std::isfinite(d) && d == std::trunc(d) && d >= -9223372036854775808.0 && d < 9223372036854775808.0)
            return static_cast<std::int64_t>(d);
    }
    rifiuta(tipoErrato(chiave, "intero"));
}

std::uint64_t senzaSegno(const Json& v, const char* chiave) {
    if (v.is_number_unsigned()) return v.get<std::uint64_t>();
    // Unsigned values have already returned, so what arrives here is stored as signed; a parsed -1
    // ends here.
    if (v.is_number_integer()) rifiuta(tipoErrato(chiave, "senza segno"));
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // 5.0 becomes 5, while 5.5, -1.0 and 2^64 fall through to the refusal.
        if (std::isfinite(d) && d == std::trunc(d) && d >= 0 && d < 18446744073709551616.0)
            return static_cast<std::uint64_t>(d);
    }
    rifiuta(tipoErrato(chiave, "intero senza segno"));
}

std::uint32_t senzaSegno32(const Json& v, const char* chiave) {
    const std::uint64_t u = senzaSegno(v, chiave);
    // 4294967295 passes and 4294967296 is refused instead of wrapping to 0.
    if (u > std::numeric_limits<std::uint32_t>::max()) rifiuta(tipoErrato(chiave, attesoInteroA32Bit));
    return static_cast<std::uint32_t>(u);
}

double reale(const Json& v, const char* chiave) {
    if (!v.is_number()) rifiuta(tipoErrato(chiave, "numerico"));
    // "1e999" reads as infinity: no date or duration can be that.
    const double d = v.get<double>();
    if (!std::isfinite(d)) rifiuta(tipoErrato(chiave, "finito"));
    return d;
}

bool booleano(const Json& v, const char* chiave) {
    if (!v.is_boolean()) rifiuta(tipoErrato(chiave, "booleano"));
    return v.get<bool>();
}

std::string testo(const Json& v, const char* chiave) {
    if (!v.is_string()) rifiuta(tipoErrato(chiave, "testo"));
    return v.get<std::string>();
}

std::vector<std::string> testi(const Json& v, const char* chiave) {
    if (!v.is_array()) rifiuta(tipoErrato(chiave, "lista"));
    std::vector<std::string> r;
    r.reserve(v.size());
    // One element that is not text refuses the whole list, under the list's key.
    for (const Json& e : v) r.push_back(testo(e, chiave));
    return r;
}

Momento momento(const Json& v, const char* chiave) { return {reale(v, chiave)}; }

std::int64_t interoDi(const Json& o, const char* k) { return intero(richiesto(o, k), k); }
double realeDi(const Json& o, const char* k) { return reale(richiesto(o, k), k); }
bool booleanoDi(const Json& o, const char* k) { return booleano(richiesto(o, k), k); }
std::string testoDi(const Json& o, const char* k) { return testo(richiesto(o, k), k); }
std::vector<std::string> testiDi(const Json& o, const char* k) { return testi(richiesto(o, k), k); }
Momento momentoDi(const Json& o, const char* k) { return momento(richiesto(o, k), k); }

std::optional<std::string> testoFacoltativo(const Json& o, const char* k) {
    // Only absence is forgiven: a value of the wrong type under an optional key still throws.
    if (const Json* v = facoltativo(o, k)) return testo(*v, k);
    return std::nullopt;
}

std::optional<Momento> momentoFacoltativo(const Json& o, const char* k) {
    if (const Json* v = facoltativo(o, k)) return momento(*v, k);
    return std::nullopt;
}

Json reale(double valore, const char* chiave) {
    // JSON has no infinity or NaN, and the library would write them as null, which `richiesto`
    // refuses when the record is read back.
    if (!std::isfinite(valore))
        throw ErroreCodifica(testoValoreNonFinito(chiave));
    return Json(valore);
}

Json momento(const Momento& m, const char* chiave) { return reale(m.secondiDal2001, chiave); }

}  // namespace velto::campi

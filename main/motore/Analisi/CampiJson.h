#pragma once
// Reading and writing the fields of the space records with the conventions of
// their JSON form: required keys present and not null, optional keys missing
// or null, unknown keys ignored, numbers checked to be whole and in range
// before conversion, dates as seconds since 2001.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "motore/Analisi/ErroreDecodifica.h"
#include "motore/Analisi/Momento.h"

namespace velto::campi {

using Json = nlohmann::ordered_json;

// Throws ErroreDecodifica unless `valore` is an object.
const Json& oggetto(const Json& valore, const char* cosa);
// The value under `chiave`: required ones throw when missing or null.
const Json& richiesto(const Json& oggetto, const char* chiave);
const Json* facoltativo(const Json& oggetto, const char* chiave);

// Conversions of one value (the key only names it in the message).
std::int64_t intero(const Json& valore, const char* chiave);
std::uint64_t senzaSegno(const Json& valore, const char* chiave);
std::uint32_t senzaSegno32(const Json& valore, const char* chiave);
double reale(const Json& valore, const char* chiave);
bool booleano(const Json& valore, const char* chiave);
std::string testo(const Json& valore, const char* chiave);
std::vector<std::string> testi(const Json& valore, const char* chiave);
Momento momento(const Json& valore, const char* chiave);

// The same, looked up in an object.
std::int64_t interoDi(const Json& o, const char* k);
double realeDi(const Json& o, const char* k);
bool booleanoDi(const Json& o, const char* k);
std::string testoDi(const Json& o, const char* k);
std::vector<std::string> testiDi(const Json& o, const char* k);
Momento momentoDi(const Json& o, const char* k);
std::optional<std::string> testoFacoltativo(const Json& o, const char* k);
std::optional<Momento> momentoFacoltativo(const Json& o, const char* k);

// Writing: a floating value that is not finite throws ErroreCodifica.
Json reale(double valore, const char* chiave);
Json momento(const Momento& m, const char* chiave);

}  // namespace velto::campi

#include "motore/Formato/FormatoData.h"

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <chrono>
#include <map>
#include <optional>
#include <memory>
#include <mutex>
#include <utility>

namespace velto {
namespace {

// ICU skeletons: the generator turns them into the locale's own pattern.
constexpr const char* scheletroNumerico = "yMdjmm";
constexpr const char* scheletroACampi = "yMMddJJmm";

// Building the locale's pattern loads a lot of locale data: each one is made once.
std::optional<icu::UnicodeString> modelloPer(const std::string& locale, const char* scheletro) {
    static std::mutex blocco;
    static std::map<std::pair<std::string, std::string>, icu::UnicodeString> fatti;
    std::lock_guard g(blocco);
    const auto chiave = std::make_pair(locale, std::string(scheletro));
    if (auto it = fatti.find(chiave); it != fatti.end()) return it->second;
    UErrorCode stato = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generatore(
        icu::DateTimePatternGenerator::createInstance(icu::Locale(locale.c_str()), stato));
    if (U_FAILURE(stato)) return std::nullopt;
    icu::UnicodeString modello = generatore->getBestPattern(icu::UnicodeString(scheletro), stato);
    if (U_FAILURE(stato)) return std::nullopt;
    return fatti.emplace(chiave, modello).first->second;
}

std::string formatta(Orologio::Istante t, const Lingua& l, const char* scheletro) {
    const auto modello = modelloPer(l.locale, scheletro);
    if (!modello) return {};
    UErrorCode stato = U_ZERO_ERROR;
    icu::SimpleDateFormat formato(*modello, icu::Locale(l.locale.c_str()), stato);
    if (U_FAILURE(stato)) return {};
    if (!l.fusoOrario.empty()) {
        formato.adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(l.fusoOrario)));
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
    icu::UnicodeString testo;
    formato.format(static_cast<UDate>(ms), testo);
    std::string fuori;
    testo.toUTF8String(fuori);
    return fuori;
}

}  // namespace

std::string dataNumerica(Orologio::Istante t, const Lingua& l) { return formatta(t, l, scheletroNumerico); }
std::string dataNumerica(Orologio::Istante t) { return dataNumerica(t, lingua()); }

std::string dataACampi(Orologio::Istante t, const Lingua& l) { return formatta(t, l, scheletroACampi); }
std::string dataACampi(Orologio::Istante t) { return dataACampi(t, lingua()); }

}  // namespace velto

#include "motore/Formato/FormatoData.h"

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <chrono>
#include <memory>

namespace velto {
namespace {

// ICU skeletons: the generator turns them into the locale's own pattern.
constexpr const char* scheletroNumerico = "yMdjmm";
constexpr const char* scheletroACampi = "yMMddJJmm";

std::string formatta(Orologio::Istante t, const Lingua& l, const char* scheletro) {
    UErrorCode stato = U_ZERO_ERROR;
    const icu::Locale locale(l.locale.c_str());
    std::unique_ptr<icu::DateTimePatternGenerator> generatore(
        icu::DateTimePatternGenerator::createInstance(locale, stato));
    if (U_FAILURE(stato)) return {};
    const icu::UnicodeString modello = generatore->getBestPattern(icu::UnicodeString(scheletro), stato);
    icu::SimpleDateFormat formato(modello, locale, stato);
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

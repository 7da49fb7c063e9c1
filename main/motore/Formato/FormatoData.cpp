/*
 * Formats instants through ICU. The display functions each pass a skeleton to formatta, which gets
 * a formatter from formatoPer, built by nuovoFormato on first use and then kept per thread. The
 * overloads without a Lingua ask lingua() at each call. dataPerNome stands apart: it has a fixed
 * pattern and builds its own formatter each time. When ICU cannot make a formatter, the result is
 * an empty string.
 */
#include "motore/Formato/FormatoData.h"

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <chrono>
#include <map>
#include <memory>
#include <tuple>

#include "motore/Formato/DataPerNome.h"

namespace velto {
namespace {

// ICU skeletons: the generator turns them into the locale's own pattern.
constexpr const char* scheletroNumerico = "yMdjmm";
// J asks for the locale's preferred hour cycle without its AM/PM marker, where j would include the
// marker; doubling it asks for two digits.
constexpr const char* scheletroACampi = "yMMddJJmm";
constexpr const char* scheletroEsteso = "yMMMMd";
constexpr const char* scheletroGiornoMese = "dMM";
constexpr const char* scheletroGiornoMeseEsteso = "MMMMd";
constexpr const char* scheletroAbbreviato = "yMMMd";
constexpr const char* scheletroAbbreviatoEOra = "yMMMdjmm";
constexpr const char* scheletroOra = "jmm";

std::unique_ptr<icu::SimpleDateFormat> nuovoFormato(const Lingua& l, const char* scheletro) {
    UErrorCode stato = U_ZERO_ERROR;
    const icu::Locale locale(l.locale.c_str());
    std::unique_ptr<icu::DateTimePatternGenerator> generatore(
        icu::DateTimePatternGenerator::createInstance(locale, stato));
    // Checked here because the generator is dereferenced next. The later check covers both the
    // pattern and the formatter, since ICU calls do nothing once the status holds a failure.
    if (U_FAILURE(stato)) return nullptr;
    const icu::UnicodeString modello = generatore->getBestPattern(icu::UnicodeString(scheletro), stato);
    auto formato = std::make_unique<icu::SimpleDateFormat>(modello, locale, stato);
    if (U_FAILURE(stato)) return nullptr;
    if (!l.fusoOrario.empty()) {
        // The formatter takes ownership of the zone, so it must not be deleted here. With an empty
        // fusoOrario, ICU's default zone stays in use.
        formato->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(l.fusoOrario)));
    }
    return formato;
}

// Making a formatter loads a lot of locale data, and ICU's date formatters may not be
// shared between threads: each thread keeps the ones it made.
icu::SimpleDateFormat* formatoPer(const Lingua& l, const char* scheletro) {
    // The skeleton is compared by address, not by text, so callers must pass the constants above;
    // equal text at another address would get a second formatter.
    thread_local std::map<std::tuple<std::string, std::string, const char*>, std::unique_ptr<icu::SimpleDateFormat>>
        fatti;
    auto& formato = fatti[std::make_tuple(l.locale, l.fusoOrario, scheletro)];
    // A failed build leaves a null entry, so the next call with the same key tries again.
    if (!formato) formato = nuovoFormato(l, scheletro);
    // The map keeps ownership: the pointer is for use on this thread and must not be deleted.
    return formato.get();
}

std::string formatta(Orologio::Istante t, const Lingua& l, const char* scheletro) {
    icu::SimpleDateFormat* formato = formatoPer(l, scheletro);
    if (!formato) return {};
    // UDate is a count of milliseconds since 1970, so finer parts of the instant are dropped.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
    icu::UnicodeString testo;
    formato->format(static_cast<UDate>(ms), testo);
    std::string fuori;
    testo.toUTF8String(fuori);
    return fuori;
}

}  // namespace

std::string dataNumerica(Orologio::Istante t, const Lingua& l) { return formatta(t, l, scheletroNumerico); }
// Locale and zone are part of the cache key, so when lingua() gives a different answer the text
// follows it without clearing anything.
std::string dataNumerica(Orologio::Istante t) { return dataNumerica(t, lingua()); }

std::string dataACampi(Orologio::Istante t, const Lingua& l) { return formatta(t, l, scheletroACampi); }
std::string dataACampi(Orologio::Istante t) { return dataACampi(t, lingua()); }

std::string dataEstesa(Orologio::Istante t, const Lingua& l) { return formatta(t, l, scheletroEsteso); }
std::string dataEstesa(Orologio::Istante t) { return dataEstesa(t, lingua()); }

std::string giornoEMese(Orologio::Istante t, const Lingua& l) { return formatta(t, l, scheletroGiornoMese); }
std::string giornoEMese(Orologio::Istante t) { return giornoEMese(t, lingua()); }

std::string giornoEMeseEsteso(Orologio::Istante t, const Lingua& l) { return formatta(t, l, scheletroGiornoMeseEsteso); }
std::string giornoEMeseEsteso(Orologio::Istante t) { return giornoEMeseEsteso(t, lingua()); }

std::string dataAbbreviata(Orologio::Istante t, const Lingua& l) { return formatta(t, l, scheletroAbbreviato); }
std::string dataAbbreviata(Orologio::Istante t) { return dataAbbreviata(t, lingua()); }

std::string dataAbbreviataEOra(Orologio::Istante t, const Lingua& l) { return formatta(t, l, scheletroAbbreviatoEOra); }
std::string dataAbbreviataEOra(Orologio::Istante t) { return dataAbbreviataEOra(t, lingua()); }

std::string oraBreve(Orologio::Istante t, const Lingua& l) { return formatta(t, l, scheletroOra); }
std::string oraBreve(Orologio::Istante t) { return oraBreve(t, lingua()); }

std::string dataPerNome(Orologio::Istante t) {
    const Lingua l = lingua();
    UErrorCode stato = U_ZERO_ERROR;
    // The POSIX locale keeps ASCII digits and the Gregorian calendar whatever the user's language;
    // year first and a 24-hour clock make the names sort by time. Two instants within the same
    // second give the same name.
    icu::SimpleDateFormat formato(icu::UnicodeString("yyyyMMdd-HHmmss"), icu::Locale("en_US_POSIX"), stato);
    if (U_FAILURE(stato)) return {};
    // Only the zone is taken from the user's settings.
    if (!l.fusoOrario.empty())
        formato.adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(l.fusoOrario)));
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
    icu::UnicodeString testo;
    formato.format(static_cast<UDate>(ms), testo);
    std::string fuori;
    testo.toUTF8String(fuori);
    return fuori;
}

}  // namespace velto

/*
 * Turns doubles into text along two separate routes. testoNumero goes through an ICU formatter
 * cached by formatterPer, and its short overload asks lingua() for the locale at each call.
 * cifreConVirgola uses neither ICU nor any locale: it prints with std::to_chars and swaps the
 * point for a comma.
 */
#include "motore/Formato/FormatoNumero.h"

#include <unicode/numberformatter.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <tuple>

#include "motore/Formato/Lingua.h"

namespace velto {

namespace {

// Making a formatter costs far more than using it: each thread keeps the ones it made.
const icu::number::LocalizedNumberFormatter& formatterPer(const std::string& locale, int cifre, bool fisse) {
    using namespace icu::number;
    // Map nodes never move, so the returned reference stays good while later formatters are added.
    thread_local std::map<std::tuple<std::string, int, bool>, LocalizedNumberFormatter> fatti;
    const auto chiave = std::make_tuple(locale, cifre, fisse);
    if (auto it = fatti.find(chiave); it != fatti.end()) return it->second;
    const Precision precisione = fisse ? Precision::fixedFraction(cifre) : Precision::minMaxFraction(0, cifre);
    return fatti
        .emplace(chiave, NumberFormatter::withLocale(icu::Locale(locale.c_str()))
                             .precision(precisione)
                             .roundingMode(UNUM_ROUND_HALFEVEN))
        .first->second;
}

}  // namespace

std::string testoNumero(double valore, int cifreDecimali, bool fisse, const std::string& locale) {
    using namespace icu::number;
    UErrorCode stato = U_ZERO_ERROR;
    const FormattedNumber fatto = formatterPer(locale, cifreDecimali, fisse).formatDouble(valore, stato);
    icu::UnicodeString testo = fatto.toString(stato);
    // One check covers both calls, because ICU functions do nothing once the status holds a
    // failure.
    if (U_FAILURE(stato)) return std::to_string(valore);
    std::string fuori;
    testo.toUTF8String(fuori);
    return fuori;
}

std::string testoNumero(double valore, int cifreDecimali, bool fisse) {
    return testoNumero(valore, cifreDecimali, fisse, lingua().locale);
}

std::string cifreConVirgola(double valore, int cifreDecimali) {
    if (!std::isfinite(valore)) valore = 0;
    // The largest double takes 309 integer digits; with sign and point, 89 places remain for the
    // fraction. Beyond that the result is an empty string.
    char cifre[400];
    const auto r = std::to_chars(cifre, cifre + sizeof cifre, valore, std::chars_format::fixed, cifreDecimali);
    std::string s(cifre, r.ec == std::errc() ? r.ptr : cifre);
    std::replace(s.begin(), s.end(), '.', ',');
    // With one digit, -0.04 prints as "-0,0" and leaves as "0,0".
    if (s.starts_with('-') && s.find_first_not_of("0,", 1) == std::string::npos) s.erase(0, 1);   // no "-0,0"
    return s;
}

}  // namespace velto

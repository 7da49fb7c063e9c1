#include "motore/Formato/FormatoNumero.h"

#include <unicode/numberformatter.h>

#include "motore/Formato/Lingua.h"

namespace velto {

std::string testoNumero(double valore, int cifreDecimali, bool fisse, const std::string& locale) {
    using namespace icu::number;
    UErrorCode stato = U_ZERO_ERROR;
    const Precision precisione = fisse ? Precision::fixedFraction(cifreDecimali)
                                       : Precision::minMaxFraction(0, cifreDecimali);
    const FormattedNumber fatto = NumberFormatter::withLocale(icu::Locale(locale.c_str()))
                                      .precision(precisione)
                                      .roundingMode(UNUM_ROUND_HALFEVEN)
                                      .formatDouble(valore, stato);
    icu::UnicodeString testo = fatto.toString(stato);
    if (U_FAILURE(stato)) return std::to_string(valore);
    std::string fuori;
    testo.toUTF8String(fuori);
    return fuori;
}

std::string testoNumero(double valore, int cifreDecimali, bool fisse) {
    return testoNumero(valore, cifreDecimali, fisse, lingua().locale);
}

}  // namespace velto

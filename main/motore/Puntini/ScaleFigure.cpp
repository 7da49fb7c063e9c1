/*
 * Chooses how much one dot stands for on disks and memory, reduces long value lists to columns,
 * and writes the captions that go with them. The scale functions return plain numbers, which the
 * writing functions turn into Italian text. Speeds, dates and times go through ICU with a given or
 * default locale, and the rest uses the program's own number formatting. Nothing is kept between
 * calls; odd input falls back to zero, to the unchanged name or to an empty string, depending on
 * the function.
 */
#include "motore/Puntini/ScaleFigure.h"

#include "motore/Formato/Conteggio.h"
#include "motore/Formato/FormatoNumero.h"
#include "motore/Puntini/TestiKit.h"
#include "piattaforma/Testo.h"

#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/numfmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <tuple>

namespace velto {

namespace {

std::string interoInCifre(double v) { return cifreConVirgola(v, 0); }

std::string conVirgola(double v, bool decimale) { return cifreConVirgola(v, decimale ? 1 : 0); }

// An empty name selects the process's default locale.
icu::Locale localeIcu(std::string_view nome) {
    return nome.empty() ? icu::Locale::getDefault() : icu::Locale(std::string(nome).c_str());
}

std::string inUtf8(const icu::UnicodeString& u) {
    std::string s;
    u.toUTF8String(s);
    return s;
}

}  // namespace

// Tries 1, 2, 5, 10, 20, 50 and so on GB per dot, with decimal gigabytes, and keeps the first step
// that brings the count within puntiMassimiDisco. If that limit were 100, a 900 GB disk would get
// 10 GB per dot and 90 dots.
ScalaDisco calcolaScalaDisco(std::int64_t totale, std::int64_t libero) {
    const double g = double(totale) / 1e9;
    double v = 1;
    if (g > puntiMassimiDisco) {
        static constexpr double passi[] = {2, 5, 10};
        for (double decina = 1;; decina *= 10) {
            bool trovato = false;
            for (double p : passi) {
                v = p * decina;
                if (g / v <= puntiMassimiDisco) {
                    trovato = true;
                    break;
                }
            }
            // The finiteness test ends the search if the step ever overflows to infinity.
            if (trovato || !std::isfinite(v)) break;
        }
    }
    return {totale, libero, v};
}

// The free space is what gets rounded, and the occupied dots are the remainder, so the two always
// add up to punti. With 50 dots of 10 GB and 120 GB free, 12 are free and 38 occupied.
int puntiOccupatiDisco(int punti, std::int64_t libero, double gigabytePerPunto) {
    const double liberi = static_cast<double>(std::max<std::int64_t>(libero, 0)) / 1e9 / gigabytePerPunto;
    // The division above may already have produced infinity or NaN from a zero step; both are
    // caught here before the cast to int.
    if (!(gigabytePerPunto > 0) || !std::isfinite(liberi)) return 0;
    // Capping the free dots at punti keeps the occupied count from going below 0 when more space
    // is free than the dots represent.
    return punti - static_cast<int>(std::min<double>(std::round(liberi), std::max(punti, 0)));
}

// Doubles the size of a dot until the count fits, so s is a power of two. If the limit were 32, 64
// units of memory would become 32 dots of 2.
ScalaMemoria calcolaScalaMemoria(std::uint64_t byte) {
    const double g = double(byte) / byteGigabyteMemoria;
    double s = 1;
    while (g / s > puntiMassimiMemoria) s *= 2;
    const double punti = std::round(g / s);
    // Even a tiny or zero amount shows one dot.
    return {std::max(static_cast<int>(punti), 1), s};
}

std::string scriviScalaPuntino(double gb) {
    if (gb == 1) return unPuntinoUnGigabyte;
    // The fraction is dropped, not rounded, and a value that is not finite is written as 0.
    const double intero = std::isfinite(gb) ? std::trunc(gb) : 0;
    return unPuntino + interoInCifre(intero) + " GB";
}

namespace {
// A count of tenths rounded half away from zero, written as units with a
// comma when not whole (the tenths are divided straight from the bytes, so no
// product by ten drifts across a half).
std::string decimiConVirgola(double decimi) {
    const double t = std::round(decimi) / 10;
    // The decimal appears only when there is one to show: 15 tenths are written with it, 20 tenths
    // as a plain 2.
    return conVirgola(t, t != std::trunc(t));
}
}  // namespace

std::string scriviGigabyte(double gb) {
    if (gb == 1) return unGigabyte;
    if (!std::isfinite(gb)) return "0 GB";
    // Truncated, so 999.9 stays at 999 GB and does not read as 1000.
    if (gb < 1000) return interoInCifre(std::trunc(gb)) + " GB";
    // Dividing by 100 gives tenths of a terabyte: 1550 GB is 15.5 tenths, rounded to 16 and
    // written as 1.6 with a comma.
    return decimiConVirgola(gb / 100) + " TB";
}


std::vector<double> raggruppaInMedie(const std::vector<double>& valori, int colonne) {
    const std::size_t c = valori.size();
    const std::size_t n = static_cast<std::size_t>(std::max(colonne, 1));
    if (c <= n) return valori;
    // The group size is rounded up so that the columns never exceed n, though they can be fewer: 9
    // values for 8 columns make pairs and give 5 columns.
    const std::size_t k = (c + n - 1) / n;
    if (k <= 1) return valori;
    std::vector<double> medie;
    medie.reserve((c + k - 1) / k);
    for (std::size_t inizio = 0; inizio < c; inizio += k) {
        const std::size_t fine = std::min(inizio + k, c);
        double somma = 0;
        for (std::size_t i = inizio; i < fine; ++i) somma += valori[i];
        // The last group may be short, so it is divided by its own length; 10 values in groups of
        // 3 leave one value alone at the end.
        medie.push_back(somma / double(fine - inizio));
    }
    return medie;
}

std::string scriviCore(int core, int colonne) {
    colonne = std::max(colonne, 1);
    if (colonne < core) {
        // The same rounding up as in raggruppaInMedie, so the caption states the grouping that is
        // drawn. With 10 cores and 4 columns, k is 3.
        const int k = (core + colonne - 1) / colonne;
        if (k > 1) return std::to_string(core) + coreUnaColonnaOgni + std::to_string(k);
    }
    return std::to_string(std::max(core, 1)) + " core";
}

std::string scriviCifraVelocita(double megabit, std::string_view localita) {
    if (!std::isfinite(megabit)) return "0";
    // From 100 upwards the locale is not used and the program's own digits are written.
    if (megabit >= 100) return interoInCifre(std::round(megabit));
    UErrorCode stato = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> f(icu::NumberFormat::createInstance(localeIcu(localita), stato));
    if (U_FAILURE(stato) || !f) return conVirgola(megabit, megabit < 10);
    // The digits are chosen before rounding, so 9.96 keeps its decimal and shows as ten with a
    // zero tenth.
    const int cifre = megabit < 10 ? 1 : 0;
    f->setMinimumFractionDigits(cifre);
    f->setMaximumFractionDigits(cifre);
    // ICU rounds halves to even by default, which would turn 42.5 into 42; this gives 43.
    f->setRoundingMode(icu::NumberFormat::kRoundHalfUp);
    icu::UnicodeString testo;
    f->format(megabit, testo);
    return inUtf8(testo);
}

namespace {

// Accepts a word that starts with an uppercase letter and contains no digit or other number
// character. Stepping by code point keeps characters outside the basic plane whole.
bool parolaDiNome(const icu::UnicodeString& parola) {
    if (parola.isEmpty() || !u_isupper(parola.char32At(0))) return false;
    for (int32_t i = 0; i < parola.length(); i = parola.moveIndex32(i, 1)) {
        const int8_t tipo = u_charType(parola.char32At(i));
        if (tipo == U_DECIMAL_DIGIT_NUMBER || tipo == U_LETTER_NUMBER || tipo == U_OTHER_NUMBER) return false;
    }
    return true;
}

// Requires one to three words that all pass parolaDiNome; repeated spaces are skipped without
// being counted.
bool soloNomiDiPersona(std::string_view testo) {
    int parole = 0;
    std::size_t i = 0;
    while (i < testo.size()) {
        // At the last word find returns npos, which min turns into the end of the text.
        const std::size_t fine = std::min(testo.find(' ', i), testo.size());
        if (fine > i) {
            if (++parole > 3) return false;
            const auto p = icu::UnicodeString::fromUTF8(icu::StringPiece(testo.data() + i, int32_t(fine - i)));
            if (!parolaDiNome(p)) return false;
        }
        i = fine + 1;
    }
    return parole >= 1;
}

std::optional<std::string> dopoGenitivo(std::string_view nome, std::string_view apostrofo) {
    const std::size_t at = nome.find(apostrofo);
    if (at == std::string_view::npos) return std::nullopt;
    // The owner must be a single word at the start; a space before the apostrophe means the
    // genitive belongs to something else, and the name is left alone.
    if (nome.substr(0, at).find(' ') != std::string_view::npos) return std::nullopt;
    return std::string(nome.substr(at + apostrofo.size()));
}

}  // namespace

std::string togliProprietario(std::string_view nome) {
    // The last " di " is used, so earlier ones stay in the name. "Computer di Casa" becomes
    // "Computer", while "Disco di 2 TB" is kept because "2" does not pass as a name.
    const std::size_t di = nome.rfind(" di ");
    if (di != std::string_view::npos && di > 0 && soloNomiDiPersona(nome.substr(di + 4)))
        return std::string(nome.substr(0, di));
    if (auto r = dopoGenitivo(nome, "'s ")) return *r;
    // The same test with the typographic apostrophe.
    if (auto r = dopoGenitivo(nome, "\u2019s ")) return *r;
    return std::string(nome);
}

std::string scriviQuando(std::chrono::system_clock::time_point data, std::chrono::system_clock::time_point adesso,
                         std::string_view localita, std::string_view fusoOrario) {
    const icu::Locale loc = localeIcu(localita);
    std::unique_ptr<icu::TimeZone> fuso(fusoOrario.empty()
                                            ? icu::TimeZone::createDefault()
                                            : icu::TimeZone::createTimeZone(
                                                  icu::UnicodeString::fromUTF8(std::string(fusoOrario))));
    auto millisecondi = [](std::chrono::system_clock::time_point t) {
        return UDate(std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count());
    };
    UErrorCode stato = U_ZERO_ERROR;
    // The calendar takes ownership of the zone it receives, so it gets a clone and fuso stays
    // usable for the formatters.
    std::unique_ptr<icu::Calendar> cal(icu::Calendar::createInstance(fuso->clone(), loc, stato));
    std::unique_ptr<icu::DateFormat> ora(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, loc));
    if (U_FAILURE(stato) || !cal || !ora) return {};
    ora->setTimeZone(*fuso);
    icu::UnicodeString testoOra;
    ora->format(millisecondi(data), testoOra);

    auto giorno = [&](UDate quando) {
        cal->setTime(quando, stato);
        // Era, year and day of the year together identify a calendar day in the chosen zone,
        // whatever the hour.
        return std::tuple(cal->get(UCAL_ERA, stato), cal->get(UCAL_YEAR, stato), cal->get(UCAL_DAY_OF_YEAR, stato));
    };
    const auto delGiorno = giorno(millisecondi(data));
    const auto oggi = giorno(millisecondi(adesso));
    cal->setTime(millisecondi(adesso), stato);
    // Steps back one calendar day instead of 24 hours, which could miss yesterday when a clock
    // change makes a day shorter or longer.
    cal->add(UCAL_DATE, -1, stato);
    const auto ieri = giorno(cal->getTime(stato));
    if (delGiorno == oggi) return "oggi alle " + inUtf8(testoOra);
    if (delGiorno == ieri) return "ieri alle " + inUtf8(testoOra);

    std::unique_ptr<icu::DateTimePatternGenerator> gen(icu::DateTimePatternGenerator::createInstance(loc, stato));
    if (U_FAILURE(stato) || !gen) return {};
    // Lets the locale decide the order and separators of day and month; the year is not requested.
    // Future dates beyond today also reach this form.
    const icu::UnicodeString schema = gen->getBestPattern(icu::UnicodeString(u"dMM"), stato);
    icu::SimpleDateFormat giornoMese(schema, loc, stato);
    if (U_FAILURE(stato)) return {};
    giornoMese.setTimeZone(*fuso);
    icu::UnicodeString testoData;
    giornoMese.format(millisecondi(data), testoData);
    return "il " + inUtf8(testoData) + " alle " + inUtf8(testoOra);
}

std::string elencaPrimiTre(const std::vector<std::string>& nomi) {
    std::string testo;
    // Five names give the first three separated by commas, then the text that eAltre makes for the
    // other 2.
    for (std::size_t i = 0; i < nomi.size() && i < 3; ++i) testo += (i ? ", " : "") + nomeSenzaEquivoci(nomi[i]);
    if (nomi.size() > 3) testo += " " + eAltre(static_cast<std::int64_t>(nomi.size() - 3));
    return testo;
}

}  // namespace velto

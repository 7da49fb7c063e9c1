/*
 * Converts between clock instants and fixed-width UTC text, checking shape and then ranges before
 * an instant is built.
 */
#include "motore/Formato/DataIso.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace velto {

namespace {
constexpr int annoMinimo = 1678;
constexpr int annoMassimo = 2261;
}  // namespace

std::string dataIso(Orologio::Istante t) {
    // Floor, not truncation: half a second before 1970 reads 23:59:59 of the day before, not
    // 00:00:00.
    const std::time_t s = std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(t));
    std::tm tm{};
    gmtime_r(&s, &tm);
    char testo[32];
    std::strftime(testo, sizeof testo, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return testo;
}

std::optional<Orologio::Istante> dataDaIso(const std::string& t) {
    std::tm tm{};
    int n = 0;
    // %n is not counted among the six fields; n stays 0 unless the final Z matched.
    if (t.size() != 20 || std::sscanf(t.c_str(), "%4d-%2d-%2dT%2d:%2d:%2dZ%n", &tm.tm_year, &tm.tm_mon, &tm.tm_mday,
                                      &tm.tm_hour, &tm.tm_min, &tm.tm_sec, &n) != 6 || n != 20)
        return std::nullopt;
    // The clock counts nanoseconds in 64 bits: a year past 2261 (or before 1678) would overflow it.
    if (tm.tm_year < annoMinimo || tm.tm_year > annoMassimo || tm.tm_mon < 1 || tm.tm_mon > 12 || tm.tm_mday < 1 ||
        tm.tm_mday > 31 || tm.tm_hour < 0 || tm.tm_hour > 23 || tm.tm_min < 0 || tm.tm_min > 59 || tm.tm_sec < 0 ||
        tm.tm_sec > 60)
        return std::nullopt;
    // std::tm counts years from 1900 and months from 0: 2026-03 becomes 126 and 2.
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    return std::chrono::system_clock::from_time_t(timegm(&tm));
}

}  // namespace velto

#pragma once
// A date of the space records: seconds since 2001-01-01 00:00:00 UTC as a
// double, the form the records carry in JSON. Kept as that double (not as a
// clock tick) so that a record read back compares equal to the one written.
#include <compare>

#include "piattaforma/Orologio.h"

namespace velto {

struct Momento {
    // Seconds between 1970-01-01 and 2001-01-01.
    static constexpr double differenza1970 = 978307200.0;

    double secondiDal2001 = 0;

    static Momento da(Orologio::Istante t) { return {velto::secondiDal1970(t) - differenza1970}; }
    static Momento adesso() { return da(orologio().adesso()); }
    Orologio::Istante istante() const { return istanteDaSecondi(secondiDal2001 + differenza1970); }
    double secondiDal1970() const { return secondiDal2001 + differenza1970; }

    auto operator<=>(const Momento&) const = default;
};

}  // namespace velto

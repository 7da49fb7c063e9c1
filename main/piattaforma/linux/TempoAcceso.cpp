/*
 * Reads the seconds since boot from CLOCK_BOOTTIME, which also counts time spent suspended.
 */
#include "piattaforma/TempoAcceso.h"

#include <ctime>

namespace velto {

std::optional<double> secondiDallAvvio() {
    timespec t{};
    if (::clock_gettime(CLOCK_BOOTTIME, &t) != 0) return std::nullopt;
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

}  // namespace velto

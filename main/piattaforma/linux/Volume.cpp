/*
 * Reports the space of a volume through a replaceable reader, which starts out as the statvfs one,
 * and derives used figures from it.
 */
#include "piattaforma/Volume.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <memory>

#include "piattaforma/Sostituibile.h"

namespace velto {
namespace {

// Readers on other threads take the current one through an atomic pointer.
Sostituibile<const LettoreVolume>& lettori() {
    static Sostituibile<const LettoreVolume> s(
        []() -> std::shared_ptr<const LettoreVolume> { return std::make_shared<const LettoreVolume>(spazioVolumeDelSistema); });
    return s;
}

}  // namespace

std::optional<SpazioVolume> spazioVolume(const std::filesystem::path& percorso) { return lettori().attuale()(percorso); }

void impostaLettoreVolume(LettoreVolume lettore) {
    lettori().imposta(lettore ? std::make_shared<const LettoreVolume>(std::move(lettore)) : nullptr);
}

std::optional<SpazioVolume> spazioVolumeDelSistema(const std::filesystem::path& percorso) {
    struct statvfs v;
    if (statvfs(percorso.c_str(), &v) != 0) return std::nullopt;
    // statvfs counts blocks in f_frsize units; f_bsize stands in when that is zero.
    const auto blocco = static_cast<std::int64_t>(v.f_frsize ? v.f_frsize : v.f_bsize);
    // The fields are unsigned, so a plain subtraction would wrap if f_bavail were the larger.
    const auto riservati = v.f_bfree > v.f_bavail ? v.f_bfree - v.f_bavail : 0;
    return SpazioVolume{static_cast<std::int64_t>(v.f_blocks) * blocco, static_cast<std::int64_t>(v.f_bavail) * blocco,
                        static_cast<std::int64_t>(riservati) * blocco};
}

// Reserved space counts as free here: total 100, available 60 and reserved 5 give 35, where
// spazioOccupato gives 40. Clamping keeps odd readings from producing a negative result.
std::int64_t spazioUsato(const SpazioVolume& v) {
    const std::int64_t totale = std::max<std::int64_t>(v.totale, 0);
    const std::int64_t liberi = std::clamp<std::int64_t>(v.disponibile, 0, totale) + std::clamp<std::int64_t>(v.riservato, 0, totale);
    return std::max<std::int64_t>(totale - liberi, 0);
}

std::int64_t spazioOccupato(const SpazioVolume& v) {
    const std::int64_t totale = std::max<std::int64_t>(v.totale, 0);
    return totale - std::clamp<std::int64_t>(v.disponibile, 0, totale);
}

}  // namespace velto

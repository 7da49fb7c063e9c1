/*
 * Sums an app's size with its leftovers' and hashes both value types field by field. Each hash
 * threads one seed through mescola, so the result depends on the values and on their order.
 */
#include "motore/Disinstalla/Resto.h"

#include <cstdlib>
#include <functional>

#include "piattaforma/Luoghi.h"

namespace velto {

namespace {

// Folds one more field into a running hash (the boost-style mix).
template <typename T>
void mescola(std::size_t& seme, const T& valore) {
    // The shifts bring the earlier seed into each step, so two fields that swap values, such as
    // root and personale, normally give a different hash.
    seme ^= std::hash<T>{}(valore) + 0x9e3779b97f4a7c15ULL + (seme << 6) + (seme >> 2);
}

}  // namespace

std::int64_t Disinstallazione::byteTotali() const {
    std::int64_t totale = app.byte;
    for (const Resto& r : resti) {
        if (__builtin_add_overflow(totale, r.byte, &totale)) std::abort();
    }
    return totale;
}

std::filesystem::path cartellaLibreria() { return luoghi().casa / "Library"; }

}  // namespace velto

std::size_t std::hash<velto::AppDaTogliere>::operator()(const velto::AppDaTogliere& a) const noexcept {
    std::size_t seme = 0;
    velto::mescola(seme, a.percorso);
    velto::mescola(seme, a.nome);
    velto::mescola(seme, a.bid);
    velto::mescola(seme, a.versione);
    velto::mescola(seme, a.byte);
    // Presence is mixed in by itself because the value can be read only when there is one.
    velto::mescola(seme, a.ultimoUso.has_value());
    if (a.ultimoUso) velto::mescola(seme, a.ultimoUso->secondiDal2001);
    velto::mescola(seme, a.tua);
    velto::mescola(seme, a.diSistema);
    velto::mescola(seme, a.casa);
    velto::mescola(seme, a.desktop.has_value());
    if (a.desktop) {
        velto::mescola(seme, static_cast<int>(a.desktop->tipo));
        velto::mescola(seme, a.desktop->idDesktop);
        velto::mescola(seme, a.desktop->fileDesktop);
        velto::mescola(seme, a.desktop->debian);
        velto::mescola(seme, a.desktop->eseguibile);
    }
    return seme;
}

// Covers the same fields as the defaulted operator==. A hash may leave out a compared field, but
// must not add one that equality ignores, or equal leftovers could hash differently.
std::size_t std::hash<velto::Resto>::operator()(const velto::Resto& r) const noexcept {
    std::size_t seme = 0;
    velto::mescola(seme, r.percorso);
    velto::mescola(seme, r.categoria);
    velto::mescola(seme, r.byte);
    velto::mescola(seme, r.root);
    velto::mescola(seme, r.personale);
    velto::mescola(seme, r.label);
    velto::mescola(seme, r.sistema);
    velto::mescola(seme, r.pacchetto);
    velto::mescola(seme, r.soloNome);
    velto::mescola(seme, r.usatoDa);
    return seme;
}

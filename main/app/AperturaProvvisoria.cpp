/*
 * Sorts the start of this process into one of three modes from its arguments and remembers the
 * result in a function-local static. An empty optional means that nothing has been decided yet,
 * and readers then get aMano.
 */
#include "app/AperturaProvvisoria.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "piattaforma/Argomenti.h"

namespace velto {
namespace {

std::optional<ModoAperturaProvvisorio>& modo() {
    static std::optional<ModoAperturaProvvisorio> m;
    return m;
}

}  // namespace

void registraAperturaProvvisoria() {
    // A stored aMano counts as decided too, because the test is on the optional and not on its
    // value.
    if (modo()) return;
    const auto& tutti = argomentiProcesso();
    std::vector<std::string> resto;
    for (std::size_t i = 1; i < tutti.size(); ++i) {
        const std::string& a = tutti[i];
        if (a.starts_with("-psn_") || a.starts_with("-NS") || a.starts_with("-Apple")) continue;
        resto.push_back(a);
    }
    // With "-NSx" alone resto is empty and the result is aMano; "-x --dopo-riavvio" gives
    // riavvioSilenzioso because this test comes before the one for leftovers.
    if (std::find(resto.begin(), resto.end(), "--dopo-riavvio") != resto.end())
        modo() = ModoAperturaProvvisorio::riavvioSilenzioso;
    else if (!resto.empty())
        modo() = ModoAperturaProvvisorio::copiaDiProva;
    else
        modo() = ModoAperturaProvvisorio::aMano;
}

ModoAperturaProvvisorio modoAperturaProvvisorio() { return modo().value_or(ModoAperturaProvvisorio::aMano); }

std::string_view etichettaApertura(ModoAperturaProvvisorio m) {
    switch (m) {
        case ModoAperturaProvvisorio::aMano: return "a mano";
        case ModoAperturaProvvisorio::accensione: return "accensione";
        case ModoAperturaProvvisorio::riavvioSilenzioso: return "riavvio silenzioso";
        case ModoAperturaProvvisorio::copiaDiProva: return "copia di prova con opzioni";
    }
    return "a mano";
}

}  // namespace velto

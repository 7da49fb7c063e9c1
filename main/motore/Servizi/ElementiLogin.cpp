#include "motore/Servizi/ElementiLogin.h"

#include <algorithm>

#include "motore/Avvio/AvvioAllAccesso.h"
#include "motore/Pulizia/Registro.h"
#include "motore/Servizi/TestiServizi.h"
#include "piattaforma/ElementiAccesso.h"
#include "piattaforma/Minuscolo.h"
#include "piattaforma/Testo.h"

namespace velto::ElementiLogin {
namespace {

bool ancoraAttiva(const std::string& voce) {
    const auto l = leggiVociAccesso();
    return std::any_of(l.voci.begin(), l.voci.end(), [&](const VoceAccesso& v) { return v.id == voce; });
}

// The name the person saw for an entry (read before it changes), else its file name.
std::string nomeDellaVoce(const std::string& voce) {
    const auto l = leggiVociAccesso();
    for (const auto* elenco : {&l.spente, &l.voci})
        for (const VoceAccesso& v : *elenco)
            if (v.id == voce) return v.nome;
    return voce;
}

}  // namespace

Lettura leggi() {
    auto l = leggiVociAccesso();
    if (l.errore) return Errore{Errore::Tipo::altro, *l.errore};
    std::vector<ElementoLogin> elementi;
    for (auto& v : l.voci) elementi.push_back({v.nome, v.programma, false, v.id, false, v.comando});
    for (auto& v : l.spente) elementi.push_back({v.nome, v.programma, false, v.id, true, v.comando});
    std::stable_sort(elementi.begin(), elementi.end(), [](const ElementoLogin& a, const ElementoLogin& b) {
        return minuscolo(a.nome) < minuscolo(b.nome);
    });
    return elementi;
}

std::pair<std::vector<std::string>, std::vector<std::string>> togli(const std::vector<ElementoLogin>& elementi) {
    std::vector<std::string> tolti, saltati;
    for (const auto& e : elementi) {
        const auto motivo = spegniVoceAccesso(e.voce);
        if (!motivo && !ancoraAttiva(e.voce)) {
            tolti.push_back(e.nome);
            if (eVoceAvvioVelto(e.voce)) ricordaAvvioAllAccesso(false);
        } else saltati.push_back(nomeSenzaEquivoci(e.nome) + ": " + motivo.value_or(siApreAncoraAllAccesso));
    }
    std::vector<std::string> righe;
    for (const auto& n : tolti) righe.push_back(nonSiAprePiuDaSola + nomeSenzaEquivoci(n));
    for (const auto& s : saltati) righe.push_back("SALTATA: " + s);
    scriviNelRegistro(sezioneAppTolteDallAccesso, righe);
    return {tolti, saltati};
}

std::optional<std::string> rimetti(const std::string& voce) {
    std::optional<std::string> motivo = riaccendiVoceAccesso(voce);
    if (!motivo && !ancoraAttiva(voce)) motivo = nonSiApreAncoraAllAccesso;
    if (!motivo && eVoceAvvioVelto(voce)) ricordaAvvioAllAccesso(true);
    // Switching back on is logged as switching off is, by the item's name.
    const std::string nome = nomeSenzaEquivoci(nomeDellaVoce(voce));
    scriviNelRegistro(sezioneAppRimesseAllAccesso,
                      {motivo ? "SALTATA: " + nome + ": " + *motivo : siApreDiNuovoDaSola + nome});
    return motivo;
}

}  // namespace velto::ElementiLogin

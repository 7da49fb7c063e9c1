/*
 * Lists the desktop's autostart entries as login items and switches them off or back on. Each read
 * starts from leggiVociAccesso, whose three lists (open at login, taken off, other desktops)
 * become one list of ElementoLogin sorted by name. A switch acts on the entry's file name, then
 * the entries are read again: that second reading, not only the switch's own answer, decides
 * whether it worked. Both directions end by writing their lines to the cleaning log.
 */
#include "motore/Servizi/ElementiLogin.h"

#include <algorithm>
#include <filesystem>

#include "motore/Avvio/AvvioAllAccesso.h"
#include "motore/NomiApp/NomiDelleApp.h"
#include "motore/Pulizia/Registro.h"
#include "motore/Servizi/TestiServizi.h"
#include "piattaforma/ElementiAccesso.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Minuscolo.h"
#include "piattaforma/Testo.h"

namespace velto::ElementiLogin {
namespace {

// Looks only among the entries that open at login; one taken off or meant for another desktop
// counts as not active.
bool ancoraAttiva(const std::string& voce) {
    const auto l = leggiVociAccesso();
    return std::any_of(l.voci.begin(), l.voci.end(), [&](const VoceAccesso& v) { return v.id == voce; });
}

// An entry that starts an installed app goes by that app's name, as every
// other view calls it: an AppImage's own entry often carries its file's name.
std::string nomeMostrato(const VoceAccesso& v, const NomiDelleApp& nomi) {
    // The entry's file name is tried first as an app id, so "foo.desktop" is looked up as "foo".
    // Only when no app has that id does the program's path decide, and the entry's own name is the
    // last resort.
    constexpr std::string_view estensione = ".desktop";
    if (v.id.ends_with(estensione))
        if (auto n = nomi.dellId(v.id.substr(0, v.id.size() - estensione.size()))) return *n;
    if (!v.programma.starts_with('/')) return v.nome;
    // The entries' programs are the files a process runs: links resolved.
    const auto programma = luoghi().diSistema(v.programma);
    std::error_code e;
    // The error_code overload keeps a program that is gone from throwing; the unresolved path is
    // then looked up instead.
    const auto vero = std::filesystem::canonical(programma, e);
    return nomi.delProgramma(e ? programma.string() : vero.string()).value_or(v.nome);
}

// The name the person saw for an entry (read before it changes), else its file name.
std::string nomeDellaVoce(const std::string& voce) {
    const auto l = leggiVociAccesso();
    const auto nomi = NomiDelleApp::delDesktop();
    for (const auto* elenco : {&l.spente, &l.voci, &l.altroDesktop})
        for (const VoceAccesso& v : *elenco)
            if (v.id == voce) return nomeMostrato(v, nomi);
    return voce;
}

}  // namespace

Lettura leggi() {
    auto l = leggiVociAccesso();
    if (l.errore) return Errore{Errore::Tipo::altro, *l.errore};
    std::vector<ElementoLogin> elementi;
    const auto nomi = NomiDelleApp::delDesktop();
    for (auto& v : l.voci) elementi.push_back({nomeMostrato(v, nomi), v.programma, false, v.id, false, v.comando});
    for (auto& v : l.spente) elementi.push_back({nomeMostrato(v, nomi), v.programma, false, v.id, true, v.comando});
    for (auto& v : l.altroDesktop)
        elementi.push_back({nomeMostrato(v, nomi), v.programma, false, v.id, false, v.comando, true});
    // The sort is stable, so entries whose names differ only in case keep the order they were
    // added in: open, taken off, other desktops.
    std::stable_sort(elementi.begin(), elementi.end(), [](const ElementoLogin& a, const ElementoLogin& b) {
        return minuscolo(a.nome) < minuscolo(b.nome);
    });
    return elementi;
}

std::pair<std::vector<std::string>, std::vector<std::string>> togli(const std::vector<ElementoLogin>& elementi) {
    std::vector<std::string> tolti, saltati;
    for (const auto& e : elementi) {
        // Both tests must hold: no reason came back and the entry is gone from a new reading. If
        // the switch reports nothing but the entry is still there, the general "still opens" text
        // becomes the reason.
        const auto motivo = spegniVoceAccesso(e.voce);
        if (!motivo && !ancoraAttiva(e.voce)) {
            tolti.push_back(e.nome);
            // The remembered setting changes only after the switch is confirmed, so a failed one
            // leaves it as it was.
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
    // A switch that reports success but leaves the entry out of the active ones is turned into a
    // failure here, before the setting is touched.
    if (!motivo && !ancoraAttiva(voce)) motivo = nonSiApreAncoraAllAccesso;
    if (!motivo && eVoceAvvioVelto(voce)) ricordaAvvioAllAccesso(true);
    // Switching back on is logged as switching off is, by the item's name.
    const std::string nome = nomeSenzaEquivoci(nomeDellaVoce(voce));
    scriviNelRegistro(sezioneAppRimesseAllAccesso,
                      {motivo ? "SALTATA: " + nome + ": " + *motivo : siApreDiNuovoDaSola + nome});
    return motivo;
}

}  // namespace velto::ElementiLogin

/*
 * Turns what a check measured into the rows of its space and security sections, each with a label,
 * a value and a level that says how serious it is. The space rows weigh filtered sets of items;
 * the protection rows share one on/off wording; the rules row is built from a count and then
 * corrected once the scan's result is known. Nothing is kept between calls, so the same input
 * gives the same rows. After a quarantine MotoreControlli keeps at most the first five security
 * rows and appends fresh antivirus rows, so the number of rows ahead of those matters.
 */
#include "motore/Controlli/RigheControllo.h"

#include <cmath>

#include "motore/Controlli/LimitiControllo.h"
#include "motore/Controlli/TestiControllo.h"
#include "motore/Formato/Conteggio.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/Formato/FormatoNumero.h"
#include "piattaforma/Minuscolo.h"
#include "piattaforma/Testo.h"

namespace velto {

namespace {

using Livello = RigaRisultato::Livello;
using namespace limiti_controllo;

// An item without an app never matches; otherwise the name is lowered first, so capitals make no
// difference.
bool contieneClaude(const std::optional<std::string>& app) {
    if (!app) return false;
    return minuscolo(*app).find("claude") != std::string::npos;
}

// The filter is a plain function pointer, so the lambdas passed here cannot capture anything. The
// order of the analysis is kept.
std::vector<VoceSpazio> vociDove(const AnalisiSpazio& a, bool (*tieni)(const VoceSpazio&)) {
    std::vector<VoceSpazio> scelte;
    for (const VoceSpazio& v : a.voci)
        if (tieni(v)) scelte.push_back(v);
    return scelte;
}

// Zero and negative sums both read "niente", so a size below nothing is never shown.
std::string byteONiente(std::int64_t b) { return b < 1 ? "niente" : testoByte(b); }

// Gives exactly one row, the first case that holds: missing access, a heavy app, space the system
// can free, then the analysis time. Missing access comes first because the other figures would
// rest on a partial view.
RigaRisultato terzaRigaSpazio(const AnalisiSpazio& a) {
    if (!a.accessoCompleto) {
        // With 500 used and 420 seen, 80 stay hidden. When more was seen than is used the
        // difference is negative, and the row shows 0.
        const std::int64_t nascosto = a.usato - a.visto;
        return RigaRisultato::nuova(rigaNonVedoSenzaAccesso, testoByte(nascosto < 1 ? 0 : nascosto), Livello::attenzione);
    }
    // Only the first entry is read, so the row names the heaviest app only if datiApp arrives with
    // the heaviest first. The empty check must come before front().
    if (!a.datiApp.empty() && a.datiApp.front().byte >= sogliaAppPesanteByte)
        return RigaRisultato::nuova(nomeSenzaEquivoci(a.datiApp.front().nome) + " tiene", testoByte(a.datiApp.front().byte),
                                    Livello::attenzione);
    if (a.eliminabileDaMacOS >= sogliaLiberaDaSolaByte)
        return RigaRisultato::nuova(liberaDaSolo, testoByte(a.eliminabileDaMacOS), Livello::info);
    // Casting a NaN or an infinity to an integer is undefined, so such a duration counts as 0; 2.5
    // seconds round to 3.
    const double secondi = std::isfinite(a.durata) ? std::round(a.durata) : 0.0;
    return RigaRisultato::nuova("Analisi", conteggio(static_cast<std::int64_t>(secondi), "secondo", "secondi"), Livello::bene);
}

// "attiva"/"spenta" for a feminine name ("Protezione", "Cifratura"), "attivo"/"spento" otherwise.
RigaRisultato rigaAccesa(std::string testo, const LetturaProtezione& l, bool femminile) {
    // A protection reported as on is shown as on even when `letta` is false; only "not read and
    // not on" becomes the grey row.
    if (!l.letta && !l.attiva) return RigaRisultato::nuova(std::move(testo), protezioneNonLeggibile, Livello::info);
    const char* valore = l.attiva ? (femminile ? "attiva" : "attivo") : (femminile ? "spenta" : "spento");
    return RigaRisultato::nuova(std::move(testo), valore, l.attiva ? Livello::bene : Livello::attenzione);
}

// The row names what answered, else what it looked for (`cosa`, when there is a word for it).
std::string conNome(std::string testo, const LetturaProtezione& l, std::string_view cosa = {}) {
    if (!l.nome.empty()) return testo + " (" + l.nome + ")";
    return cosa.empty() ? testo : testo + " (" + std::string(cosa) + ")";
}

}  // namespace

std::vector<RigaRisultato> righeRisultatoSpazio(const AnalisiSpazio& a) {
    // An analysis that measured nothing says so, rather than "niente" to remove.
    if (a.nonRiuscita())
        return {RigaRisultato::nuova("Analisi", analisiNonRiuscita, Livello::attenzione)};
    // The two sums never share an item, since one asks for `consigliato` and the other for its
    // absence. A recommended item of grado 3 or more enters neither row, nor does an excluded one
    // that is not recommended.
    const std::int64_t subito =
        sommaByteVoci(vociDove(a, [](const VoceSpazio& v) { return v.consigliato && v.grado < 3; }));
    // Items of an app whose name contains "claude" are left out of what the user is offered to
    // choose.
    const std::int64_t tuoi = sommaByteVoci(
        vociDove(a, [](const VoceSpazio& v) { return !v.consigliato && !v.esclusa && !contieneClaude(v.app); }));
    std::vector<RigaRisultato> righe;
    // Here nothing to remove is good news: a sum of 0 gives "niente" with `bene`, any positive one
    // a warning.
    righe.push_back(
        RigaRisultato::nuova(rigaDaTogliereSubito, byteONiente(subito), subito < 1 ? Livello::bene : Livello::attenzione));
    righe.push_back(RigaRisultato::nuova(rigaDaScegliereTu, byteONiente(tuoi), Livello::info));
    righe.push_back(terzaRigaSpazio(a));
    // This row comes and goes with the threshold, so callers get three or four rows from a
    // successful analysis.
    const std::int64_t dentro = a.lingueNelleApp + a.intelNelleApp;
    if (dentro >= sogliaDentroLeAppByte)
        righe.push_back(RigaRisultato::nuova(rigaDentroLeApp, testoByte(dentro), Livello::info));
    return righe;
}

// Linux's stand-in for the system's own protection is a mandatory access
// control in enforcing mode: the row names it.
RigaRisultato rigaProtezioneSistema(const LetturaProtezione& l) {
    return rigaAccesa(conNome(rigaProtezioneDiSistema, l, protezioneDiSistemaQui), l, true);
}

// No fallback word is passed, so without a name the label stands alone, with no brackets.
RigaRisultato rigaCifraturaDisco(const LetturaProtezione& l) {
    return rigaAccesa(conNome(rigaCifraturaDelDisco, l), l, true);
}

RigaRisultato rigaFirewall(const LetturaProtezione& l) {
    // The type is set after the row is built, so the firewall row can be recognised even though
    // its label changes with the name found.
    RigaRisultato r = rigaAccesa(conNome("Firewall", l), l, false);
    r.tipo = RigaRisultato::Tipo::firewall;
    return r;
}

// Absent rules and an empty set are told apart before any count is worded, so the count's sentence
// is used only from 1 up.
RigaRisultato rigaRegoleMalware(const ContoRegole& regole) {
    const RegoleMostrate r = regoleMostrate(regole);
    if (!r.trovate) return RigaRisultato::nuova(rigaRegoleContro, nonTrovate, Livello::attenzione);
    // No rule searches nothing: that is never a good sign.
    if (r.numero < 1) return RigaRisultato::nuova(rigaRegoleContro, nessunaRegola, Livello::attenzione);
    return RigaRisultato::nuova(rigaRegoleContro, r.frase(), r.caricate ? Livello::bene : Livello::info);
}

RigaRisultato rigaRegoleDopoLaScansione(RigaRisultato riga, const std::optional<EsitoScansioneControllo>& esito) {
    // The row is recognised by its label, so this test and rigaRegoleMalware must keep using the
    // same constant.
    if (riga.testo != rigaRegoleContro) return riga;
    if (!esito) return RigaRisultato::nuova(rigaRegoleContro, nonCaricate, Livello::attenzione);
    // The engine's total is split into the part not downloaded and the downloaded part: 120 rules
    // with 20 downloaded become 100 and 20. Without a count from the engine the earlier row is
    // kept.
    RigaRisultato r = esito->regole ? rigaRegoleMalware(ContoRegole{
                                          RegoleCaricate{*esito->regole - esito->regoleScaricate, esito->regoleScaricate},
                                          std::nullopt, std::nullopt})
                                    : std::move(riga);
    // Applied last, so it overrides the `bene` that a loaded count would otherwise earn.
    if (esito->senzaTutteLeRegole) r.livello = Livello::attenzione;
    return r;
}

std::string testoFile(int file) {
    // Below ten thousand a figure in thousands strays too far from the count
    // (1,999 is not "mille", 2,999 not "2 mila"): the count is written whole,
    // grouped as the locale groups it. From there, the nearest thousand.
    constexpr int finoACifreIntere = 10'000;
    if (file < 1000) return std::to_string(file) + " file";
    if (file < finoACifreIntere) return testoNumero(file, 0, false) + " file";
    // The count is widened before 500 is added, so even the largest int cannot overflow: 10,499
    // gives 10 and 10,500 gives 11.
    const long long migliaia = (static_cast<long long>(file) + 500) / 1000;
    return std::to_string(migliaia) + " mila file";
}

std::vector<RigaRisultato> righeAntivirus(const std::optional<EsitoScansioneControllo>& esito, int spostati,
                                          int daGuardare) {
    if (!esito) return {RigaRisultato::nuova("Antivirus", nonEPartito, Livello::attenzione)};
    const EsitoScansioneControllo& e = *esito;
    // The first case that holds gives the value: threats still to remove, files already in
    // quarantine, then the reasons why finding nothing is not conclusive. "nessuno" is left for a
    // scan that ended, had its rules and read its files whole.
    std::string valore;
    if (e.trovati == 1) valore = unoDaTogliere;
    else if (e.trovati > 1) valore = std::to_string(e.trovati) + daTogliere;
    else if (spostati > 0) valore = std::to_string(spostati) + inQuarantena;
    else valore = e.fermata ? "a metà" : e.senzaTutteLeRegole ? senzaTutteLeRegole : e.nonLetti > 0 ? nonTuttiLetti : "nessuno";
    std::vector<RigaRisultato> righe;
    // The level is decided apart from the value. With 2 files quarantined and the scan stopped,
    // the value still counts the 2 while the label says "Fermato" and the level is a warning.
    righe.push_back(RigaRisultato::nuova((e.fermata ? "Fermato · " : "Virus e malware · ") + testoFile(e.file), valore,
                                         e.fermata || e.trovati > 0 || !e.piena() ? Livello::attenzione
                                                                                            : Livello::bene));
    // Rows added through this carry the type that marks something left to the user, which the
    // scan's own count row does not have.
    const auto daGuardareDallUtente = [&righe](RigaRisultato r) {
        r.tipo = RigaRisultato::Tipo::daGuardare;
        righe.push_back(std::move(r));
    };
    if (daGuardare > 0)
        daGuardareDallUtente(RigaRisultato::nuova(rigaLaSentinellaHaTrovato,
                                                  daGuardare == 1 ? "1 cosa" : std::to_string(daGuardare) + " cose",
                                                  Livello::attenzione));
    using L = ControlloMacEsito::Livello;
    for (const ControlloMacEsito& c : e.controlli) {
        if (c.livello != L::attenzione && c.livello != L::problema) continue;
        if (c.gruppo == GruppoControllo::impronteInRete) continue;
        // Only problems of these two groups are skipped; a mere warning from the same groups still
        // gets its row.
        if (c.livello == L::problema &&
            (c.gruppo == GruppoControllo::serviziAllAvvio || c.gruppo == GruppoControllo::nascondigli))
            continue;
        daGuardareDallUtente(RigaRisultato::nuova(c.titolo, c.valore, Livello::attenzione));
    }
    // A second pass puts the unchecked items after the findings, as information and without the
    // type that asks the user to look.
    for (const ControlloMacEsito& c : e.controlli)
        if (c.gruppo == GruppoControllo::nonControllato) righe.push_back(RigaRisultato::nuova(c.titolo, c.valore, Livello::info));
    return righe;
}


}  // namespace velto

#include "motore/Antivirus/Nascondigli.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <regex>

#include "motore/Analisi/PesoPercorso.h"
#include "motore/Analisi/StrumentiFile.h"
#include "motore/Antivirus/FirmeApp.h"
#include "motore/Antivirus/ProgrammiTrovati.h"
#include "motore/Antivirus/TestiControlli.h"
#include "motore/Formato/Conteggio.h"
#include "piattaforma/IdentitaFile.h"
#include "piattaforma/LetturaFile.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Testo.h"

namespace velto {
namespace {

using Livello = ControlloMac::Livello;
using Tipo = FirmaMac::Tipo;
constexpr GruppoControllo gruppoNascondigli = GruppoControllo::nascondigli;
// A start-up entry is a small text; a larger file is not one worth searching.
constexpr std::size_t massimoByteVoceAvvio = 1u << 20;

struct LuogoCondiviso {
    const char* cartella;
    int profondita;
};
// The folders anyone may write to, with how deep programs are looked for: the
// macOS spellings (the temporary ones are Linux's own /tmp and /var/tmp here), and Linux's /dev/shm.
constexpr LuogoCondiviso luoghiCondivisi[] = {
    {"/Users/Shared", 4}, {"/private/tmp", 2}, {"/private/var/tmp", 2}, {"/dev/shm", 2}};

bool esiste(const std::filesystem::path& p) {
    std::error_code e;
    return std::filesystem::exists(std::filesystem::symlink_status(p, e));
}

// A malware seen on the other system: where none of it is found there is no
// row, since "gone" would tell of an infection this computer never had.
std::optional<ControlloMac> rigaTracce(std::vector<TrovatoAntivirus>& trovati) {
    std::vector<std::string> trovate;
    for (const auto& p : tracceDiLuglio())
        if (esiste(p)) {
            trovate.push_back(p);
            const auto peso = pesaPercorso(p);
            trovati.push_back({p, {{regolaTracciaMalwareNoto, notaTracciaMalwareNoto}}, peso ? peso->liberabile : 0,
                               identitaSenzaSeguire(p)});
        }
    for (const auto& p : programmiInEsecuzione())
        if (p.ends_with("/AccountsHelper") || p.ends_with("/mdworker_shared")) trovate.push_back(p);
    if (trovate.empty()) return std::nullopt;
    for (auto& p : trovate) p = conTilde(p);
    return ControlloMac{gruppoNascondigli, titoloTracceMalwareNoto, Livello::problema, valoreTracceTrovate,
                        notaTracceTrovate, trovate};
}

// The texts of the start-up entries joined by a blank; entries that are not text are passed over.
std::string testiDeiServizi() {
    std::string testi;
    for (const auto& s : ControlliMac::leggiServizi()) {
        const auto testo = leggiFileRegolare(s.plist, massimoByteVoceAvvio, Collegamenti::segui);
        if (!testo || !eUtf8Valido(*testo)) continue;
        testi += (testi.empty() ? "" : " ") + *testo;
    }
    return testi;
}

// Hidden folders named like the other system's own: where none is found there
// is no row, since "none with Apple's names" means nothing on this desktop;
// one found here is as strange as there, and is shown.
std::optional<ControlloMac> rigaCartelleNascoste() {
    static const std::regex nomeDaApple(R"(^\.(com\.apple|apple|Apple|System|Library))");
    std::vector<std::string> nascoste;
    for (const auto& base : {(luoghi().casa / "Library/Application Support").string(), luoghi().casa.string()})
        for (const auto& nome : elencaCartella(base))
            if (std::regex_search(nome, nomeDaApple) && haTipoFile(base + "/" + nome, TipoFile::cartella))
                nascoste.push_back(base + "/" + nome);
    const std::string titolo = titoloCartelleNascoste;
    if (nascoste.empty()) return std::nullopt;
    const std::string testi = testiDeiServizi();
    std::vector<std::string> usate;
    for (const auto& c : nascoste)
        if (testi.find(std::filesystem::path(c).filename().string()) != std::string::npos) usate.push_back(conTilde(c));
    if (!usate.empty())
        return ControlloMac{gruppoNascondigli, titolo, Livello::problema, conteggio(static_cast<std::int64_t>(usate.size()), "usata", "usate"),
                            notaCartelleNascosteUsate, usate};
    std::vector<std::string> righe;
    for (const auto& c : nascoste) righe.push_back(conTilde(c) + " · " + daGuardare);
    return ControlloMac{gruppoNascondigli, titolo, Livello::info, std::to_string(nascoste.size()) + secondoNumero(static_cast<std::int64_t>(nascoste.size()), ", ferma", ", ferme"),
                        notaCartelleNascosteFerme, righe};
}

ControlloMac rigaProgrammiCondivisi() {
    std::vector<std::string> programmi;
    for (const auto& luogo : luoghiCondivisi)
        for (auto& p : programmiInCartella(luoghi().diSistema(luogo.cartella).string(), luogo.profondita))
            if (p.find("Relocated Items") == std::string::npos) programmi.push_back(std::move(p));
    const std::string titolo = titoloProgrammiCondivisi;
    if (programmi.empty())
        return {gruppoNascondigli, titolo, Livello::ok, "nessuno",
                notaNessunProgrammaCondiviso, {}};
    const auto firme = firmeInParallelo(programmi);
    const auto senzaFirma = std::count_if(firme.begin(), firme.end(), [](const FirmaMac& f) {
        return f.tipo != Tipo::apple && f.tipo != Tipo::appstore && f.tipo != Tipo::devid && f.tipo != Tipo::tua;
    });
    const std::string valore = valoreProgrammiCondivisi(programmi.size(), static_cast<std::size_t>(senzaFirma));
    // One line a program, however many: the page shows the first ones and says how many more.
    std::vector<std::string> dettagli;
    for (std::size_t i = 0; i < programmi.size(); ++i)
        dettagli.push_back(nomeSenzaEquivoci(conTilde(programmi[i])) + " · " + nomeSenzaEquivoci(firme[i].chi));
    return {gruppoNascondigli, titolo, senzaFirma > 0 ? Livello::attenzione : Livello::info, valore,
            notaProgrammiCondivisi,
            dettagli};
}

}  // namespace

std::vector<std::string> tracceDiLuglio() {
    const auto& l = luoghi();
    const std::string supporto = (l.casa / "Library/Application Support").string();
    return {l.diSistema("/Library/LaunchDaemons/com.apple.accountsd.helper.plist").string(),
            l.diSistema("/Library/LaunchDaemons/com.apple.metadata.mds.worker.plist").string(),
            supporto + "/.com.apple.accountsd", supporto + "/.com.apple.metadata.mds",
            (l.casa / ".Library/.com.apple.accountsd").string()};
}

EsitoControllo controllaNascondigli() {
    EsitoControllo esito;
    if (auto tracce = rigaTracce(esito.trovati)) esito.righe.push_back(std::move(*tracce));
    if (auto nascoste = rigaCartelleNascoste()) esito.righe.push_back(std::move(*nascoste));
    esito.righe.push_back(rigaProgrammiCondivisi());
    return esito;
}

}  // namespace velto

#include "motore/Antivirus/FirmaMac.h"

#include <filesystem>
#include <regex>
#include <string_view>

#include "motore/Antivirus/Impronte.h"
#include "motore/Antivirus/TestiControlli.h"
#include "motore/Antivirus/TestiFirme.h"
#include "motore/Disinstalla/AppInstallate.h"
#include "piattaforma/FirmaCodice.h"
#include "piattaforma/PacchettiDebian.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Minuscolo.h"

namespace velto {
namespace {

using Tipo = FirmaMac::Tipo;

const FirmaMac nessunaFirma{Tipo::nessuna, chiNessunaFirma};
const FirmaMac firmaAdHoc{Tipo::adhoc, chiFirmaAdHoc};
const FirmaMac firmaRotta{Tipo::nonValida, chiFirmaRotta};
const FirmaMac cambiatoDopoIlPacchetto{Tipo::nonValida, chiCambiatoDopoIlPacchetto};
// The distribution signs its packages and the package manager checks them at
// install, as the App Store does: its programs count as the system's own.
const FirmaMac firmaDistribuzione{Tipo::apple, "Debian"};
// Flatpak checks the signature of what it installs from its remotes: what
// lies in one of its installations came from Flatpak.
const FirmaMac firmaFlatpak{Tipo::appstore, "Flatpak"};
// Programs larger than this are not hashed again to compare with the package's digest.
constexpr std::int64_t massimoByteConfrontoPacchetto = 2'000'000'000;

// A file of an installed package: intact when any owner's recorded digest
// matches (a diverted file has two owners), or when none recorded one.
FirmaMac firmaDelPacchetto(const std::string& percorso, const FileDiPacchetto& file) {
    if (file.md5.empty() || std::filesystem::is_directory(percorso)) return firmaDistribuzione;
    const auto md5 = improntaDelFile(percorso, TipoImpronta::md5, massimoByteConfrontoPacchetto);
    if (!md5) return firmaDistribuzione;
    for (const auto& atteso : file.md5)
        if (minuscolo(atteso) == *md5) return firmaDistribuzione;
    return cambiatoDopoIlPacchetto;
}

// "Developer ID Application: Nome (TEAM1234)" → "Nome".
std::string nomeSviluppatore(const std::string& riassunto, std::size_t prefisso) {
    static const std::regex gruppoTeam(R"(\s*\([A-Z0-9]+\)$)");
    return std::regex_replace(senzaSpaziAiLati(riassunto.substr(prefisso)), gruppoTeam, "");
}

std::string senzaSpazi(std::string t) {
    std::erase(t, ' ');
    return t;
}

bool dentroFlatpak(const std::string& percorso) {
    for (const std::filesystem::path& cartella :
         {luoghi().diSistema("/var/lib/flatpak"), luoghi().casa / ".local/share/flatpak"})
        if (percorso.starts_with(cartella.string() + "/")) return true;
    return false;
}

}  // namespace

FirmaMac giudicaFirma(const FirmaCodice* firma, bool macDelProprietario) {
    if (!firma || !firma->firmato || firma->identificatore.empty()) return nessunaFirma;
    const bool adHoc = firma->adHoc || (firma->flag & flagFirmaAdHoc);
    if (firma->firmaIllegibile || firma->codiceIntegro == false)
        return adHoc ? firmaAdHoc : firmaRotta;
    if (adHoc) return firmaAdHoc;
    const std::string riassunto = firma->certificati.empty() ? "" : firma->certificati.front().riassunto;
    const bool delTeam = firma->team == AppDelProduttore::team;
    static constexpr std::string_view developerId = "Developer ID Application:";
    if (riassunto.starts_with(developerId)) {
        const std::string nome = nomeSviluppatore(riassunto, developerId.size());
        if (macDelProprietario && (delTeam || nome.find(AppDelProduttore::sviluppatore) != std::string::npos))
            return {Tipo::tua, chiFirmataDaTe};
        return {Tipo::devid, nome};
    }
    if (riassunto.find("Apple Mac OS Application Signing") != std::string::npos) return {Tipo::appstore, "App Store"};
    if (riassunto.starts_with("Apple Development") || riassunto.starts_with("Mac Developer")) {
        const std::string nome = minuscolo(senzaSpazi(AppDelProduttore::sviluppatore));
        if (macDelProprietario && (delTeam || minuscolo(riassunto).find(nome) != std::string::npos))
            return {Tipo::tua, chiFirmaDiSviluppoTua};
        return {Tipo::sviluppo, chiFirmaDiSviluppo};
    }
    if (riassunto.find("Software Signing") != std::string::npos) return {Tipo::apple, "Apple"};
    if (riassunto.empty()) return {Tipo::altro, chiFirmaSconosciuta};
    return {Tipo::altro, chiFirmataDa(riassunto)};
}

FirmaMac leggiFirma(const std::string& percorso, bool macDelProprietario) {
    std::error_code e;
    if (!std::filesystem::exists(percorso, e))
        return {Tipo::manca, chiProgrammaSparito};
    if (const auto firma = leggiFirmaCodice(percorso, true)) return giudicaFirma(&*firma, macDelProprietario);
    if (const auto pacchetto = pacchettoDelFile(percorso)) return firmaDelPacchetto(percorso, *pacchetto);
    if (dentroFlatpak(percorso)) return firmaFlatpak;
    return nessunaFirma;
}

FirmaMac leggiFirma(const std::string& percorso) {
    static const bool delProprietario = proprietarioDiQuestoMac().macDelProprietario;
    return leggiFirma(percorso, delProprietario);
}

}  // namespace velto

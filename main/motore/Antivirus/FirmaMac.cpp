#include "motore/Antivirus/FirmaMac.h"

#include <filesystem>
#include <regex>
#include <string_view>

#include "motore/Sistema/AppInstallate.h"
#include "piattaforma/FirmaCodice.h"
#include "piattaforma/Minuscolo.h"

namespace velto {
namespace {

using Tipo = FirmaMac::Tipo;

const FirmaMac nessunaFirma{Tipo::nessuna, "nessuna firma", false};
const FirmaMac firmaAdHoc{Tipo::adhoc, "firma fatta in casa (ad-hoc)", false};

std::string senzaSpaziAiLati(const std::string& t) {
    const auto inizio = t.find_first_not_of(" \t");
    if (inizio == std::string::npos) return {};
    return t.substr(inizio, t.find_last_not_of(" \t") - inizio + 1);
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

}  // namespace

FirmaMac giudicaFirma(const FirmaCodice* firma, bool macDelProprietario) {
    if (!firma || !firma->firmato || firma->identificatore.empty()) return nessunaFirma;
    const bool adHoc = firma->adHoc || (firma->flag & flagFirmaAdHoc);
    if (firma->firmaIllegibile || firma->codiceIntegro == false)
        return adHoc ? firmaAdHoc
                     : FirmaMac{Tipo::nonValida, "firma rotta: il programma è stato cambiato dopo la firma", false};
    if (adHoc) return firmaAdHoc;
    const bool notarizzata = firma->notarizzata.value_or(false);
    const std::string riassunto = firma->certificati.empty() ? "" : firma->certificati.front().riassunto;
    const bool delTeam = firma->team == AppDelProduttore::team;
    static constexpr std::string_view developerId = "Developer ID Application:";
    if (riassunto.starts_with(developerId)) {
        const std::string nome = nomeSviluppatore(riassunto, developerId.size());
        if (macDelProprietario && (delTeam || nome.find(AppDelProduttore::sviluppatore) != std::string::npos))
            return {Tipo::tua, "firmata da te", notarizzata};
        return {Tipo::devid, nome, notarizzata};
    }
    if (riassunto.find("Apple Mac OS Application Signing") != std::string::npos) return {Tipo::appstore, "App Store", true};
    if (riassunto.starts_with("Apple Development") || riassunto.starts_with("Mac Developer")) {
        const std::string nome = minuscolo(senzaSpazi(AppDelProduttore::sviluppatore));
        if (macDelProprietario && (delTeam || minuscolo(riassunto).find(nome) != std::string::npos))
            return {Tipo::tua, "firma di sviluppo tua", false};
        return {Tipo::sviluppo, "firma di sviluppo", false};
    }
    if (riassunto.find("Software Signing") != std::string::npos) return {Tipo::apple, "Apple", true};
    if (riassunto.empty()) return {Tipo::altro, "firma sconosciuta", notarizzata};
    return {Tipo::altro, "firmata da «" + riassunto + "», non dallo sviluppatore", notarizzata};
}

FirmaMac leggiFirma(const std::string& percorso, bool macDelProprietario) {
    std::error_code e;
    if (!std::filesystem::exists(percorso, e))
        return {Tipo::manca, "il programma non c'è più", false};
    const auto firma = leggiFirmaCodice(percorso, true);
    return giudicaFirma(firma ? &*firma : nullptr, macDelProprietario);
}

FirmaMac leggiFirma(const std::string& percorso) {
    static const bool delProprietario = proprietarioDiQuestoMac().macDelProprietario;
    return leggiFirma(percorso, delProprietario);
}

}  // namespace velto

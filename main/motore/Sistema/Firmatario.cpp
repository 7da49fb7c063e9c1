/*
 * Two independent steps: one reads a code signature into a team and a signer, the other works out
 * a vendor name from strings alone, without touching the disk. The vendor comes from the
 * certificate holder when the signer carries the expected prefix, and otherwise from the bundle
 * identifier.
 */
#include "motore/Sistema/Firmatario.h"

#include <regex>
#include <string_view>
#include <vector>

#include "piattaforma/FirmaCodice.h"

namespace velto {
namespace {

constexpr std::string_view prefissoDeveloperId = "Developer ID Application:";

const std::regex& regexTeamFinale() {
    static const std::regex r(R"(\s*\([A-Z0-9]+\)$)");
    return r;
}

const std::regex& regexSuffissoSocieta() {
    // The whitespace before the suffix is required, so "Costco" keeps its ending and a name that
    // is only "AG" is not emptied.
    static const std::regex r(
        R"([,.]?\s+(Inc|Incorporated|Ltd|Limited|LLC|LLP|L\.L\.C|GmbH|AG|S\.p\.A|S\.r\.l|SRL|SAS|S\.A|SA|B\.V|BV|Pty|Co|Corporation|Corp|Company|Oy|AB|AS|ApS|KG|Kft|s\.r\.o)\.?$)",
        std::regex::icase);
    return r;
}

// Spaces and tabs and the no-break space; never line breaks.
std::string senzaSpaziAiBordi(std::string t) {
    // Both lambdas return how many bytes to cut, and 0 ends their loop. The no-break space is two
    // bytes in UTF-8, so it must match and go as a pair.
    auto spazioIniziale = [&]() -> std::size_t {
        if (!t.empty() && (t[0] == ' ' || t[0] == '\t')) return 1;
        if (t.size() >= 2 && t.compare(0, 2, "\xC2\xA0") == 0) return 2;
        return 0;
    };
    auto spazioFinale = [&]() -> std::size_t {
        if (!t.empty() && (t.back() == ' ' || t.back() == '\t')) return 1;
        if (t.size() >= 2 && t.compare(t.size() - 2, 2, "\xC2\xA0") == 0) return 2;
        return 0;
    };
    while (std::size_t n = spazioIniziale()) t.erase(0, n);
    while (std::size_t n = spazioFinale()) t.erase(t.size() - n);
    return t;
}

std::string titolareDeveloperId(const std::string& firmatario) {
    // The caller must have checked the prefix already, since the cut is by length alone.
    std::string nome = senzaSpaziAiBordi(firmatario.substr(prefissoDeveloperId.size()));
    nome = std::regex_replace(nome, regexTeamFinale(), "", std::regex_constants::format_first_only);
    // One suffix goes per pass: "Foo Co., Ltd." becomes "Foo Co.", then "Foo", and the third pass
    // changes nothing and stops.
    for (;;) {
        std::string dopo = std::regex_replace(nome, regexSuffissoSocieta(), "");
        if (dopo == nome) break;
        nome = std::move(dopo);
    }
    return nome;
}

}  // namespace

TeamEFirmatario leggiTeamEFirmatario(const std::string& percorso) {
    const auto firma = leggiFirmaCodice(percorso);
    if (!firma || !firma->firmato) return {};
    TeamEFirmatario r;
    r.team = firma->team;
    if (!firma->certificati.empty() && !firma->certificati.front().riassunto.empty())
        r.firmatario = firma->certificati.front().riassunto;
    return r;
}

std::string ricavaCasa(const std::string& firmatario, const std::string& idPacchetto) {
    if (firmatario.starts_with(prefissoDeveloperId)) {
        std::string titolare = titolareDeveloperId(firmatario);
        if (!titolare.empty()) return titolare;
    }
    std::vector<std::string> parti;
    std::size_t inizio = 0;
    // Consecutive, leading or trailing dots add no empty part, so the second part below always has
    // a first character to capitalise.
    while (inizio <= idPacchetto.size()) {
        std::size_t punto = idPacchetto.find('.', inizio);
        if (punto == std::string::npos) punto = idPacchetto.size();
        if (punto > inizio) parti.push_back(idPacchetto.substr(inizio, punto - inizio));
        inizio = punto + 1;
    }
    if (parti.size() < 2) return idPacchetto;
    std::string casa = parti[1];
    if (casa[0] >= 'a' && casa[0] <= 'z') casa[0] = static_cast<char>(casa[0] - 'a' + 'A');
    return casa;
}

}  // namespace velto

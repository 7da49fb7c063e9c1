#include "Prove/ElencoCase.h"

#include <QString>

#include <charconv>

namespace velto::Prove {
namespace {

// Vendor names may carry any letter, not only ASCII ones.
std::string chiaveCasa(const std::string& casa) { return QString::fromStdString(casa).toLower().toStdString(); }

// Whatever the process's locale, a point before the two decimals.
std::string dueDecimali(double secondi) {
    char testo[48];
    const auto [fine, errore] = std::to_chars(testo, testo + sizeof testo, secondi, std::chars_format::fixed, 2);
    return errore == std::errc() ? std::string(testo, fine) : "?";
}

std::string unisci(const std::vector<std::string>& parti, const std::string& fra) {
    std::string r;
    for (std::size_t i = 0; i < parti.size(); ++i) r += (i ? fra : "") + parti[i];
    return r;
}

}  // namespace

std::map<std::string, std::vector<AppDaTogliere>> raggruppaPerCasa(const std::vector<AppDaTogliere>& app) {
    std::map<std::string, std::vector<AppDaTogliere>> gruppi;
    for (const auto& a : app) gruppi[chiaveCasa(a.casa)].push_back(a);
    return gruppi;
}

std::vector<std::string> righeCase(const std::vector<AppDaTogliere>& app, double secondiLettura,
                                   const std::set<std::string>& squadre) {
    std::size_t tue = 0;
    for (const auto& a : app) tue += a.tua ? 1 : 0;
    std::vector<std::string> righe{"elenco: " + dueDecimali(secondiLettura) + " s · " + std::to_string(app.size()) +
                                       " app · tue " + std::to_string(tue),
                                   "squadre del Mac: " + unisci({squadre.begin(), squadre.end()}, ", ")};
    // A std::map keeps its keys in ascending byte order, which is code-point order for UTF-8.
    for (const auto& [chiave, gruppo] : raggruppaPerCasa(app)) {
        std::vector<std::string> nomi;
        for (const auto& a : gruppo) nomi.push_back(a.nome + (a.tua ? " (tua)" : ""));
        righe.push_back(gruppo.front().casa + "\t" + std::to_string(gruppo.size()) + "\t" + unisci(nomi, ", "));
    }
    return righe;
}

}  // namespace velto::Prove

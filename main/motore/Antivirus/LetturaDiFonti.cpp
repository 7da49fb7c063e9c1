/*
 * Reads settings files, merges what several reads found and turns the total into one row. A caller
 * gathers finds and unread places in a LetturaDiFonti, joins partial ones with aggiungi and passes
 * the sum to rigaDaFonti. That method tests the finds first and the unread places second, so a
 * good row is reached only with both lists empty.
 */
#include "motore/Antivirus/LetturaDiFonti.h"

#include <iterator>

#include "motore/Antivirus/LimitiAntivirus.h"
#include "motore/Antivirus/TestiControlli.h"
#include "piattaforma/LetturaFile.h"

namespace velto {

FileConfigurazione leggiConfigurazione(const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    std::error_code e;
    // Looks at the link itself, not its target. A lookup that fails for another reason than
    // absence, such as a denied folder, is not not_found, so it goes on to the read and is not
    // reported as absent.
    const auto proprio = fs::symlink_status(file, e).type();
    if (proprio == fs::file_type::not_found) return {};
    if (proprio == fs::file_type::symlink && fs::status(file, e).type() == fs::file_type::not_found) return {};
    if (auto t = leggiFileRegolare(file.string(), limitiAntivirus::massimoByteFileConfigurazione, Collegamenti::segui))
        return {FileConfigurazione::Stato::letto, std::move(*t)};
    return {FileConfigurazione::Stato::illeggibile, {}};
}

void LetturaDiFonti::aggiungi(LetturaDiFonti altra) {
    trovati.insert(trovati.end(), std::make_move_iterator(altra.trovati.begin()),
                   std::make_move_iterator(altra.trovati.end()));
    nonLetti.insert(nonLetti.end(), std::make_move_iterator(altra.nonLetti.begin()),
                    std::make_move_iterator(altra.nonLetti.end()));
}

ControlloMac rigaDaFonti(const LetturaDiFonti& lettura, GruppoControllo gruppo, const std::string& titolo,
                         const std::string& spiegazione, const TrovatiDelControllo& trovati,
                         const std::string& valoreNessuno) {
    // Finds outrank unread places: with one of each, the row keeps its own group and level and
    // lists both.
    if (!lettura.trovati.empty()) {
        std::vector<std::string> dettagli = lettura.trovati;
        for (const std::string& luogo : lettura.nonLetti) dettagli.push_back(dettaglioNonLetto(luogo));
        return {gruppo, titolo, trovati.livello, trovati.valore, spiegazione, std::move(dettagli)};
    }
    if (!lettura.nonLetti.empty())
        return {GruppoControllo::nonControllato, titolo, ControlloMac::Livello::info, valoreLetturaIncompleta,
                notaLetturaIncompleta, lettura.nonLetti};
    return {gruppo, titolo, ControlloMac::Livello::ok, valoreNessuno, spiegazione, {}};
}

}  // namespace velto

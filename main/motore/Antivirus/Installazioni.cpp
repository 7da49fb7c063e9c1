/*
 * Builds the row that lists what was recently installed. The macOS history and the package
 * manager's log are read separately, merged into one list ordered by date, then cut to the recent
 * entries and shown newest first. When neither source offers a history there is no row at all,
 * which differs from a row saying zero.
 */
#include "motore/Antivirus/Installazioni.h"

#include <algorithm>
#include <optional>

#include "motore/Antivirus/LimitiAntivirus.h"
#include "motore/Antivirus/TestiControlli.h"
#include "motore/Formato/FormatoData.h"
#include "piattaforma/Impostazioni.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/StoriaPacchetti.h"
#include "piattaforma/Testo.h"

namespace velto {
namespace {

using Livello = ControlloMac::Livello;
constexpr std::size_t massimoRigheInstallazioni = 20;

struct Installazione {
    Orologio::Istante data{};
    std::string nome;
    std::string processo;
};

// Nothing both when the key is absent and when its value is not text, so the caller's fallback
// covers the two cases alike.
std::optional<std::string> testoDi(const MappaImpostazioni& m, const char* chiave) {
    const auto it = m.find(chiave);
    if (it == m.end()) return std::nullopt;
    if (const auto* t = std::get_if<std::string>(&it->second.valore)) return *t;
    return std::nullopt;
}

// The macOS install history, where a macOS system is read; nothing when it is not a list of dictionaries.
std::optional<std::vector<Installazione>> storiaDelMac() {
    const auto radice = leggiPlist(luoghi().diSistema("/Library/Receipts/InstallHistory.plist"));
    const auto* lista = radice ? std::get_if<ListaImpostazioni>(&radice->valore) : nullptr;
    if (!lista) return std::nullopt;
    std::vector<Installazione> storia;
    for (const auto& voce : *lista) {
        const auto* d = std::get_if<MappaImpostazioni>(&voce.valore);
        // One entry of the wrong kind discards the whole history, not just itself.
        if (!d) return std::nullopt;
        // The earliest possible time stands for a missing date: such an entry sorts first and
        // falls outside the recent ones.
        Installazione i{Orologio::Istante::min(), testoDi(*d, "displayName").value_or("?"),
                        testoDi(*d, "processName").value_or("")};
        if (const auto it = d->find("date"); it != d->end())
            if (const auto* data = std::get_if<DataImpostazione>(&it->second.valore))
                i.data = Orologio::Istante{} + std::chrono::duration_cast<Orologio::Istante::duration>(
                                                   std::chrono::duration<double>(data->secondi));
        storia.push_back(std::move(i));
    }
    return storia;
}

std::optional<std::vector<Installazione>> storiaDelleInstallazioni() {
    auto storia = storiaDelMac();
    const auto pacchetti = leggiStoriaPacchetti();
    // A macOS history that was read but is empty still counts as a history and leads to a row with
    // 0; an empty package list alone does not.
    if (!storia && pacchetti.empty()) return std::nullopt;
    if (!storia) storia.emplace();
    for (const auto& p : pacchetti) storia->push_back({p.data, p.pacchetto + " " + p.versione, "dpkg"});
    // Both lists run oldest first; together they must too.
    std::stable_sort(storia->begin(), storia->end(),
                     [](const Installazione& a, const Installazione& b) { return a.data < b.data; });
    return storia;
}

}  // namespace

std::vector<ControlloMac> installazioniRecenti() {
    std::vector<ControlloMac> righe;
    if (const auto storia = storiaDelleInstallazioni()) {
        const auto limite = orologio().adesso() - std::chrono::seconds(static_cast<std::int64_t>(limitiAntivirus::etaMassimaArriviSecondi));
        // Points into `storia`, which must stay alive and unchanged until the details are written.
        std::vector<const Installazione*> recenti;
        for (const auto& i : *storia)
            if (i.data > limite) recenti.push_back(&i);
        std::vector<std::string> dettagli;
        // Walks backwards, since the list runs oldest first. The details stop at 20 but the row's
        // value counts them all: 35 recent installations show "35" and the 20 newest.
        for (auto it = recenti.rbegin(); it != recenti.rend() && dettagli.size() < massimoRigheInstallazioni; ++it)
            dettagli.push_back(dataAbbreviata((*it)->data) + " · " + nomeSenzaEquivoci((*it)->nome) + " · " +
                               nomeSenzaEquivoci((*it)->processo));
        righe.push_back({GruppoControllo::chiSiInstalla, titoloInstallazioniRecenti,
                         recenti.empty() ? Livello::ok : Livello::info, std::to_string(recenti.size()),
                         notaInstallazioniRecenti, dettagli});
    }
    return righe;
}

}  // namespace velto

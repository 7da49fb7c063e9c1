#include "motore/Antivirus/QuarantenaAntivirus.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>
#include <variant>

#include "motore/Antivirus/NomiDeiLuoghi.h"
#include "motore/Antivirus/TestiPaginaAntivirus.h"
#include "motore/Antivirus/TestiQuarantena.h"
#include "piattaforma/Testo.h"

namespace velto {

namespace {
std::string ultimoComponente(const std::string& percorso) {
    const auto barra = percorso.find_last_of('/');
    return barra == std::string::npos ? percorso : percorso.substr(barra + 1);
}
}  // namespace

QuarantenaAntivirus::QuarantenaAntivirus(NucleoAntivirus& nucleo, RisultatoAntivirus& risultato)
    : nucleo_(nucleo), risultato_(risultato) {}

void QuarantenaAntivirus::impostaInQuarantena(std::vector<ElementoQuarantena> elenco) {
    if (elenco != inQuarantena_) {
        inQuarantena_ = std::move(elenco);
        versioneElenco_.avanza();
    }
    // A finding moved into quarantine by another way since the scan (an
    // arrival's move, the helper's) is a finding no more: gone from where it
    // was, it leaves the result as the details' own move takes it. One still
    // there (the same name downloaded again) stays, and so does one an older
    // entry only shares a path with.
    std::set<std::string> via;
    const auto& esito = risultato_.esito();
    for (const auto& t : risultato_.trovati())
        for (const auto& e : inQuarantena_) {
            std::error_code ec;
            if (e.originale == t.percorso && esito && e.data > esito->data &&
                std::filesystem::symlink_status(t.percorso, ec).type() == std::filesystem::file_type::not_found) {
                via.insert(t.percorso);
                break;
            }
        }
    if (!via.empty()) {
        risultato_.togli(via);
        if (nucleo_.servizi().aggiornaRigheAntivirus) nucleo_.servizi().aggiornaRigheAntivirus();
    }
    if (const auto& letta = nucleo_.servizi().quarantenaLetta) letta(inQuarantena_);
    nucleo_.avvisa();
}

void QuarantenaAntivirus::ricarica() {
    const auto& elenco = nucleo_.servizi().elencoQuarantena;
    impostaInQuarantena(elenco ? elenco() : std::vector<ElementoQuarantena>{});
}

void QuarantenaAntivirus::spostaTrovati(std::vector<TrovatoAntivirus> trovati, std::function<void()> fine) {
    nucleo_.poni(spostando_, std::int64_t{0}, versioneSpostamento_);
    spostati_.clear();
    versioneSpostamento_.avanza();
    nucleo_.avvisa();
    nucleo_.poni(nonSpostati_, std::vector<std::string>{}, versioneSpostamento_);
    // The whole run goes to the store at once, so that it asks the person at
    // most once; each outcome comes back as soon as it is known.
    auto lista = std::make_shared<const std::vector<TrovatoAntivirus>>(std::move(trovati));
    auto rimasti = std::make_shared<std::set<std::string>>();
    auto risposta = [this, lista, rimasti](std::size_t i, EsitoQuarantena esito) {
        if (const auto* e = std::get_if<ElementoQuarantena>(&esito)) {
            spostati_.push_back(*e);
            versioneSpostamento_.avanza();
            nucleo_.avvisa();
        } else {
            const std::string& percorso = (*lista)[i].percorso;
            rimasti->insert(percorso);
            auto righe = nonSpostati_;
            righe.push_back(nonSpostatoPerche(nomeSenzaEquivoci(percorsoConCasa(percorso)), std::get<MotivoQuarantena>(esito).testo));
            nucleo_.poni(nonSpostati_, std::move(righe), versioneSpostamento_);
        }
        nucleo_.poni(spostando_, spostando_ + 1, versioneSpostamento_);
    };
    auto finito = [this, rimasti, fine = std::move(fine)] {
        std::set<std::string> via;
        for (const auto& e : spostati_) via.insert(e.originale);
        risultato_.togli(via);
        // A file that stayed is still a finding, but no longer ticked: the
        // same move would meet the same reason, so no button offers it
        // again as if nothing had happened; ticking it again is a new choice.
        auto scelti = risultato_.scelti();
        for (const auto& p : *rimasti) scelti.erase(p);
        risultato_.impostaScelti(std::move(scelti));
        ricarica();
        if (nucleo_.servizi().aggiornaRigheAntivirus) nucleo_.servizi().aggiornaRigheAntivirus();
        if (fine) fine();
    };
    const auto& sposta = nucleo_.servizi().sposta;
    if (!sposta) {
        for (std::size_t i = 0; i < lista->size(); ++i) risposta(i, MotivoQuarantena{motivoQuarantenaNonDisponibile});
        return finito();
    }
    nucleo_.inSfondo([lista, sposta, posta = nucleo_.postino(), risposta, finito]() {
        sposta(*lista, [&](std::size_t i, EsitoQuarantena esito) {
            if (i < lista->size()) posta([risposta, i, esito = std::move(esito)] { risposta(i, esito); });
        });
        posta(finito);
    });
}

void QuarantenaAntivirus::dimenticaSpostamento() {
    if (spostati_.empty() && nonSpostati_.empty() && spostando_ == 0) return;
    spostati_.clear();
    nonSpostati_.clear();
    spostando_ = 0;
    versioneSpostamento_.avanza();
    nucleo_.avvisa();
}

void QuarantenaAntivirus::rimettiElemento(ElementoQuarantena elemento,
                                          std::function<void(std::optional<std::string>)> fine) {
    // A second press while the same entry is being put back waits for the
    // first one's outcome instead of moving the file a second time.
    auto [attesa, nuova] = rimettendo_.try_emplace(elemento.id);
    attesa->second.push_back(std::move(fine));
    if (!nuova) return;
    auto risposta = [this, id = elemento.id](std::optional<MotivoQuarantena> motivo, std::string detto) {
        auto chi = std::move(rimettendo_[id]);
        rimettendo_.erase(id);
        // Kept before the list is read again: the view that sees the entry gone tells these words.
        if (!motivo) fineRimessi_[id] = std::move(detto);
        // Put back, it is no longer one of the files the last move put in
        // quarantine: no count or row keeps it there until the next scan.
        if (!motivo && std::erase_if(spostati_, [&](const ElementoQuarantena& e) { return e.id == id; }) > 0) {
            versioneSpostamento_.avanza();
            if (nucleo_.servizi().aggiornaRigheAntivirus) nucleo_.servizi().aggiornaRigheAntivirus();
        }
        ricarica();
        for (auto& f : chi)
            if (f) f(motivo ? std::optional(motivo->testo) : std::nullopt);
    };
    const auto& rimetti = nucleo_.servizi().rimetti;
    if (!rimetti) return risposta(MotivoQuarantena{motivoQuarantenaNonDisponibile}, {});
    nucleo_.inSfondo([elemento = std::move(elemento), rimetti, posta = nucleo_.postino(),
                      risposta = std::move(risposta)]() mutable {
        std::string detto;
        auto motivo = rimetti(elemento, detto);
        // A store that says nothing of its own still ends in words: the place the item is back at.
        if (!motivo && detto.empty()) detto = esitoRimessoAPosto(elemento.originale);
        posta([risposta = std::move(risposta), motivo = std::move(motivo), detto = std::move(detto)]() mutable {
            risposta(std::move(motivo), std::move(detto));
        });
    });
}

std::string QuarantenaAntivirus::fineDelRimesso(const std::string& id) const {
    const auto it = fineRimessi_.find(id);
    return it == fineRimessi_.end() ? std::string() : it->second;
}

std::optional<RigaSpostamento> QuarantenaAntivirus::esitoSpostamento() const {
    if (spostati_.empty() && nonSpostati_.empty()) return std::nullopt;
    // Nothing went in: the row tells what stayed, never a count of zero in quarantine.
    if (spostati_.empty())
        return RigaSpostamento{std::to_string(nonSpostati_.size()), unitaNonSpostati(nonSpostati_.size()),
                               notaNessunoSpostato(nonSpostati_.size()), stradaNonSpostati(nonSpostati_.size())};
    const auto m = spostati_.size();
    RigaSpostamento riga{std::to_string(m), unitaFileInQuarantena, "", ""};
    // The user's own folder is named only for what lies there; root's place is root's own word.
    const auto propri = static_cast<std::size_t>(
        std::count_if(spostati_.begin(), spostati_.end(), [](const ElementoQuarantena& e) { return !e.aiutante; }));
    const std::string radice = confermaDellaRadice(spostati_);
    riga.nota = propri > 0 ? notaMessiInQuarantena(propri) : radice + " " + siRimetteDaQuarantena;
    riga.nota += notaNonSpostati(nonSpostati_.size());
    if (propri > 0 && !radice.empty()) riga.nota += " " + radice;
    std::set<std::string> nomi;
    for (const auto& e : spostati_) {
        const std::string nome = nomeDelLuogo(e.originale);
        nomi.insert(nome.find('/') != std::string::npos ? "«" + ultimoComponente(nome) + "»" : nome);
    }
    riga.strada = (nomi.size() == 1 ? *nomi.begin() : std::to_string(nomi.size()) + " posti") + " → Quarantena";
    return riga;
}

}  // namespace velto

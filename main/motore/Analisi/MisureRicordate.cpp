/*
 * Reuses folder sizes from one run to the next. `carica` reads the saved sizes and the paths
 * changed since, `misura` and `misuraInsieme` answer from them or weigh the folder, and `salva`
 * writes what this run gathered. `vecchie_` holds what was read and `nuove_` what this run reused,
 * measured or was told; only `nuove_` is saved, so a folder not asked for drops out of the file.
 * `carica` comes first and `salva` last. The lock guards the maps and counters, and is released
 * while folders are weighed or the file is read or written.
 */
#include "motore/Analisi/MisureRicordate.h"
#include "motore/Sistema/Utilita.h"

#include <nlohmann/json.hpp>

#include "motore/Analisi/CampiJson.h"
#include "motore/Analisi/LimitiAnalisi.h"
#include "motore/Analisi/PesaturaParallela.h"
#include "motore/Analisi/StoriaEventi.h"
#include "piattaforma/FileAtomico.h"
#include "piattaforma/LetturaFile.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Testo.h"

namespace velto {
namespace {

constexpr std::string_view prefissoVolumeDati = "/System/Volumes/Data";

}  // namespace

// "/System/Volumes/Data/Users/a" becomes "/Users/a", while "/System/Volumes/Database" stays whole
// because a slash must follow the prefix. The size test keeps that index in range and leaves the
// bare mount point unchanged.
std::string chiaveMisura(const std::string& percorso) {
    if (percorso.size() > prefissoVolumeDati.size() && percorso.starts_with(prefissoVolumeDati) &&
        percorso[prefissoVolumeDati.size()] == '/')
        return percorso.substr(prefissoVolumeDati.size());
    return percorso;
}

MisureRicordate& MisureRicordate::condivise() {
    static MisureRicordate m(luoghi().cacheApp() / "misure-spazio.json");
    return m;
}

MisureRicordate::MisureRicordate(std::filesystem::path file) : file_(std::move(file)) {}

void MisureRicordate::carica() {
    // Taken before any folder is weighed: a change made during the run then has a later identifier
    // and counts as changed next time.
    const std::uint64_t adesso = idEventoAttuale();
    {
        std::lock_guard g(lucchetto_);
        idInizio_ = adesso;
        nuove_.clear();
        // Each early return below leaves this false, so the run simply measures every folder.
        valide_ = false;
        riusate_ = 0;
        misurate_ = 0;
    }
    const auto testo = leggiTutto(file_);
    if (!testo) return;
    auto salvate = decodifica(*testo);
    if (!salvate) return;
    if (Momento::adesso().secondiDal2001 - salvate->data.secondiDal2001 >= limiti::validitaMisureSecondi) return;
    if (salvate->id == 0 || salvate->id > adesso) return;
    // No value means the history can't be relied on and nothing is reused; an empty list means
    // nothing changed and every saved size holds.
    const auto cambiati = percorsiCambiatiDa(salvate->id);
    if (!cambiati) return;
    std::lock_guard g(lucchetto_);
    applica(std::move(*salvate), *cambiati);
}

void MisureRicordate::applica(Salvate salvate, const std::vector<std::string>& cambiati) {
    vecchie_ = std::move(salvate.misure);
    cambiate_.clear();
    // Changed paths get the same key form as the saved sizes, since `ricordata` compares the two
    // as plain text.
    for (const std::string& p : cambiati) cambiate_.push_back(chiaveMisura(p));
    valide_ = true;
}

// For the key "/a/b", a change at "/a/b" or "/a/b/c" discards the size, but one at "/a/bc" does
// not: the character after the key must be a slash.
std::optional<std::int64_t> MisureRicordate::ricordata(const std::string& chiave) const {
    if (!valide_) return std::nullopt;
    const auto it = vecchie_.find(chiave);
    if (it == vecchie_.end()) return std::nullopt;
    // A change inside the folder (or of the folder itself) makes its size stale.
    for (const std::string& c : cambiate_)
        if (c == chiave || (c.size() > chiave.size() && c.starts_with(chiave) && c[chiave.size()] == '/'))
            return std::nullopt;
    return it->second;
}

std::int64_t MisureRicordate::misura(const std::string& percorso, const InsiemePercorsi& esclusi) {
    const std::string chiave = chiaveMisura(percorso);
    {
        std::lock_guard g(lucchetto_);
        if (const auto r = ricordata(chiave)) {
            // A reused size must be copied here too, or it would be missing from the file `salva`
            // writes.
            nuove_[chiave] = *r;
            ++riusate_;
            return *r;
        }
    }
    const auto peso = pesaPercorso(percorso, esclusi);   // never under the lock
    std::lock_guard g(lucchetto_);
    ++misurate_;
    // A folder that could not be read counts 0 in this run, but that 0 is no
    // size: remembered, it would be reused as "empty" once the folder opens.
    if (!peso) return 0;
    nuove_[chiave] = peso->contato;
    return peso->contato;
}

std::vector<std::int64_t> MisureRicordate::misuraInsieme(const std::vector<std::string>& percorsi) {
    std::vector<std::int64_t> byte(percorsi.size(), 0);
    std::vector<std::string> daPesare;
    // `posti[k]` is the place in `percorsi` of `daPesare[k]`. With three folders and the second
    // remembered, it holds 0 and 2, so the second weight goes to `byte[2]`.
    std::vector<std::size_t> posti;
    {
        std::lock_guard g(lucchetto_);
        for (std::size_t i = 0; i < percorsi.size(); ++i) {
            const std::string chiave = chiaveMisura(percorsi[i]);
            if (const auto r = ricordata(chiave)) {
                nuove_[chiave] = *r;
                ++riusate_;
                byte[i] = *r;
                continue;
            }
            daPesare.push_back(percorsi[i]);
            posti.push_back(i);
        }
    }
    const auto pesi = pesaPercorsiInsieme(daPesare);   // never under the lock
    std::lock_guard g(lucchetto_);
    for (std::size_t k = 0; k < daPesare.size(); ++k) {
        ++misurate_;
        if (!pesi[k]) continue;   // unreadable: 0 in this run, and not remembered (see `misura`)
        nuove_[chiaveMisura(daPesare[k])] = pesi[k]->contato;
        byte[posti[k]] = pesi[k]->contato;
    }
    return byte;
}

void MisureRicordate::annota(const std::string& percorso, std::int64_t byte) {
    std::lock_guard g(lucchetto_);
    ++misurate_;
    nuove_[chiaveMisura(percorso)] = byte;
}

void MisureRicordate::salva() {
    Salvate s;
    {
        std::lock_guard g(lucchetto_);
        s.id = idInizio_;
        s.misure = nuove_;
    }
    s.data = Momento::adesso();
    // A run that measured nothing leaves the previous file as it is.
    if (s.misure.empty()) return;
    // The cache folder is the user's: never written through a link put in its place.
    scriviFileAtomicoSenzaCollegamenti(file_, codifica(s));
}

int MisureRicordate::riusate() const {
    std::lock_guard g(lucchetto_);
    return riusate_;
}

int MisureRicordate::misurate() const {
    std::lock_guard g(lucchetto_);
    return misurate_;
}

std::string MisureRicordate::codifica(const Salvate& s) {
    campi::Json j = campi::Json::object();
    j["id"] = s.id;
    j["data"] = campi::momento(s.data, "data");
    campi::Json misure = campi::Json::object();
    // The dump below replaces invalid bytes, so such a key would no longer match its folder; left
    // out, the folder is just weighed again.
    for (const auto& [percorso, byte] : s.misure)
        if (eUtf8Valido(percorso)) misure[percorso] = byte;
    j["misure"] = std::move(misure);
    return j.dump(-1, ' ', false, campi::Json::error_handler_t::replace);
}

// All or nothing: an error in one field gives no value, never a partly filled map, and `carica`
// goes on as if there were no file.
std::optional<MisureRicordate::Salvate> MisureRicordate::decodifica(std::string_view json) {
    try {
        const campi::Json j = campi::Json::parse(json.begin(), json.end());
        campi::oggetto(j, "misure-spazio");
        Salvate s;
        s.id = campi::senzaSegno(campi::richiesto(j, "id"), "id");
        s.data = campi::momentoDi(j, "data");
        for (const auto& [percorso, byte] : campi::oggetto(campi::richiesto(j, "misure"), "misure").items())
            s.misure[percorso] = campi::intero(byte, "misure");
        return s;
    } catch (const ErroreDecodifica&) {
    } catch (const nlohmann::json::exception&) {
    }
    return std::nullopt;
}

}  // namespace velto

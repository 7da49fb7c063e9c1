/*
 * Holds the last accepted preparation: its figures, the sealed set and the set's sealed hash, all
 * tied to one identity of the rule files. ricevi checks an answer in full and then replaces
 * everything under one lock; fatti and scaricate compute the identity afresh and give out what is
 * kept only while the two are equal. What scaricate returns goes through consegnaAlFiglio into the
 * request for a child. The two JSON functions carry the child's figures, and reading refuses the
 * whole text when one field is missing or of the wrong type.
 */
#include "motore/Antivirus/RegolePreparate.h"

#include <sys/stat.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "motore/Antivirus/CartellaRegole.h"
#include "motore/Antivirus/MotoreAntivirus.h"
#include "motore/Antivirus/RegoleCompilate.h"
#include "motore/Antivirus/RegoleLente.h"
#include "motore/Antivirus/RegoleScaricate.h"
#include "piattaforma/InsiemeInMemoria.h"
#include "piattaforma/JsonLimitato.h"

namespace velto {
using Json = nlohmann::json;

namespace {

// On false, `dove` may already hold the strings before the bad one, so the caller has to discard
// it.
bool elenco(const Json& j, const char* chiave, std::vector<std::string>& dove) {
    const auto it = j.find(chiave);
    if (it == j.end() || !it->is_array()) return false;
    for (const Json& v : *it) {
        if (!v.is_string()) return false;
        dove.push_back(v.get<std::string>());
    }
    return true;
}

// Negative numbers are refused, which keeps the later cast of byteInsieme to unsigned exact. An
// unsigned value beyond the signed range turns negative here and is refused too: 2^64-1 becomes
// -1.
bool intero(const Json& j, const char* chiave, std::int64_t& dove) {
    const auto it = j.find(chiave);
    if (it == j.end() || !it->is_number_integer()) return false;
    dove = it->get<std::int64_t>();
    return dove >= 0;
}

bool esisteFile(const std::filesystem::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::string compilazioneInJson(const CompilazioneRegole& f) {
    Json j = Json::object();
    j["installate"] = f.installate;
    j["scaricate"] = f.scaricate;
    j["lasciate"] = f.lasciate;
    j["rotte"] = f.rotte;
    j["senzaRegole"] = f.senzaRegole;
    j["conScaricate"] = f.conScaricate;
    j["improntaInsieme"] = f.improntaInsieme;
    j["byteInsieme"] = f.byteInsieme;
    j["abbandonate"] = f.abbandonate;
    // File paths may hold bytes that are not UTF-8, on which a strict dump would throw; they are
    // replaced instead. regoleLente is left out on purpose, as the parent fills it.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<CompilazioneRegole> compilazioneDaJson(std::string_view testo) {
    const Json j = jsonLimitato(testo);
    if (!j.is_object()) return std::nullopt;
    CompilazioneRegole f;
    std::int64_t byte = 0;
    const auto con = j.find("conScaricate");
    const auto abbandonate = j.find("abbandonate");
    const auto impronta = j.find("improntaInsieme");
    // The tests run left to right, so each iterator is compared with the end before it is
    // dereferenced.
    if (!intero(j, "installate", f.installate) || !intero(j, "scaricate", f.scaricate) ||
        !intero(j, "lasciate", f.lasciate) || !intero(j, "byteInsieme", byte) || !elenco(j, "rotte", f.rotte) ||
        !elenco(j, "senzaRegole", f.senzaRegole) || con == j.end() || !con->is_boolean() || impronta == j.end() ||
        !impronta->is_string() || abbandonate == j.end() || !abbandonate->is_boolean())
        return std::nullopt;
    f.conScaricate = con->get<bool>();
    f.abbandonate = abbandonate->get<bool>();
    f.improntaInsieme = impronta->get<std::string>();
    f.byteInsieme = static_cast<std::uint64_t>(byte);
    return f;
}

RegolePreparate& RegolePreparate::condivise() {
    static auto* una = new RegolePreparate();   // lives as long as the process
    return *una;
}

std::string RegolePreparate::chiaveAttuale() {
    std::vector<std::filesystem::path> file = fileRegoleInstallate();
    file.push_back(RegoleAggiornate::fileElastic());
    file.push_back(RegoleAggiornate::fileStato());
    return RegoleCompilate::chiave(file);
}

// `chiave` is stored as given, not computed again: it has to be the identity taken before the
// texts were read, so that a file changed during the compile makes the next query see a
// difference.
bool RegolePreparate::ricevi(const std::string& chiave, const CompilazioneRegole& fatti, Descrittore insieme) {
    CompilazioneRegole presi = fatti;
    presi.regoleLente.clear();
    ScaricatePerIFigli pronte;
    if (fatti.conScaricate) {
        // Sealed first, then read: what is checked is what every child will
        // read, and the SHA-256 handed on is the one computed here.
        if (!insieme.valido() || !sigillaInsieme(insieme.get()) || byteDellInsieme(insieme.get()) != fatti.byteInsieme)
            return false;
        const auto impronta = improntaInsieme(insieme.get());
        if (!impronta || *impronta != fatti.improntaInsieme) return false;
        pronte = scaricatePronte(std::make_shared<const Descrittore>(std::move(insieme)), *impronta);
        if (!pronte.insieme) return false;
        // What an earlier run found too slow in this very set.
        presi.regoleLente = RegoleLente::di(*impronta);
    }
    // The lock is taken only after sealing and hashing, so a large set does not hold up readers
    // and a refused answer leaves the earlier preparation in place. Without a download `pronte` is
    // empty, and the set held until now is let go; copies already given out keep theirs alive.
    std::lock_guard g(lucchetto_);
    chiave_ = chiave;
    fatti_ = std::move(presi);
    insieme_ = std::move(pronte.insieme);
    improntaSigillata_ = std::move(pronte.improntaSigillata);
    impronta_ = std::move(pronte.impronta);
    return true;
}

std::optional<CompilazioneRegole> RegolePreparate::fatti() const {
    const std::string adesso = chiaveAttuale();
    std::lock_guard g(lucchetto_);
    if (!fatti_ || chiave_ != adesso) return std::nullopt;
    return fatti_;
}

ScaricatePerIFigli RegolePreparate::scaricate() const {
    const std::string adesso = chiaveAttuale();
    {
        // A current preparation without a set answers `nessuna`, not `daPreparare`: the work was
        // done for these very files and gave no set.
        std::lock_guard g(lucchetto_);
        if (fatti_ && chiave_ == adesso)
            return insieme_ ? ScaricatePerIFigli{StatoScaricate::pronte, insieme_, impronta_, improntaSigillata_}
                            : ScaricatePerIFigli{};
    }
    // Nothing to prepare without a downloaded file and its record.
    if (!esisteFile(RegoleAggiornate::fileElastic()) || !RegoleAggiornate::leggiStato().sha256Elastic) return {};
    return {StatoScaricate::daPreparare, nullptr, {}, nullptr};
}

ScaricatePerIFigli scaricatePronte(std::shared_ptr<const Descrittore> insieme, const std::string& impronta) {
    if (!insieme || !insieme->valido()) return {};
    // Set and hash go together or not at all: if the hash cannot be sealed, the default answer,
    // `nessuna`, is returned.
    auto sigillata = std::make_shared<const Descrittore>(insiemeSigillatoCon(impronta));
    if (!sigillata->valido()) return {};
    return {StatoScaricate::pronte, std::move(insieme), impronta, std::move(sigillata)};
}

// The request gets bare descriptor numbers, not ownership, so `s` has to outlive the start of the
// child.
void consegnaAlFiglio(const ScaricatePerIFigli& s, RichiestaProcesso& r) {
    const bool date = s.insieme && s.improntaSigillata;
    r.descrittoreTre = date ? s.insieme->get() : -1;
    r.descrittoreQuattro = date ? s.improntaSigillata->get() : -1;
}

// The finding may come from a child that was reading a set replaced since; comparing hashes keeps
// its rule name off the new one. Only the copy in memory changes here, not the record on disk.
void RegolePreparate::segnaLenta(const std::string& improntaInsieme, const std::string& regola) {
    std::lock_guard g(lucchetto_);
    if (!fatti_ || !insieme_ || impronta_ != improntaInsieme || regola.empty()) return;
    auto& lente = fatti_->regoleLente;
    if (std::find(lente.begin(), lente.end(), regola) == lente.end()) lente.push_back(regola);
}

void RegolePreparate::dimentica() {
    std::lock_guard g(lucchetto_);
    chiave_.clear();
    fatti_.reset();
    insieme_.reset();
    improntaSigillata_.reset();
    impronta_.clear();
}

}  // namespace velto

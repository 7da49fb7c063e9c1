/*
 * Runs the speed tool as a child process, turns its raw output into live figures and one outcome,
 * and converts a result to and from its stored JSON. A run begins in avvia, whose two detached
 * threads read the output and wait for the end, then hand what they got over to the runner. Chunks
 * pass through aggiungi, which cuts them into lines for leggiRiga; that one fills the live state
 * and the summary map. Once the tool has ended, alTermine lets concludi judge the summary. The
 * pointer to the process doubles as the sign that a run is open.
 */
#include "motore/Monitor/TestVelocita.h"

#include <charconv>
#include <cmath>
#include <regex>
#include <thread>

#include <nlohmann/json.hpp>

#include "motore/AiutanteVelto/Pianificatore.h"
#include "motore/AiutanteVelto/TestiAiutante.h"
#include "motore/Monitor/TestiPannello.h"
#include "motore/Sistema/EsecutorePrincipale.h"
#include "piattaforma/ProcessoInTerminale.h"
#include "piattaforma/Testo.h"
#include "piattaforma/JsonLimitato.h"

namespace velto {

namespace {

// The tool's end is read a moment later, so the output already on its way is read first.
constexpr auto attesaDopoLaFine = std::chrono::milliseconds(200);
// Seconds between 1970 and 1 January 2001, the stored dates' origin.
constexpr double secondiFino2001 = 978307200.0;
constexpr double bitPerMegabit = 1e6;
constexpr double millisecondiPerMinuto = 60000.0;

// The whole text must be a finite number, otherwise the result is 0: "12.5" gives 12.5, but
// "1.2.3", which the patterns below let through, stops at the second point and gives 0.
double numero(const std::string& testo) {
    double v = 0;
    const auto [fine, errore] = std::from_chars(testo.data(), testo.data() + testo.size(), v);
    return errore == std::errc() && fine == testo.data() + testo.size() && std::isfinite(v) ? v : 0;
}

// How many bytes at the end of `byte` begin a UTF-8 sequence that the next chunk completes.
std::size_t codaIncompleta(std::string_view byte) {
    // Three bytes back are enough: a UTF-8 sequence has at most four, so an unfinished one has at
    // most three.
    for (std::size_t indietro = 1; indietro <= 3 && indietro <= byte.size(); ++indietro) {
        const auto c = static_cast<unsigned char>(byte[byte.size() - indietro]);
        if ((c & 0xC0) == 0x80) continue;   // a continuation byte: look further back
        // The lead byte tells the full length. A chunk ending in E2 80 finds E2 two bytes back
        // with length 3, so 2 bytes wait; with E2 80 A8 the length is reached and none do.
        const std::size_t lunghezza = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return lunghezza > indietro ? indietro : 0;
    }
    // Also reached when the last three bytes are all continuation bytes, as at the end of a
    // complete four-byte character: nothing is held back.
    return 0;
}

// The text cut at every line break (LF, CR, CR LF, VT, FF, NEL, U+2028, U+2029), empty parts kept.
std::vector<std::string> righe(const std::string& t) {
    // Starting with one empty part keeps back() valid and makes the last part the text after the
    // last break: "a\nb" gives "a" and "b", "a\n" gives "a" and "".
    std::vector<std::string> parti{""};
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        std::size_t salta = 0;
        // The pair is tested before the single CR, or it would count as two breaks. When a chunk
        // ends between the two, the LF only adds an empty line, which matches nothing.
        if (c == '\r' && i + 1 < t.size() && t[i + 1] == '\n') salta = 2;
        else if (c == '\n' || c == '\r' || c == '\v' || c == '\f') salta = 1;
        else if (t.compare(i, 2, "\xC2\x85") == 0) salta = 2;
        else if (t.compare(i, 3, "\xE2\x80\xA8") == 0 || t.compare(i, 3, "\xE2\x80\xA9") == 0) salta = 3;
        if (!salta) {
            parti.back() += c;
            continue;
        }
        parti.emplace_back();
        i += salta - 1;
    }
    return parti;
}

std::optional<double> membroFinito(const nlohmann::json& j, const char* nome) {
    if (!j.contains(nome) || !j[nome].is_number()) return std::nullopt;
    const double v = j[nome].get<double>();
    if (!std::isfinite(v) || v < 0) return std::nullopt;
    return v;
}

}  // namespace

std::string testoErroreTest(ErroreTest e) {
    switch (e) {
        case ErroreTest::nonParte: return testVelocitaNonPartito;
        case ErroreTest::senzaRete: return testNonRiuscito;
        case ErroreTest::senzaStrumento:
            return serveSpeedtestCli + chiPuoConSudo("installarlo") + comeInstallareSpeedtestCli;
        case ErroreTest::fermato: break;
    }
    return "Test fermato";
}

// The date is moved to the 2001 origin here and moved back in decodificaRisultato, so both must
// use the same constant.
std::string codificaRisultato(const RisultatoVelocita& r) {
    return nlohmann::json{{"download", r.download},
                          {"upload", r.upload},
                          {"reattivita", r.reattivita},
                          {"data", secondiDal1970(r.data) - secondiFino2001}}
        .dump();
}

std::optional<RisultatoVelocita> decodificaRisultato(std::string_view testo) {
    const auto j = jsonLimitato(testo);
    if (!j.is_object()) return std::nullopt;
    RisultatoVelocita r;
    for (auto [nome, campo] : {std::pair{"download", &r.download}, {"upload", &r.upload}, {"reattivita", &r.reattivita}}) {
        // One bad member rejects the whole record. The type is tested before get, which throws on
        // a member that is not a number.
        if (!j.contains(nome) || !j[nome].is_number() || !std::isfinite(j[nome].get<double>())) return std::nullopt;
        *campo = j[nome].get<double>();
    }
    if (!j.contains("data") || !j["data"].is_number()) return std::nullopt;
    const double data = j["data"].get<double>();
    if (!std::isfinite(data) || std::abs(data) > 1e11) return std::nullopt;
    r.data = istanteDaSecondi(data + secondiFino2001);
    return r;
}

TestVelocita::TestVelocita(std::filesystem::path strumento) : strumento_(std::move(strumento)) {}

TestVelocita::~TestVelocita() {
    // The threads own the process too, so releasing this pointer alone would not end the tool: it
    // is told to stop and its reading is closed.
    if (processo_) {
        processo_->ferma();
        processo_->chiudiLettura();
    }
}

// The reader and the waiter hold the runner weakly: a runner released early
// drops the rest of the output.
void TestVelocita::avvia(std::function<void(const LetturaTest&)> aggiorna, std::function<void(EsitoTest)> fine) {
    // Stored before the first check, because an early failure is reported through `fine`, before
    // this call returns.
    aggiorna_ = std::move(aggiorna);
    fine_ = std::move(fine);
    // A missing tool would only show as a child that ends at once: say what is missing.
    if (std::error_code e; !std::filesystem::is_regular_file(strumento_, e)) {
        if (fine_) fine_(ErroreTest::senzaStrumento);
        return;
    }
    auto processo = std::make_shared<ProcessoInTerminale>();
    if (!processo->avvia(strumento_, {"--json", "--secure"})) {
        if (fine_) fine_(ErroreTest::nonParte);
        return;
    }
    processo_ = processo;
    // The runner must already be owned by a shared_ptr: otherwise this pointer is empty, and
    // neither output nor outcome ever arrives.
    const std::weak_ptr<TestVelocita> debole = weak_from_this();
    std::thread([processo, debole] {
        for (std::string pezzo = processo->leggi(); !pezzo.empty(); pezzo = processo->leggi())
            eseguiSulPrincipale([debole, pezzo = std::move(pezzo)] {
                // A chunk that comes after the runner is gone, or after alTermine has cleared the
                // process, is dropped.
                const auto t = debole.lock();
                if (!t || !t->processo_) return;
                if (t->aggiungi(pezzo) && t->aggiorna_) t->aggiorna_(t->lettura_);
            });
    }).detach();
    std::thread([processo, debole] {
        const bool perSegnale = processo->attendi();
        pianificatore().dopo(attesaDopoLaFine, [debole, perSegnale] {
            if (const auto t = debole.lock()) t->alTermine(perSegnale);
        });
    }).detach();
    if (aggiorna_) aggiorna_(lettura_);
}

void TestVelocita::ferma() {
    // This only sends the request; the outcome still comes later, through the waiting thread and
    // alTermine.
    if (processo_) processo_->ferma();
}

void TestVelocita::alTermine(bool perSegnale) {
    if (!processo_) return;
    processo_->chiudiLettura();
    // Cleared before `fine` runs, so that chunks still queued can no longer change the figures.
    processo_.reset();
    const auto tieni = shared_from_this();   // `fine` may release the last other owner
    const EsitoTest esito = concludi(perSegnale, orologio().adesso());
    if (fine_) fine_(esito);
}

bool TestVelocita::aggiungi(std::string_view byte) {
    // A character cut between two chunks waits for its other half.
    std::string pezzo = resto_ + std::string(byte);
    const std::size_t incompleti = codaIncompleta(pezzo);
    resto_ = pezzo.substr(pezzo.size() - incompleti);
    pezzo.resize(pezzo.size() - incompleti);
    testo_ += riparaUtf8(pezzo);
    auto parti = righe(testo_);
    // A single part means no line has ended yet: the text stays in testo_ and is cut again with
    // the next chunk.
    if (parti.size() < 2) return false;
    testo_ = std::move(parti.back());
    parti.pop_back();
    bool viva = false;
    // The call stands left of the ||, so each line is read even after one has proved live.
    for (const std::string& r : parti) viva = leggiRiga(r) || viva;
    return viva;
}

EsitoTest TestVelocita::concludi(bool perSegnale, Orologio::Istante adesso) {
    if (!resto_.empty()) {
        testo_ += riparaUtf8(resto_);
        resto_.clear();
    }
    // An added line break closes the last line, so a final JSON line without one is still read.
    if (!testo_.empty()) aggiungi("\n");
    // A killed tool counts as stopped even if its summary was complete.
    if (perSegnale) return ErroreTest::fermato;
    const auto giu = riepilogo_.find("Downlink"), su = riepilogo_.find("Uplink");
    // Both figures must have been reported, but one may be 0: 90 down and 0 up is a result, 0 and
    // 0 is not.
    if (giu == riepilogo_.end() || su == riepilogo_.end() || (giu->second <= 0 && su->second <= 0))
        return ErroreTest::senzaRete;
    const auto rpm = riepilogo_.find("rpm");
    return RisultatoVelocita{giu->second, su->second, rpm == riepilogo_.end() ? 0 : rpm->second, adesso};
}

// The live and summary lines of a tool that reports as it goes, and the one
// JSON line the speed tool prints at its end (bits per second, latency in ms).
bool TestVelocita::leggiRiga(const std::string& riga) {
    static const std::regex viva(R"(Downlink: ([0-9.]+) Mbps, ([0-9]+) RPM - Uplink: ([0-9.]+) Mbps, ([0-9]+) RPM)");
    static const std::regex capacita(R"((Uplink|Downlink) capacity: ([0-9.]+) Mbps)");
    static const std::regex reattivita(R"(Downlink Responsiveness: [A-Za-z]+ \([0-9.]+ milliseconds \| ([0-9]+) RPM\))");
    bool eViva = false;
    std::smatch m;
    if (std::regex_search(riga, m, viva)) {
        eViva = true;
        const double giu = numero(m[1].str()), su = numero(m[3].str());
        // Upload is tested first, since a line may still carry the download figure: 90 down with
        // 12 up belongs to the upload phase. With both at 0 nothing is stored, yet the line counts
        // as live.
        if (su > 0) {
            lettura_.fase = FaseTest::upload;
            lettura_.upload = su;
            lettura_.storicoSu.push_back(su);
        } else if (giu > 0) {
            lettura_.fase = FaseTest::download;
            lettura_.download = giu;
            lettura_.storicoGiu.push_back(giu);
        }
    }
    // One line may hold both capacities, hence the loop; a later figure replaces an earlier one of
    // the same name.
    for (std::sregex_iterator it(riga.begin(), riga.end(), capacita), fine; it != fine; ++it)
        riepilogo_[(*it)[1].str()] = numero((*it)[2].str());
    if (std::regex_search(riga, m, reattivita)) riepilogo_["rpm"] = numero(m[1].str());
    if (riga.starts_with("{")) {
        const auto j = jsonLimitato(riga);
        if (j.is_object()) {
            // The JSON figures land under the same names as the text summary, so concludi need not
            // know which form came: 94000000 bits per second become 94, and a ping of 20 ms
            // becomes 60000 / 20 = 3000 round trips per minute. A ping of 0 is left out, as it
            // cannot divide.
            if (const auto giu = membroFinito(j, "download")) riepilogo_["Downlink"] = *giu / bitPerMegabit;
            if (const auto su = membroFinito(j, "upload")) riepilogo_["Uplink"] = *su / bitPerMegabit;
            if (const auto ping = membroFinito(j, "ping"); ping && *ping > 0) riepilogo_["rpm"] = millisecondiPerMinuto / *ping;
        }
    }
    return eViva;
}

}  // namespace velto

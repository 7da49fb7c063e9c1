#pragma once
// The network speed test: the speed tool run in a pseudo-terminal, its output
// read as it comes (live figures, then the summary), the end and its errors,
// and the stored form of the last result.
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "piattaforma/Orologio.h"

namespace velto {

class ProcessoInTerminale;

enum class FaseTest { preparo, download, upload };

struct LetturaTest {
    FaseTest fase = FaseTest::preparo;
    double download = 0;              // Mbit/s, the latest live figure
    double upload = 0;
    std::vector<double> storicoGiu;   // every live download figure, in order
    std::vector<double> storicoSu;
    bool operator==(const LetturaTest&) const = default;
};

struct RisultatoVelocita {
    double download = 0;     // Mbit/s
    double upload = 0;
    double reattivita = 0;   // round trips per minute; 0 when not reported
    Orologio::Istante data;
    bool operator==(const RisultatoVelocita&) const = default;
};

// `senzaStrumento`: the speed tool is not installed on this computer.
enum class ErroreTest { nonParte, senzaRete, fermato, senzaStrumento };
using EsitoTest = std::variant<RisultatoVelocita, ErroreTest>;

// What the user reads for each error.
std::string testoErroreTest(ErroreTest e);

// The stored form under "testVelocita": JSON with "download", "upload",
// "reattivita" and "data" (seconds since 1 January 2001). Reading gives
// nothing when a member is missing or not a finite number.
std::string codificaRisultato(const RisultatoVelocita& r);
std::optional<RisultatoVelocita> decodificaRisultato(std::string_view json);

class TestVelocita : public std::enable_shared_from_this<TestVelocita> {
public:
    // `strumento`: the speed tool ("speedtest-cli" under the system root).
    explicit TestVelocita(std::filesystem::path strumento);
    ~TestVelocita();

    // Starts the tool. `aggiorna` gets the live state whenever it changes,
    // `fine` the outcome once; both run on the main thread.
    void avvia(std::function<void(const LetturaTest&)> aggiorna, std::function<void(EsitoTest)> fine);
    // Asks the tool to end (a termination signal): the test ends as stopped.
    void ferma();

    // The chunk step: appends bytes (invalid UTF-8 repaired) and reads every
    // finished line; true when one of them was a live figure.
    bool aggiungi(std::string_view byte);
    // The outcome once the tool ended (`perSegnale`: it was killed), reading
    // the unfinished last line first.
    EsitoTest concludi(bool perSegnale, Orologio::Istante adesso);

    // Output not yet ended by a line break; the live state; the summary's
    // figures ("Downlink", "Uplink", "rpm").
    const std::string& testo() const { return testo_; }
    const LetturaTest& lettura() const { return lettura_; }
    const std::map<std::string, double>& riepilogo() const { return riepilogo_; }

private:
    bool leggiRiga(const std::string& riga);
    void alTermine(bool perSegnale);

    std::string testo_;
    LetturaTest lettura_;
    std::map<std::string, double> riepilogo_;
    std::string resto_;   // the first bytes of a character the next chunk completes
    std::filesystem::path strumento_;
    std::shared_ptr<ProcessoInTerminale> processo_;
    std::function<void(const LetturaTest&)> aggiorna_;
    std::function<void(EsitoTest)> fine_;
};

}  // namespace velto

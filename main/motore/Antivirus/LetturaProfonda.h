#pragma once
// The system read of a whole-disk (`totale`) scan: the privileged helper reads,
// as root, what the user cannot (every user's login items, the configuration
// profiles, every listening program) while the disk is scanned.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "motore/Antivirus/EsitoAntivirus.h"
#include "motore/Antivirus/ScansioneAntivirus.h"

namespace velto {

// How the deep checks reach root: whether the helper may be used, and its one
// reading of the system (nothing when no reply came within the time).
struct LetturaSistema {
    std::function<bool()> disponibile;
    std::function<std::optional<std::string>(double attesaSecondi)> leggi;
    // The helper of this build.
    static LetturaSistema dellAiutante();
};

// One read, shared by the scan's thread, the thread that waits for the helper
// and the stop handler; its state changes only under its own lock. It must be
// owned by a shared_ptr: the background read keeps it alive.
class LetturaProfonda : public std::enable_shared_from_this<LetturaProfonda> {
public:
    // How the read ended, as `esito()` tells it.
    static constexpr const char* nonChiesta = "non chiesta";
    static constexpr const char* fatto = "fatto";
    static constexpr const char* errore = "errore";
    static constexpr const char* senzaAiutante = "senza aiutante";
    static constexpr const char* senzaRisposta = "senza risposta";
    static constexpr const char* fermato = "fermato";

    explicit LetturaProfonda(LetturaSistema sistema);

    // Starts the read in the background; decided at once when the helper may not be used.
    void avvia();
    // Returns when the read is decided (reply, failure or stop) or has been given
    // up after 90 seconds; then waits for a late reply until the helper client's
    // own time-out, unless the scan is stopped.
    void attendi(const AvanzamentoScansione& avanzamento);
    // The scan was stopped: an undecided read ends as `fermato` and no wait goes on.
    void ferma();
    // Returns when the background read has ended (at once when none was started).
    void attendiLaFine();

    std::string esito() const;
    bool riuscita() const;
    // "login", "PROFILI" or "PORTE" of the helper's reply; empty when missing.
    std::string sezione(std::string_view nome) const;
    // The row that stands for a check the read could not feed, saying why.
    ControlloMac rigaNonControllata(const std::string& titolo) const;

private:
    void leggi();

    const LetturaSistema sistema_;
    mutable std::mutex lucchetto_;
    std::condition_variable cambiata_;
    std::string uscita_;
    std::string esito_ = nonChiesta;
    bool inCorso_ = false;
    bool fermata_ = false;
};

}  // namespace velto

/*
 * Runs one privileged read of the system beside a scan and keeps its outcome for the checks that
 * need it. avvia queues leggi, attendi holds the scan until the outcome is decided or given up,
 * and ferma can cut that wait short from another thread. They share the outcome word, the reply
 * and two flags under one mutex. avvia must come before attendi, which would otherwise wait out
 * its full time for a read nobody started.
 */
#include "motore/Antivirus/LetturaProfonda.h"
#include "motore/Analisi/Parallelo.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "motore/AiutanteVelto/ChiamaAiutante.h"
#include "motore/AiutanteVelto/ServizioAiutante.h"
#include "motore/Antivirus/LimitiAntivirus.h"
#include "motore/Antivirus/TestiFirme.h"
#include "motore/Antivirus/TestiScansione.h"

namespace velto {
using namespace limitiAntivirus;

LetturaSistema LetturaSistema::dellAiutante() {
    return {aiutanteDisponibile,
            [](double attesa) { return ChiamaAiutante::leggiSistema(std::nullopt, attesa); }};
}

LetturaProfonda::LetturaProfonda(LetturaSistema sistema) : sistema_(std::move(sistema)) {}

void LetturaProfonda::avvia() {
    const bool disponibile = sistema_.disponibile && sistema_.disponibile();
    {
        std::lock_guard g(lucchetto_);
        if (!disponibile) {
            esito_ = senzaAiutante;
            return;
        }
        // Marked before the read is queued, so a wait can never miss it.
        inCorso_ = true;
    }
    // The lock is already released here because leggi takes it itself; holding it would deadlock
    // if the work ran on this same thread.
    suUnFiloOQui([io = shared_from_this()] { io->leggi(); });
}

void LetturaProfonda::leggi() {
    // The slow call is made without the lock, so ferma and esito never block behind the helper.
    const std::optional<std::string> risposta =
        sistema_.leggi ? sistema_.leggi(attesaLetturaSistemaSecondi) : std::nullopt;
    std::lock_guard g(lucchetto_);
    if (risposta) {
        // A late reply still counts, whatever the wait decided meanwhile.
        uscita_ = *risposta;
        esito_ = fatto;
    } else if (esito_ == nonChiesta) {
        // Only an undecided read becomes a failure: one already given up or stopped keeps its
        // word, and with it the reason shown in the row.
        esito_ = errore;
    }
    inCorso_ = false;
    cambiata_.notify_all();
}

void LetturaProfonda::attendi(const AvanzamentoScansione& avanzamento) {
    {
        std::lock_guard g(lucchetto_);
        if (esito_ != nonChiesta) return;
    }
    avanzamento(passoLeggoILoginDiSistema, 0, 0);
    std::unique_lock l(lucchetto_);
    if (cambiata_.wait_for(l, std::chrono::duration<double>(attesaLetturaSistemaSecondi),
                           [this] { return esito_ != nonChiesta; }))
        return;
    // From here a late reply can still turn the outcome into fatto, while a late failure leaves
    // this word. A stop no longer changes it either, which is why the second wait tests fermata_
    // and not the outcome.
    esito_ = senzaRisposta;
    // The helper client's own time-out bounds this second wait.
    cambiata_.wait(l, [this] { return !inCorso_ || fermata_; });
}

void LetturaProfonda::ferma() {
    std::lock_guard g(lucchetto_);
    fermata_ = true;
    if (esito_ == nonChiesta) esito_ = fermato;
    cambiata_.notify_all();
}

void LetturaProfonda::attendiLaFine() {
    std::unique_lock l(lucchetto_);
    cambiata_.wait(l, [this] { return !inCorso_; });
}

std::string LetturaProfonda::esito() const {
    std::lock_guard g(lucchetto_);
    return esito_;
}

bool LetturaProfonda::riuscita() const { return esito() == fatto; }

std::string LetturaProfonda::sezione(std::string_view nome) const {
    std::string testo;
    {
        std::lock_guard g(lucchetto_);
        testo = uscita_;
    }
    std::size_t inizio = 0;
    if (nome != "login") {
        const std::string segno = "@@" + std::string(nome) + "@@";
        const auto p = testo.find(segno);
        if (p == std::string::npos) return {};
        inizio = p + segno.size();
    }
    // The login part comes first and has no marker. From "a@@PROFILI@@b@@PORTE@@c", "login" gives
    // "a", "PROFILI" gives "b" and "PORTE" gives "c". npos is the largest value, so min picks
    // whichever marker is present.
    const std::size_t fine = std::min(testo.find("@@PROFILI@@", inizio), testo.find("@@PORTE@@", inizio));
    return testo.substr(inizio, fine == std::string::npos ? std::string::npos : fine - inizio);
}

ControlloMac LetturaProfonda::rigaNonControllata(const std::string& titolo) const {
    const std::string stato = esito();
    ControlloMac r;
    r.gruppo = GruppoControllo::nonControllato;
    r.titolo = titolo;
    r.livello = ControlloMac::Livello::info;
    r.spiegazione = notaLettaDallAiutante;
    r.valore = stato == senzaAiutante  ? valoreAiutanteNonApprovato
               : stato == senzaRisposta ? valoreNessunaRispostaAllaPassword
               : stato == fermato       ? valoreControlloFermato
                                        : valoreNonRiuscito;
    return r;
}

}  // namespace velto

#pragma once
// The app's only way to the privileged helper. Every call opens its own
// connection to the helper's socket, sends one request, takes the first
// complete answer within the caller's time-out, closes the connection and
// returns a plain value; anything else (no helper, a socket not held by root,
// no answer in time, a broken or mistyped answer) gives the caller's default.
// The helper's texts are passed on as they are; a refusal (polkit's no, a
// password not given, a caller the helper does not answer) comes back as the
// call's error, in Velto's words for it. While polkit asks the person for the
// password the helper says so first: the call then waits for the person, and
// `annullaAttesePassword` ends the question. Calls block, so they are made
// off the main thread only: a call on it is a programming error and stops the process.
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "motore/AiutanteVelto/TestiAiutante.h"
#include "piattaforma/ProtocolloAiutante.h"

namespace velto {

// The reply of the calls that free or move bytes.
struct ByteEMessaggio {
    std::int64_t byte = 0;
    std::optional<std::string> errore;   // absent: done
    bool operator==(const ByteEMessaggio&) const = default;
};

// The reply of the quarantine: an identifier with the digest root read back
// from what it holds ("" for anything but a regular file), or the reason.
struct IdentificativoEMessaggio {
    std::optional<std::string> identificativo;
    std::optional<std::string> errore;
    std::string impronta;
    // The size root read back where it holds the item; -1 when it said none.
    std::int64_t byte = -1;
    bool operator==(const IdentificativoEMessaggio&) const = default;
};

// The reply of a put-back: the place root restored, or the reason.
struct PostoEMessaggio {
    std::optional<std::string> posto;
    std::optional<std::string> errore;
    // The size root read back at the restored place; -1 when it said none.
    std::int64_t byte = -1;
    bool operator==(const PostoEMessaggio&) const = default;
};

// Where the client connects and whom it trusts. The product's: the helper's
// socket under the system root, listened on by root, used when the helper is available.
struct ConnessioneAiutante {
    std::filesystem::path presa;
    std::uint32_t proprietario = 0;       // the only owner of the listening end the client talks to
    std::function<bool()> disponibile;    // the helper may be called now
};
ConnessioneAiutante connessioneDiSistema();
// Tests point the client elsewhere; nothing brings back the product's.
void impostaConnessioneAiutante(std::optional<ConnessioneAiutante> connessione);

namespace ChiamaAiutante {

// The one-shot answer of one call: the first value stored wins, later ones change nothing.
template <typename T>
class UnaVolta {
public:
    explicit UnaVolta(T predefinito) : valore_(std::move(predefinito)) {}
    bool metti(T valore) {
        {
            std::lock_guard g(lucchetto_);
            if (fatto_) return false;
            fatto_ = true;
            valore_ = std::move(valore);
        }
        segnale_.notify_all();
        return true;
    }
    // Waits until a value is stored.
    T aspetta() {
        std::unique_lock g(lucchetto_);
        segnale_.wait(g, [&] { return fatto_; });
        return valore_;
    }

private:
    std::mutex lucchetto_;
    std::condition_variable segnale_;
    bool fatto_ = false;
    T valore_;
};

std::vector<std::int64_t> pesaSistema(std::vector<std::int64_t> predefinito, double attesaSecondi);
ByteEMessaggio svuotaCacheDiSistema(std::int64_t indice, ByteEMessaggio predefinito, double attesaSecondi);
ByteEMessaggio cancellaRapporti(std::int64_t indice, const std::vector<std::string>& nomi, ByteEMessaggio predefinito,
                                double attesaSecondi);
ByteEMessaggio cancellaResiduiInstallazione(std::int64_t indice, ByteEMessaggio predefinito, double attesaSecondi);
ByteEMessaggio cestinaResto(const std::string& percorso, ByteEMessaggio predefinito, double attesaSecondi);
ByteEMessaggio togliResto(const std::string& percorso, ByteEMessaggio predefinito, double attesaSecondi);
std::optional<std::string> fermaServizio(const std::string& etichetta, std::optional<std::string> predefinito,
                                         double attesaSecondi);
std::optional<std::string> dimenticaPacchetto(const std::string& identificativo,
                                              std::optional<std::string> predefinito, double attesaSecondi);
// Present whenever the helper answered (the empty text when it sent none).
std::optional<std::string> leggiSistema(std::optional<std::string> predefinito, double attesaSecondi);
// `posto`: the place the person was shown; root puts back only to the place its record holds.
PostoEMessaggio rimettiDallaQuarantena(const std::string& identificativo, const std::string& posto,
                                       PostoEMessaggio predefinito, double attesaSecondi);
std::optional<std::string> svuotaCacheDNS(std::optional<std::string> predefinito, double attesaSecondi);
std::optional<std::string> rifaiIndiceSpotlight(std::optional<std::string> predefinito, double attesaSecondi);
std::optional<std::string> spegniServizio(const std::string& etichetta, std::optional<std::string> predefinito,
                                          double attesaSecondi);
std::optional<std::string> accendiServizio(const std::string& etichetta, std::optional<std::string> predefinito,
                                           double attesaSecondi);
// `impronta`: the SHA-256 of the bytes that were judged ("" when not known).
IdentificativoEMessaggio mettiInQuarantena(const std::string& percorso, const std::string& impronta,
                                           IdentificativoEMessaggio predefinito, double attesaSecondi);

// The gate before root work: true when the helper can be called now. When it
// is not approved yet and the app runs from its installed place, hands the
// question to the approval flow on the main thread and waits, without a
// time-out, for its answer.
bool assicuraAiutante();
// The same; when it answers false, `nessunoChiede` tells whether the last
// attempt to switch the helper on found no program of this desktop that
// could ask for the password.
bool assicuraAiutanteConMotivo(bool& nessunoChiede);

// The one request, for the members above: the helper's reply, or nothing when
// no usable reply came (the caller then returns its default).
std::optional<RispostaAiutante> chiama(const RichiestaAiutante& richiesta, double attesaSecondi);

// The calls for which polkit asks the person for the password right now.
struct AttesePassword {
    int quante = 0;
    bool resta = false;   // for each of them polkit keeps the yes a few minutes
    bool operator==(const AttesePassword&) const = default;
};
AttesePassword attesePassword();
// The card's «Annulla», and Velto's quitting: every call that waits for the
// password is cancelled, and nothing of it is done. A call whose request root
// already carries out ends with root's answer, which tells what root did.
void annullaAttesePassword();
// Called, on the calling thread, whenever the calls that wait change.
void osservaAttesePassword(std::function<void()> osservatore);
// How long a call waits for the person once polkit asks, beyond its own time-out.
inline constexpr double attesaPasswordSecondi = 330;

}  // namespace ChiamaAiutante
}  // namespace velto

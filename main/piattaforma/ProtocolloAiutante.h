#pragma once
// The one interface between the app and the privileged helper: sixteen methods
// in a fixed order, one call per connection. The app's client and the helper
// both build and read their messages here, so they agree by construction.
//
// Request: {"metodo": <name>, and the method's arguments: "indice", "nomi",
//          "testo", "atteso"}.
// Reply:   the fields of the method's reply shape: "byte", "errore",
//          "identificativo", "testo", "pesi"; an absent "errore" means done.
// "atteso" is what the person was shown and root must find before it acts
// (the digest of the item to move, the place an item goes back to); "testo"
// of a quarantine or put-back reply is what root read back (the digest it
// holds, the place it restored), and its "byte" what the item takes on the
// disk there as root counted it, so the words after it are root's own.
// A text that is not valid UTF-8 (a file name as the disk holds it) travels as
// {"esadecimale": "<hex of its bytes>"} so no byte is lost on the way.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace velto {

enum class MetodoAiutante {
    svuotaCacheDiSistema,          // indice → byte, errore
    cancellaRapporti,              // indice, nomi → byte, errore
    cancellaResiduiInstallazione,  // indice → byte, errore
    spegniServizio,                // testo (etichetta) → errore
    accendiServizio,               // testo (etichetta) → errore
    mettiInQuarantena,             // testo (percorso), atteso (sha256 o "") → identificativo, testo (sha256 letto) e byte, o errore
    rimettiDallaQuarantena,        // testo (identificativo), atteso (posto) → testo (posto rimesso) e byte, o errore
    leggiSistema,                  // → testo
    versione,                      // → testo
    svuotaCacheDNS,                // → errore
    rifaiIndiceSpotlight,          // → errore
    pesaSistema,                   // → pesi
    togliResto,                    // testo (percorso) → byte, errore
    dimenticaPacchetto,            // testo (identificativo del pacchetto) → errore
    fermaServizio,                 // testo (etichetta) → errore
    cestinaResto,                  // testo (percorso) → byte, errore
};

inline constexpr std::size_t numeroMetodiAiutante = 16;

// What a method takes and what its reply carries.
enum class ArgomentiAiutante { nessuno, indice, indiceENomi, testo, testoEAtteso };
enum class FormaRisposta { byteEdErrore, errore, identificativoOErrore, testoOErrore, testo, pesi };

struct DescrizioneMetodo {
    MetodoAiutante metodo;
    std::string_view nome;
    ArgomentiAiutante argomenti;
    FormaRisposta risposta;
};

// The sixteen methods in their declared order.
const std::array<DescrizioneMetodo, numeroMetodiAiutante>& metodiAiutante();
const DescrizioneMetodo& descrizione(MetodoAiutante metodo);
std::optional<MetodoAiutante> metodoDalNome(std::string_view nome);

struct RichiestaAiutante {
    MetodoAiutante metodo = MetodoAiutante::versione;
    std::int64_t indice = 0;
    std::vector<std::string> nomi;   // bytes
    std::string testo;               // bytes
    std::string atteso;              // bytes
};

struct RispostaAiutante {
    std::int64_t byte = 0;
    std::optional<std::string> errore;
    std::optional<std::string> identificativo;
    std::string testo;
    std::vector<std::int64_t> pesi;
    bool operator==(const RispostaAiutante&) const = default;

    // A reply that carries only its message (none: success).
    static RispostaAiutante conErrore(std::optional<std::string> messaggio) {
        RispostaAiutante r;
        r.errore = std::move(messaggio);
        return r;
    }
};

nlohmann::json richiestaInJson(const RichiestaAiutante& richiesta);
// Nothing when the value is not a request of the right shape (unknown method,
// missing or mistyped argument).
std::optional<RichiestaAiutante> richiestaDaJson(const nlohmann::json& valore);

nlohmann::json rispostaInJson(MetodoAiutante metodo, const RispostaAiutante& risposta);
// Nothing when the value does not have the method's reply shape.
std::optional<RispostaAiutante> rispostaDaJson(MetodoAiutante metodo, const nlohmann::json& valore);

// Why the helper did not carry out a request, sent in place of the method's
// reply as {"rifiuto": <name>}: nothing of the request was done. The first six
// are the helper's own first look at who called; the others are polkit's
// answer for the request. A name this side does not know is `sconosciuto`.
enum class RifiutoAiutante {
    nonAmministratore,   // the caller's user is not an administrator
    nonInstallata,       // the caller does not run the installed, root-owned Velto
    altroSpazio,         // the caller sees another mount namespace (a container)
    tracciata,           // a program traces the caller
    codiceAltrui,        // the caller maps code that others than root could have written
    connessioneCeduta,   // the connection was handed to another program
    nonAutorizzata,      // polkit said no without asking anyone: a user who may not
    respinta,            // the person dismissed the password dialog
    // polkit asked and said no: no password it accepted was given (a wrong
    // one, or a prompt closed by an agent that tells polkit nothing more)
    passwordNonAccettata,
    senzaAgente,         // nobody on this desktop can ask for the password (no polkit agent)
    senzaPolkit,         // polkit is not there to ask
    senzaRisposta,       // polkit gave no answer in time
    annullata,           // the caller cancelled while the password was asked
    lasciata,            // the caller went away before anyone was asked for the password
    polkitFermato,       // polkit ended before it answered
    sconosciuto,
};
std::string_view nomeRifiuto(RifiutoAiutante rifiuto);
nlohmann::json rifiutoInJson(RifiutoAiutante rifiuto);
// Nothing when the value is not a refusal.
std::optional<RifiutoAiutante> rifiutoDaJson(const nlohmann::json& valore);

// Sent before the reply while polkit asks the person for the password:
// {"attesa": "password", "resta": <bool>}. `resta`: polkit keeps the yes a few
// minutes for requests of the same kind.
struct AttesaPassword {
    bool resta = false;
    bool operator==(const AttesaPassword&) const = default;
};
nlohmann::json attesaPasswordInJson(AttesaPassword attesa);
std::optional<AttesaPassword> attesaPasswordDaJson(const nlohmann::json& valore);

// A byte string as JSON (a string when valid UTF-8, else the hex form) and back.
nlohmann::json testoInJson(std::string_view byte);
std::optional<std::string> testoDaJson(const nlohmann::json& valore);

}  // namespace velto

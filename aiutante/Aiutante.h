#pragma once
// The helper's work for one call: the sixteen methods of the protocol. One
// instance per admitted connection; nothing survives it but what the methods
// write to disk (the log, the quarantine, the effects on the system).
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "aiutante/FileSicuri.h"
#include "aiutante/Registro.h"
#include "piattaforma/ProtocolloAiutante.h"

namespace velto {

// What the user database says of the caller.
struct UtenteChiamante {
    std::string casa;
    gid_t gruppo = 0;
};
using CercaUtente = std::function<std::optional<UtenteChiamante>(uid_t)>;
std::optional<UtenteChiamante> utenteDiSistema(uid_t utente);

struct ContestoAiutante {
    FileSicuri file;
    uid_t utente = 0;                 // the caller: its home, its Trash
    RegistroAiutante registro;
    // Where what changed something is kept too (a move, a put-back, a removal,
    // a switch): a log of its own, which no flood of refusals rolls over.
    RegistroAiutante azioni;
    // A service's switch, for that history: its unit, then its line. Without
    // it the line goes to `azioni` as it comes.
    std::function<void(const std::string& unita, const std::string& messaggio)> servizi;
    bool sistemaVero = true;          // acts on the running system (services, receipts, DNS, index)
    // The request came the password's way: an administrator typed the
    // password for this very request (pkexec's auth_admin), not polkit's kept yes.
    bool conPasswordDiAmministratore = false;
    CercaUtente cercaUtente = utenteDiSistema;
};

class Aiutante {
public:
    explicit Aiutante(ContestoAiutante contesto);

    // Carries out one request; the reply is always complete, never thrown.
    RispostaAiutante rispondi(const RichiestaAiutante& richiesta);

    RispostaAiutante svuotaCacheDiSistema(std::int64_t indice);
    RispostaAiutante cancellaRapporti(std::int64_t indice, const std::vector<std::string>& nomi);
    RispostaAiutante cancellaResiduiInstallazione(std::int64_t indice);
    RispostaAiutante spegniServizio(const std::string& etichetta);
    RispostaAiutante accendiServizio(const std::string& etichetta);
    // `impronta`: the SHA-256 of the bytes the person chose, when known; once
    // root holds the item, anything else goes back where it was. The reply's
    // text is the digest root read back ("" for anything but a regular file).
    RispostaAiutante mettiInQuarantena(const std::string& percorso, const std::string& impronta = {});
    // `posto`: where the person was told the item goes back; root's record must
    // say the same, and the entry must have been moved by this caller's
    // request. The reply's text is the place root restored.
    RispostaAiutante rimettiDallaQuarantena(const std::string& identificativo, const std::string& posto);
    RispostaAiutante leggiSistema();
    RispostaAiutante versione();
    RispostaAiutante svuotaCacheDNS();
    RispostaAiutante rifaiIndiceSpotlight();
    RispostaAiutante pesaSistema();
    RispostaAiutante togliResto(const std::string& percorso);
    RispostaAiutante dimenticaPacchetto(const std::string& identificativo);
    RispostaAiutante fermaServizio(const std::string& etichetta);
    RispostaAiutante cestinaResto(const std::string& percorso);

    // Only on the password's way (no method of the socket reaches them): the
    // helper's own units linked from the installation and enabled, or
    // disabled; a Debian package removed by the package manager.
    RispostaAiutante accendiSeStesso();
    RispostaAiutante spegniSeStesso();
    RispostaAiutante togliPacchettoDebian(const std::string& pacchetto);

    // Nothing when root may take the item into its quarantine, else the reason
    // in words a person understands: only what Velto's scan can report (a
    // file, or an app) in the quarantine's folders, never a system tree,
    // Velto's own installation, a mount point or a folder holding sockets.
    std::optional<std::string> controllaQuarantena(const std::string& percorso) const;
    // A service unit the helper may switch: a unit name by its shape, never
    // Apple's nor one the base system's packages install.
    bool unitaPermessa(const std::string& unita) const;
    // Nothing when the request has a shape root would carry out, else its
    // refusal (not logged: the caller of this logs it). Only the request's
    // text is judged (absolute, in the lists by string, lengths bounded):
    // nothing on the disk is looked at before polkit's yes, so the answer is
    // the same whatever stands at a path. Each method checks the disk when it acts.
    std::optional<RispostaAiutante> rifiutoPrima(const RichiestaAiutante& richiesta) const;
    // The part of controllaQuarantena that reads only the text.
    std::optional<std::string> formaQuarantena(const std::string& percorso) const;
    // Nothing when the leftover may go, else the reason: a leftover is judged
    // by its text alone, and no folder of its list is ever the leftover.
    std::optional<std::string> formaResto(const std::string& percorso) const;

private:
    // The checks each method makes before it acts, with the refusal it answers.
    std::optional<RispostaAiutante> rifiutoQuarantena(const std::string& percorso, const std::string& impronta) const;
    std::optional<RispostaAiutante> rifiutoResto(const std::string& percorso, std::string_view nonFatto) const;
    std::optional<RispostaAiutante> rifiutoServizio(const std::string& unita) const;
    std::optional<RispostaAiutante> rifiutoCacheDNS() const;
    // The helper's socket is there, a socket of root's (after switching it on).
    bool presaInAscolto() const;
    std::string strumento(std::string_view percorsoMac) const;   // a tool's place under the root
    void annota(const std::string& messaggio) const;
    // A line of something changed: in the log and in the kept history.
    void annotaFatto(const std::string& messaggio) const;
    // The same for a switch of the service `unita`.
    void annotaServizio(const std::string& unita, const std::string& messaggio) const;

    ContestoAiutante c_;
};

// A unit name the helper could switch, by its text alone: a service unit's
// shape, never Apple's. What the name stands for on the disk is asked after.
bool unitaDiForma(const std::string& unita);

// A quarantine identifier: seconds since 1970, "-", 8 upper-case hex digits.
std::string nuovoIdentificativoQuarantena();
bool identificativoQuarantenaValido(const std::string& identificativo);

// A log line with the outcome of its action: the line, then ": " and the
// message when the action failed.
inline std::string rigaConEsito(std::string riga, const std::optional<std::string>& errore) {
    return errore ? riga + ": " + *errore : riga;
}

}  // namespace velto

#include "aiutante/UnaVolta.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <csignal>
#include <optional>

#include "aiutante/Registro.h"
#include "piattaforma/ProgrammaRadice.h"

namespace velto {
namespace {

std::optional<std::int64_t> indiceDi(const std::string& testo) { return numeroRadice(testo, 9); }

void riga(std::string& uscita, std::int64_t indice, const RispostaAiutante& r, std::string seFatto = {}) {
    uscita += scriviRigaRadice({!r.errore, indice, r.byte, r.errore ? *r.errore : std::move(seFatto)});
}

using Argomenti = std::vector<std::string>;

// quarantena (<percorso> <impronta>)…: each item with the SHA-256 of the bytes
// the person chose ("-" when not known), answered with its identifier in the
// helper's quarantine and the digest root read back ("-" for no regular file).
bool quarantena(const Argomenti& a, Aiutante& aiutante, std::string& uscita) {
    if (a.size() < 3 || a.size() % 2 == 0) return false;
    for (std::size_t i = 1; i < a.size(); i += 2) {
        const std::string impronta = a[i + 1] == ProgrammaRadice::nessuno ? std::string() : a[i + 1];
        const auto r = aiutante.mettiInQuarantena(a[i], impronta);
        const std::string letta = r.testo.empty() ? std::string(ProgrammaRadice::nessuno) : r.testo;
        riga(uscita, static_cast<std::int64_t>((i - 1) / 2), r, r.identificativo ? *r.identificativo + " " + letta : "");
    }
    return true;
}

// rimetti <identificativo> <posto>: the place the person was shown; "-" for an
// identifier that never reached Velto. Answered with the place root restored.
bool rimetti(const Argomenti& a, Aiutante& aiutante, std::string& uscita) {
    if (a.size() != 3) return false;
    const std::string id = a[1] == ProgrammaRadice::nessuno ? std::string() : a[1];
    const auto r = aiutante.rimettiDallaQuarantena(id, a[2]);
    riga(uscita, 0, r, r.testo);
    return true;
}

// pulisci (<passo> cache <k> | <passo> residui <k> | <passo> rapporto <k> <nome>)…
// The whole request is checked for its shape before the first item runs.
bool pulisci(const Argomenti& a, Aiutante& aiutante, std::string& uscita) {
    struct Voce {
        std::int64_t passo, k;
        std::string tipo, nome;
    };
    std::vector<Voce> voci;
    for (std::size_t i = 1; i < a.size();) {
        if (i + 2 >= a.size()) return false;
        const auto passo = indiceDi(a[i]), k = indiceDi(a[i + 2]);
        if (!passo || !k) return false;
        Voce v{*passo, *k, a[i + 1], {}};
        if (v.tipo == "rapporto") {
            if (i + 3 >= a.size()) return false;
            v.nome = a[i + 3];
            i += 4;
        } else if (v.tipo == "cache" || v.tipo == "residui") {
            i += 3;
        } else {
            return false;
        }
        voci.push_back(std::move(v));
    }
    if (voci.empty()) return false;
    for (const auto& v : voci) {
        if (v.tipo == "cache") riga(uscita, v.passo, aiutante.svuotaCacheDiSistema(v.k));
        else if (v.tipo == "residui") riga(uscita, v.passo, aiutante.cancellaResiduiInstallazione(v.k));
        else riga(uscita, v.passo, aiutante.cancellaRapporti(v.k, {v.nome}));
    }
    return true;
}

// disinstalla (togli <percorso> | cestina <percorso> | apt <pacchetto>)…
bool disinstalla(const Argomenti& a, Aiutante& aiutante, std::string& uscita) {
    if (a.size() < 3 || a.size() % 2 == 0) return false;
    for (std::size_t i = 1; i < a.size(); i += 2)
        if (a[i] != "togli" && a[i] != "cestina" && a[i] != "apt") return false;
    for (std::size_t i = 1; i < a.size(); i += 2) {
        const auto indice = static_cast<std::int64_t>((i - 1) / 2);
        if (a[i] == "togli") riga(uscita, indice, aiutante.togliResto(a[i + 1]));
        else if (a[i] == "cestina") riga(uscita, indice, aiutante.cestinaResto(a[i + 1]));
        else riga(uscita, indice, aiutante.togliPacchettoDebian(a[i + 1]));
    }
    return true;
}

// accendi | spegni: the helper itself, with nothing of the caller's; the
// password was asked under the action of this very verb.
bool accendi(const Argomenti& a, Aiutante& aiutante, std::string& uscita) {
    if (a.size() != 1) return false;
    riga(uscita, 0, aiutante.accendiSeStesso());
    return true;
}

bool spegni(const Argomenti& a, Aiutante& aiutante, std::string& uscita) {
    if (a.size() != 1) return false;
    riga(uscita, 0, aiutante.spegniSeStesso());
    return true;
}

bool rimedio(const Argomenti& a, Aiutante& aiutante, std::string& uscita) {
    if (a.size() != 2 || (a[1] != "dns" && a[1] != "indice")) return false;
    riga(uscita, 0, a[1] == "dns" ? aiutante.svuotaCacheDNS() : aiutante.rifaiIndiceSpotlight());
    return true;
}

// Standard output whole; a reader that went away loses the rest, never the work.
void scriviTutto(const std::string& testo) {
    std::size_t scritti = 0;
    while (scritti < testo.size()) {
        const ssize_t n = write(STDOUT_FILENO, testo.data() + scritti, testo.size() - scritti);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        scritti += static_cast<std::size_t>(n);
    }
}

}  // namespace

int eseguiUnaVolta(const std::vector<std::string>& argomenti, ContestoAiutante contesto, std::string& uscita) {
    if (argomenti.empty()) return 64;
    using Verbo = std::function<bool(const Argomenti&, Aiutante&, std::string&)>;
    const std::pair<std::string_view, Verbo> verbi[] = {
        {ProgrammaRadice::quarantena, quarantena}, {ProgrammaRadice::rimetti, rimetti},
        {ProgrammaRadice::pulisci, pulisci},       {ProgrammaRadice::disinstalla, disinstalla},
        {ProgrammaRadice::accendi, accendi},       {ProgrammaRadice::spegni, spegni},
        {ProgrammaRadice::rimedio, rimedio},
    };
    // The one way here is pkexec's, which asks an administrator's password for each run.
    contesto.conPasswordDiAmministratore = true;
    Aiutante aiutante(std::move(contesto));
    for (const auto& [nome, verbo] : verbi) {
        if (argomenti[0] != nome) continue;
        std::string righe;
        if (!verbo(argomenti, aiutante, righe)) return 64;
        uscita += righe;
        return 0;
    }
    return 64;
}

int principaleUnaVolta(int argc, char** argv) {
    // pkexec makes both users root and names the one who asked; a run of any
    // other kind has nothing to act with, or nobody to act for.
    const char* chi = std::getenv("PKEXEC_UID");
    const std::optional<std::int64_t> utente = chi ? indiceDi(chi) : std::nullopt;
    clearenv();
    if (getuid() != 0 || geteuid() != 0 || !utente) return 77;
    // Velto gone while root works: the work ends, the answer is lost, the record stays.
    signal(SIGPIPE, SIG_IGN);
    // Fixed values for the package manager's run, never the caller's.
    setenv("PATH", "/usr/sbin:/usr/bin:/sbin:/bin", 1);
    setenv("DEBIAN_FRONTEND", "noninteractive", 1);
    umask(077);
    // The caller learns at once that root runs: a cancel from now on waits for the answer.
    const std::string avviato = std::string(ProgrammaRadice::inCorso) + "\n";
    scriviTutto(avviato);
    ContestoAiutante c;
    c.file = FileSicuri("/");
    c.utente = static_cast<uid_t>(*utente);
    c.registro = annotaRegistro;
    c.azioni = annotaAzione;
    c.sistemaVero = true;
    std::string uscita;
    const int stato = eseguiUnaVolta(std::vector<std::string>(argv + 1, argv + argc), std::move(c), uscita);
    scriviTutto(uscita);
    return stato;
}

}  // namespace velto

#include "motore/Antivirus/Quarantena.h"

#include <cerrno>
#include <filesystem>
#include <limits>

#include "motore/AiutanteVelto/ChiamaAiutante.h"
#include "motore/Analisi/PercorsoIntoccabile.h"
#include "motore/Antivirus/Impronte.h"
#include "motore/Antivirus/LimitiAntivirus.h"
#include "motore/Antivirus/RimessiDallaQuarantena.h"
#include "motore/Formato/DataPerNome.h"
#include "motore/Formato/FormatoData.h"
#include "motore/Pulizia/Registro.h"
#include "piattaforma/Amministratore.h"
#include "piattaforma/FileAtomico.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Testo.h"
#include "piattaforma/SpostaSenzaPerdere.h"
#include "piattaforma/Utenti.h"

namespace velto {
using namespace limitiAntivirus;
namespace fs = std::filesystem;

namespace {

// The administrator's scripts: paths arrive as "$1", "$2"… and never become
// script text; neither ever moves over something already in place.
constexpr const char* copioneMetti =
    "if [ -e \"$2\" ] || [ -L \"$2\" ]; then exit 1; fi\n"
    "mv -n -T -- \"$1\" \"$2\" && chown -h -- \"$3\" \"$2\"\n";
constexpr const char* copioneRimetti =
    "if [ -e \"$2\" ] || [ -L \"$2\" ]; then exit 1; fi\n"
    "mv -n -T -- \"$1\" \"$2\" && chown -h -- \"$3\" \"$2\" && { [ -L \"$2\" ] || chmod -- \"$4\" \"$2\"; }\n";

const std::string schedaNonTorna = "la scheda della quarantena non torna: Velto non lo rimette";
const std::string serveAiutante = "è un file di sistema: serve l'aiutante di sistema (Impostazioni di Velto)";

std::string ultimoNome(const std::string& percorso) { return fs::path(percorso).filename().string(); }

bool esiste(const std::string& percorso) { return statoSenzaSeguire(percorso).has_value(); }

bool iniziaCon(const std::string& testo, std::string_view inizio) { return testo.starts_with(inizio); }

// The entry folder, created exclusively: of two moves in the same second
// with the same name, the second gets "+".
std::optional<std::string> creaCartellaElemento(const std::string& nome) {
    std::error_code ec;
    fs::create_directories(ElementoQuarantena::cartella(), ec);
    std::string id = dataPerNome(orologio().adesso()) + "-" + nome;
    for (;;) {
        if (fs::create_directory(ElementoQuarantena::cartella() / id, ec)) return id;
        if (ec || !fs::exists(fs::symlink_status(ElementoQuarantena::cartella() / id))) return std::nullopt;
        id += "+";
    }
}

void togliCartella(const ElementoQuarantena& e) {
    std::error_code ec;
    fs::remove(e.cartellaElemento() / nomeSchedaQuarantena, ec);
    fs::remove(e.cartellaElemento(), ec);
}

std::string improntaSHA256(const std::string& percorso) {
    return improntaDelFile(percorso, TipoImpronta::sha256, std::numeric_limits<std::int64_t>::max()).value_or("");
}

std::string testoProprietario(const ElementoQuarantena& e) {
    if (!e.proprietario) return "0:0";
    return std::to_string(*e.proprietario) + ":" + std::to_string(e.gruppo.value_or(0));
}

std::string modoOttale(unsigned modo) {
    std::string s;
    for (int i = 2; i >= 0; --i) s += static_cast<char>('0' + ((modo >> (3 * i)) & 7));
    return s;
}

// The item of one of our own entries back at its place: a plain move, else the
// administrator. Success is what is on disk afterwards, never a script's word.
std::optional<MotivoQuarantena> rimettiFileProprio(const ElementoQuarantena& e, const VieQuarantena& vie) {
    const std::string dentro = e.percorsoInQuarantena();
    if (esiste(e.originale)) return MotivoQuarantena{"al suo posto adesso c'è un altro file"};
    impostaPermessiSenzaSeguire(dentro, e.permessi & 07777u);
    std::error_code ec;
    fs::create_directories(fs::path(e.originale).parent_path(), ec);
    const int errore = spostaSenzaPerdere(dentro, e.originale);
    if (errore == 0) return std::nullopt;
    // A link or a file where a folder of the way was: the old place is not
    // what it was, and no elevated route goes through it either.
    if (errore == EEXIST || errore == ELOOP || errore == ENOTDIR) {
        impostaPermessiSenzaSeguire(dentro, modoInQuarantena);
        return MotivoQuarantena{"al suo posto adesso c'è un altro file"};
    }
    if (vie.amministratore)
        vie.amministratore(copioneRimetti, {dentro, e.originale, testoProprietario(e), modoOttale(e.permessi & 0777)});
    if (esiste(e.originale) && !esiste(dentro)) return std::nullopt;
    impostaPermessiSenzaSeguire(dentro, modoInQuarantena);
    return MotivoQuarantena{"non si è rimesso (password non data)"};
}

std::string conRegole(const std::vector<std::string>& regole) {
    std::string s;
    for (const auto& r : regole) s += (s.empty() ? "" : ", ") + r;
    return s;
}

}  // namespace

const VieQuarantena& vieDiSistema() {
    static const VieQuarantena vie{eseguitoDaInstallazione, [](const std::string& c, const std::vector<std::string>& a) {
                                       return eseguiComeAmministratore(c, a);
                                   }};
    return vie;
}

EsitoQuarantena spostaInQuarantena(const std::string& percorso,
                                   const std::vector<std::pair<std::string, std::string>>& regole, std::int64_t byte,
                                   const VieQuarantena& vie) {
    // The system's own trees first: here they are also untouchable places,
    // and the user is better told that the system protects them.
    for (const char* sistema : {"/System/", "/usr/", "/bin/", "/sbin/"})
        if (iniziaCon(percorso, sistema)) return MotivoQuarantena{"è un file di macOS: lo protegge il sistema"};
    if (percorsoIntoccabile(percorso)) return MotivoQuarantena{"è in un posto che Velto non tocca mai"};
    const auto stato = statoSenzaSeguire(percorso);
    if (!stato) return MotivoQuarantena{"non c'è più"};

    ElementoQuarantena e;
    const std::string nome = ultimoNome(percorso);
    const auto id = nomeSicuro(nome) ? creaCartellaElemento(nome) : std::nullopt;
    if (!id) return MotivoQuarantena{"non riesco a creare la cartella della quarantena"};
    e.id = *id;
    e.originale = percorso;
    e.sha256 = stato->fileNormale ? improntaSHA256(percorso) : "";
    const std::string destinazione = (e.cartellaElemento() / nome).string();

    if (spostaSenzaPerdere(percorso, destinazione) == 0) {
        impostaPermessiSenzaSeguire(destinazione, modoInQuarantena);
    } else if (vie.daInstallazione && vie.daInstallazione()) {
        if (!ChiamaAiutante::assicuraAiutante()) {
            togliCartella(e);
            return MotivoQuarantena{serveAiutante};
        }
        const auto risposta = ChiamaAiutante::mettiInQuarantena(percorso, {std::nullopt, aiutanteNonApprovato},
                                                                attesaAiutanteQuarantenaSecondi);
        if (!risposta.identificativo || !nomeSicuro(*risposta.identificativo)) {
            togliCartella(e);
            return MotivoQuarantena{"non si è spostato: " + risposta.errore.value_or("l'aiutante non ha risposto")};
        }
        e.aiutante = risposta.identificativo;
        e.conPassword = true;
    } else {
        if (vie.amministratore)
            vie.amministratore(copioneMetti, {percorso, destinazione, std::to_string(utenteCorrente())});
        if (!esiste(destinazione) || esiste(percorso)) {
            togliCartella(e);
            return MotivoQuarantena{"non si è spostato (password non data o file bloccato)"};
        }
        impostaPermessiSenzaSeguire(destinazione, modoInQuarantena);
        e.conPassword = true;
    }

    e.data = orologio().adesso();
    for (const auto& [n, d] : regole) e.regole.push_back(n + " (" + d + ")");
    e.byte = byte;
    e.permessi = static_cast<std::uint16_t>(stato->modo);
    e.proprietario = stato->proprietario;
    e.gruppo = stato->gruppo;

    // Without its card the item could neither be listed nor put back: when the
    // card cannot be written whole, the item goes back where it was.
    if (!scriviFileAtomico(e.cartellaElemento() / nomeSchedaQuarantena, testoScheda(e))) {
        std::optional<std::string> indietro;
        if (e.aiutante)
            indietro = ChiamaAiutante::rimettiDallaQuarantena(*e.aiutante, aiutanteNonApprovato,
                                                              attesaAiutanteQuarantenaSecondi);
        else if (auto motivo = rimettiFileProprio(e, vie))
            indietro = motivo->testo;
        togliCartella(e);
        if (indietro) return MotivoQuarantena{"non riesco a scrivere la scheda della quarantena, e il file è rimasto in " +
                                              e.percorsoInQuarantena() + ": " + *indietro};
        return MotivoQuarantena{"non riesco a scrivere la scheda della quarantena: il file è rimasto al suo posto"};
    }
    scriviNelRegistroAntivirus("in quarantena: " + percorso + " → " + e.percorsoInQuarantena() + " · " +
                               conRegole(e.regole) + " · sha256 " + e.sha256);
    return e;
}

std::optional<std::string> confermaPrimaDellaPassword(const ElementoQuarantena& e) {
    if (e.aiutante || !e.conPassword || !e.valido()) return std::nullopt;
    // A line break in the name must not write lines of its own into the question.
    return "Per rimetterlo a posto serve la password di amministratore. Velto lo rimette esattamente qui:\n" +
           senzaACapo(e.originale) + "\nSe non è il posto da cui è stato tolto, annulla.";
}

std::optional<MotivoQuarantena> rimettiElementoQuarantena(const ElementoQuarantena& e, const VieQuarantena& vie) {
    if (!e.valido() || !esiste((e.cartellaElemento() / nomeSchedaQuarantena).string()))
        return MotivoQuarantena{schedaNonTorna};
    if (e.aiutante) {
        if (!ChiamaAiutante::assicuraAiutante()) return MotivoQuarantena{serveAiutante};
        const auto errore =
            ChiamaAiutante::rimettiDallaQuarantena(*e.aiutante, aiutanteNonApprovato, attesaAiutanteQuarantenaSecondi);
        if (errore) return MotivoQuarantena{"non si è rimesso: " + *errore};
        togliCartella(e);
        RimessiDallaQuarantena::segna(e.originale);
        scriviNelRegistroAntivirus("rimesso a posto dall'aiutante di sistema: " + e.originale);
        return std::nullopt;
    }
    if (!e.sha256.empty() && improntaSHA256(e.percorsoInQuarantena()) != e.sha256)
        return MotivoQuarantena{"il file in quarantena è cambiato: Velto non lo rimette"};
    if (auto motivo = rimettiFileProprio(e, vie)) return motivo;
    togliCartella(e);
    RimessiDallaQuarantena::segna(e.originale);
    scriviNelRegistroAntivirus("rimesso a posto: " + e.originale + " (era in quarantena dal " + dataNumerica(e.data) +
                               ")");
    return std::nullopt;
}

}  // namespace velto

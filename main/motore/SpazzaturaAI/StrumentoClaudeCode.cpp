// Claude Code: old versions of the program, the idle temporary folders of its
// chats and the worktrees agents opened in the projects; the chats, memories
// and settings and the version in use are only shown.
#include <algorithm>
#include <array>
#include <filesystem>
#include <set>

#include <sys/stat.h>
#include <unistd.h>

#include "motore/Formato/Conteggio.h"
#include "motore/Analisi/PesoPercorso.h"
#include "motore/Analisi/Sonde.h"
#include "motore/Analisi/StrumentiFile.h"
#include "motore/SpazzaturaAI/AiutantiScanner.h"
#include "motore/SpazzaturaAI/CartelleDiChat.h"
#include "motore/SpazzaturaAI/GitProgetto.h"
#include "motore/SpazzaturaAI/LimitiSpazzaturaAI.h"
#include "motore/Analisi/LuoghiRigaDiComando.h"
#include "motore/SpazzaturaAI/RegoleVoci.h"
#include "motore/SpazzaturaAI/Scanner.h"
#include "motore/SpazzaturaAI/TestiSpazzaturaAI.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/QuestoProcesso.h"
#include "piattaforma/Testo.h"

namespace velto {
namespace {

// These paths are relative to a project root; worktree() joins each one to every project it is
// given.
constexpr std::array<std::string_view, 3> cartelleWorktree{".claude/worktrees", ".codex/worktrees",
                                                            ".cursor/worktrees"};

// The shared temporary folder is anyone's to create: it counts only when it is
// a real folder of this user that nobody else may write into.
std::optional<std::string> temporaneiDellUtente() {
    // The id in the folder name is the same one the owner is checked against below, so each user
    // looks only at their own folder.
    const std::string t = luoghi().diSistema("/private/tmp/claude-" + std::to_string(utenteDiQuestoProcesso())).string();
    struct stat st {};
    // lstat does not follow a link: a symbolic link placed at this path fails S_ISDIR instead of
    // leading the scan to a folder elsewhere.
    if (::lstat(t.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    // Both answers come from the one lstat above, so they describe the same entry. Mode 0755
    // passes, 0777 does not.
    if (st.st_uid != utenteDiQuestoProcesso() || (st.st_mode & S_IWOTH)) return std::nullopt;
    return t;
}

// Reads the version from the target of the launcher's symbolic link. When the launcher is missing
// or is not a link there is no answer, and versioniVecchie then has only the process list to go
// by.
std::optional<std::string> versioneInUso(const std::string& lanciatore) {
    std::error_code ec;
    const std::filesystem::path bersaglio = std::filesystem::read_symlink(lanciatore, ec);
    if (ec) return std::nullopt;
    std::string nome = bersaglio.filename().string();
    // A target with a closing slash has an empty filename: for "versions/1.2.3/" the parent path
    // is "versions/1.2.3", whose last part is the version.
    if (nome.empty()) nome = bersaglio.parent_path().filename().string();
    return nome;
}

// Makes one item per entry of the versions folder. Two independent checks spare a version: its
// name equals the launcher's target, or its path appears in the text of the running processes.
void versioniVecchie(const std::string& v, const std::optional<std::string>& inUso, const std::string& processi,
                     std::vector<VoceSpazio>& voci) {
    for (const std::string& e : elencaCartella(v)) {
        if (inUso && *inUso == e) continue;
        const std::string p = v + "/" + e;
        // Only the path is lowered here, so the process text must arrive already in lower case.
        // This is a substring match: a running 1.0.12 also spares 1.0.1.
        if (processi.find(minuscolo(p)) != std::string::npos) continue;
        // With no known version in use the item is still listed, but it is not recommended and its
        // explanation leaves out the "; ora usi la" part.
        SchemaVoceAI schema{
            .strumento = "claude-code",
            .gruppo = "Versioni vecchie",
            .titolo = "Claude Code " + nomeSenzaEquivoci(e),
            .grado = 1,
            .azione = VoceSpazio::Azione::elimina(),
            .consigliato = inUso && consiglioPrimaPulizia("Versioni vecchie"),
            .spiegazione = versioneVecchiaClaudeCode + (inUso ? oraUsiLa + *inUso : "") + ".",
            .cosaPerdi = perdiNienteRestaQuellaInUso,
            .data = dataModifica(p)};
        if (auto voce = voceAI(schema, {p}, byteDi(p))) voci.push_back(std::move(*voce));
    }
}

// Asked before a folder is listed, so that nothing below a reserved folder becomes an item.
bool riservata(const std::string& cartella) { return cartelleRiservate()->contains(cartella); }

// A chat counts as in use on either of two signs: a file open below the temporary folder, or an
// active working folder there. cartelleDiChat turns both lists into chat folder paths, which
// temporaneiFermi compares with its own.
std::set<std::string> chatInUso(const std::string& t) {
    std::vector<std::string> aperti = fileApertiSotto({t + "/"});
    std::vector<std::string> lavoro;
    // The slash matters: without it "/private/tmp/claude-5012" would pass as being inside
    // "/private/tmp/claude-501".
    for (const std::string& c : cartelleDiLavoroAttive())
        if (c.starts_with(t + "/")) lavoro.push_back(c);
    std::set<std::string> inUso;
    for (const auto& elenco : {aperti, lavoro})
        for (std::string& c : cartelleDiChat(elenco, t)) inUso.insert(std::move(c));
    return inUso;
}

// Chat folders sit two levels down, as t/e/f. All the idle ones go into a single item, with their
// sizes added up.
std::optional<VoceSpazio> temporaneiFermi(const std::string& t) {
    const std::set<std::string> inUso = chatInUso(t);
    std::vector<std::string> fermi;
    std::int64_t totale = 0;
    std::optional<Momento> recente;
    for (const std::string& e : elencaCartella(t)) {
        const std::string q = t + "/" + e;
        if (!cartellaVera(q) || riservata(q)) continue;
        for (const std::string& f : elencaCartella(q)) {
            const std::string w = q + "/" + f;
            if (!cartellaVera(w) || inUso.contains(w)) continue;
            // Without a date there is no proof that the folder is idle, so it stays.
            const auto data = ultimaModifica(w, limitiAI::profonditaTemporaneiChat);
            // An age that cannot be worked out counts as 0 days, which keeps the folder.
            if (!data || giorniDa(data).value_or(0) < limitiAI::giorniTemporaneiChat) continue;
            fermi.push_back(w);
            totale += byteDi(w);
            // Keeps the newest date of the group, so the item never looks older than its most
            // recently touched folder.
            if (!recente || *recente < *data) recente = data;
        }
    }
    SchemaVoceAI schema{
        .strumento = "claude-code",
        .gruppo = "Temporanei delle chat",
        .titolo = fileTemporaneiDi + conteggio(static_cast<std::int64_t>(fermi.size()), "chat ferma", "chat ferme"),
        .grado = 2,
        .azione = VoceSpazio::Azione::elimina(),
        .consigliato = consiglioPrimaPulizia("Temporanei delle chat"),
        .spiegazione = cosaTemporaneiClaudeCode,
        .cosaPerdi = perdiTemporaneiDelleChat,
        .data = recente};
    return voceAI(schema, fermi, totale);
}

// Gives the reason a worktree must stay, or nothing when it may go. Unsaved changes come first,
// then commits outside the branches, then age, so the title shows the most serious reason.
std::optional<std::string> motivoPerTenere(const std::string& w, std::int64_t giorni) {
    // A git that cannot start or hangs tells nothing: the worktree stays, as
    // when neither question has an answer.
    constexpr const char* senzaRisposta = lavoroNonInUnRamo;
    // Porcelain output is empty when there is nothing to commit; untracked files also produce
    // lines, so a new file that was never added keeps the worktree.
    const auto stato = eseguiGitIn(w, {"status", "--porcelain"});
    if (!stato) return senzaRisposta;
    if (!stato->empty()) return haModificheNonSalvate;
    // Looks for a local or remote branch whose history includes the checked-out commit. One match
    // is enough, hence the count. Commits made on a detached HEAD and held by no branch give empty
    // output, so the worktree stays.
    const auto rami =
        eseguiGitIn(w, {"for-each-ref", "--contains", "HEAD", "--count=1", "refs/heads", "refs/remotes"});
    if (!rami || rami->empty()) return senzaRisposta;
    // The limit itself still counts as recent: the worktree may go only from the day after it.
    if (giorni > limitiAI::giorniWorktreeRecente) return std::nullopt;
    if (giorni == 0) return "usato oggi";
    return usatoDa + conteggio(giorni, "giorno", "giorni");
}

// Worktrees that must stay are listed too: the reason goes into the title and marks the item as
// excluded, so the user sees why it is not offered.
void worktree(const std::vector<std::string>& progetti, std::vector<VoceSpazio>& voci) {
    for (const std::string& p : progetti) {
        const std::string progetto = std::filesystem::path(p).filename().string();
        for (const std::string_view g : cartelleWorktree) {
            const std::string d = p + "/" + std::string(g);
            if (riservata(d)) continue;
            for (const std::string& x : elencaCartella(d)) {
                const std::string w = d + "/" + x;
                if (!cartellaVera(w)) continue;
                const auto data = ultimaModifica(w, limitiAI::profonditaWorktree);
                // A date in the future (a clock set back) reads as today.
                const std::int64_t giorni = std::max<std::int64_t>(0, giorniDa(data).value_or(0));
                const auto motivo = motivoPerTenere(w, giorni);
                SchemaVoceAI schema{
                    .strumento = "claude-code",
                    .gruppo = "Creato dall'AI",
                    .titolo = "Worktree «" + nomeSenzaEquivoci(x) + "» di " + nomeSenzaEquivoci(progetto) + (motivo ? " — " + *motivo + ", resta" : ""),
                    .grado = 3,
                    .azione = VoceSpazio::Azione::cestino(),
                    .spiegazione = cosaWorktree,
                    .cosaPerdi = perdiWorktree,
                    .data = data,
                    .esclusa = motivo.has_value()};
                if (auto v = voceAI(schema, {w}, byteDi(w))) voci.push_back(std::move(*v));
            }
        }
    }
}

}  // namespace

// Gives up only when the settings folder, the versions folder and the temporary folder are all
// absent; worktrees alone do not make the tool appear.
std::optional<StrumentoAI> strumentoClaudeCode(const std::string& processi, const std::vector<std::string>& progettiAgente,
                                               const LettoreStatoClaude& leggiStato) {
    const std::string casa = casaAI();
    const std::string c = casa + "/.claude";
    const std::string v = casa + "/" + std::string(luoghiRiga::versioniClaudeCode);
    const std::optional<std::string> t = temporaneiDellUtente();
    const bool haC = haTipoFile(c, TipoFile::cartella), haV = haTipoFile(v, TipoFile::cartella);
    if (!haC && !haV && !t) return std::nullopt;

    // A versions folder is enough to count as installed, even when the command is not found.
    StrumentoAI s{.id = "claude-code", .nome = "Claude Code", .installato = comandoInstallato("claude") || haV};
    const auto inUso = versioneInUso(casa + "/" + std::string(luoghiRiga::lanciatoreClaudeCode));
    versioniVecchie(v, inUso, processi, s.voci);
    if (t)
        if (auto voce = temporaneiFermi(*t)) s.voci.push_back(std::move(*voce));
    worktree(progettiAgente, s.voci);

    if (haC) {
        // The state is asked for only when ~/.claude exists, through the function the caller
        // passes in.
        const StatoClaude stato = leggiStato(limitiAI::finestraStatoClaudeSecondi);
        const std::int64_t daAlleggerire = stato.byteStorico + stato.byteDaImpacchettare;
        if (daAlleggerire >= 1) s.claude = stato;
        // Bytes that can be lightened are taken off the untouchable size, so they are not counted
        // twice: 500 MB with 120 MB to lighten shows 380 MB. The two figures are measured
        // separately, so the difference is held at zero or above.
        s.intoccabili.push_back({"Chat, memorie e impostazioni (~/.claude)", std::max<std::int64_t>(0, byteDi(c) - daAlleggerire),
                                 percheChatClaudeCodeRestano});
    }
    // The version versioniVecchie skipped by name appears here instead, with its size.
    if (inUso)
        s.intoccabili.push_back({"Claude Code " + nomeSenzaEquivoci(*inUso), byteDi(v + "/" + *inUso), percheVersioneInUsoResta});
    return s;
}

}  // namespace velto

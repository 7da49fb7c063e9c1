/*
 * Builds a snapshot of the Claude app from the process table and the files under the home folder.
 * leggiStato drives it: it finds the app's process, samples the tree of its descendants twice for
 * memory and CPU, and joins each chat to its session record and transcript through the session id
 * in its arguments. The ids of the running chats then keep their history and transcripts out of
 * the lists of old files, so the processes must be read before those folders. The calling thread
 * sleeps for the sampling window.
 */
#include "motore/AlleggerisciClaude/LetturaClaude.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <thread>

#include <nlohmann/json.hpp>

#include "motore/AlleggerisciClaude/LimitiClaude.h"
#include "motore/AlleggerisciClaude/TestiAlleggerisci.h"
#include "motore/Analisi/PesoPercorso.h"
#include "motore/Analisi/StrumentiFile.h"
#include "motore/SpazzaturaAI/AiutantiScanner.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/JsonLimitato.h"

namespace velto {

// Doubt counts as busy: an unknown last activity is not idle, and the negated comparison also
// turns away a NaN CPU figure. Both limits are strict, so a chat at exactly 0.5 percent, or quiet
// for exactly 1800 seconds, is not idle yet.
bool chatFerma(const ChatAccesa& c) {
    if (c.riserva || c.aspettaTe || !(c.cpu < limitiClaude::cpuFermaPercento) || !c.ultimaAttivita) return false;
    return std::chrono::duration<double>(orologio().adesso() - *c.ultimaAttivita).count() > limitiClaude::chatFermaSecondi;
}

std::vector<ChatAccesa> StatoClaude::chatFerme() const {
    std::vector<ChatAccesa> ferme;
    std::copy_if(chat.begin(), chat.end(), std::back_inserter(ferme), chatFerma);
    return ferme;
}

StatoClaude leggiStatoClaude(double finestraSecondi) { return AlleggerisciClaude::leggiStato(finestraSecondi); }

namespace AlleggerisciClaude {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

std::string casa() { return luoghi().casa.string(); }

double secondiDa(const Orologio::Istante& t) { return std::chrono::duration<double>(orologio().adesso() - t).count(); }

std::optional<Orologio::Istante> istante(const std::optional<Momento>& m) {
    if (!m) return std::nullopt;
    return m->istante();
}

// A path whose weight cannot be had adds 0, so the totals built from this may fall short but the
// path still stays in its list.
std::int64_t liberabile(const std::string& percorso) {
    const auto peso = pesaPercorso(percorso);
    return peso ? peso->liberabile : 0;
}

// Turns child-to-parent into parent-to-children, so that alberoDi can walk downwards without
// searching the whole table at every step.
std::map<int, std::vector<int>> figliDi(const std::map<int, int>& genitori) {
    std::map<int, std::vector<int>> figli;
    for (const auto& [pid, genitore] : genitori) figli[genitore].push_back(pid);
    return figli;
}

// The process followed by all its descendants, as a depth-first walk finds them.
std::vector<int> alberoDi(int radice, const std::map<int, std::vector<int>>& figli) {
    // `albero` is both the result and the record of pids already seen; `pila` holds those whose
    // children are still to be looked up. The root is in the result even when the table does not
    // know it.
    std::vector<int> albero{radice}, pila{radice};
    while (!pila.empty()) {
        const int p = pila.back();
        pila.pop_back();
        const auto it = figli.find(p);
        if (it == figli.end()) continue;
        for (int f : it->second) {
            if (std::find(albero.begin(), albero.end(), f) != albero.end()) continue;   // a loop in a fixture table
            albero.push_back(f);
            pila.push_back(f);
        }
    }
    return albero;
}

// A process that cannot be read is left out rather than entered as zero; chatDi relies on this to
// tell "no sample" from "no use".
std::map<int, UtilizzoProcesso> consumi(const std::vector<int>& pid, const TabellaProcessi& processi) {
    std::map<int, UtilizzoProcesso> r;
    for (int p : pid)
        if (const auto c = processi.utilizzo(p)) r[p] = *c;
    return r;
}

std::string unite(const std::vector<std::string>& parole) {
    std::string t;
    for (const auto& p : parole) t += (t.empty() ? "" : " ") + p;
    return t;
}

TabellaSessioni tabellaSessioni() {
    TabellaSessioni tabella;
    std::error_code ec;
    const fs::path base = cartellaSessioni();
    // With the error code passed in, a missing folder gives an empty table instead of throwing,
    // and an error midway ends the walk with the sessions read so far.
    for (fs::recursive_directory_iterator it(base, ec), fine; !ec && it != fine; it.increment(ec)) {
        const std::string nome = it->path().filename().string();
        if (nome.starts_with("local_") && nome.ends_with(".json"))
            leggiSessione(it->path().lexically_relative(base).string(), tabella);
    }
    return tabella;
}

ChatAccesa chatDi(int pid, int genitore, const std::vector<int>& suoi, const std::map<int, UtilizzoProcesso>& prima,
                  const std::map<int, UtilizzoProcesso>& dopo, double finestra, const TabellaSessioni& sessioni,
                  const TabellaProcessi& processi) {
    ChatAccesa c;
    c.pid = pid;
    if (const auto st = processi.stato(pid)) c.avvio = st->avvio;
    std::uint64_t ns = 0;
    // Memory comes from the second sample alone, so a process that ended during the window counts
    // for nothing. CPU time needs both samples, and the check that it did not go backwards keeps
    // the unsigned subtraction from wrapping into a huge figure.
    for (int p : suoi) {
        const auto d = dopo.find(p);
        if (d == dopo.end()) continue;
        c.memoria += d->second.memoria;
        const auto a = prima.find(p);
        if (a != prima.end() && d->second.tempoNano >= a->second.tempoNano)
            ns += d->second.tempoNano - a->second.tempoNano;
    }
    // Percent of one core: 10,000,000 ns over a 2-second window is 1e7 / 2e9 * 100 = 0.5. A chat
    // busy on several cores can pass 100, and a window of zero gives 0 instead of a division by
    // zero.
    c.cpu = finestra > 0 ? static_cast<double>(ns) / (finestra * 1e9) * 100 : 0;
    c.sessione = sessioneDaArgomenti(unite(processi.argomenti(pid).value_or(std::vector<std::string>{})));
    const Sessione* s = nullptr;
    if (c.sessione)
        if (const auto it = sessioni.find(*c.sessione); it != sessioni.end()) s = &it->second;
    c.cartella = processi.cartellaDiLavoro(pid).value_or("");
    // A chat started ahead is recognised by the working folder of its parent process, not by its
    // own.
    c.riserva = processi.cartellaDiLavoro(genitore).value_or("").find("/.claude/spares/") != std::string::npos;
    const auto trascrizione = c.sessione ? dataConversazione(*c.sessione) : std::nullopt;
    // The later of the transcript's date and the session's own date wins, and either serves alone.
    // With neither, the field stays empty and chatFerma will not call the chat idle.
    if (trascrizione) c.ultimaAttivita = s && s->attivita ? std::max(*trascrizione, *s->attivita) : *trascrizione;
    else if (s) c.ultimaAttivita = s->attivita;
    if (s) c.titolo = s->titolo;
    else if (c.riserva) c.titolo = chatProntaPerUnaNuova;
    else c.titolo = fs::path(c.cartella).filename().string();
    c.aspettaTe = s && s->aspetta;
    return c;
}

}  // namespace

std::string cartellaClaude() { return casa() + "/.claude"; }
std::string cartellaSessioni() { return casa() + "/Library/Application Support/Claude/claude-code-sessions"; }
std::string cartellaImpacchettate() { return (luoghi().supportoApp() / "Chat impacchettate").string(); }

// The first match in the order of the process list is taken; a process of another user is passed
// over even if the name fits.
std::optional<int> processoApp(const TabellaProcessi& processi) {
    for (int pid : processi.elenco().value_or(std::vector<int>{})) {
        const auto n = processi.nome(pid);
        if (n && (*n == "claude-desktop" || *n == "Claude") && processi.dellUtente(pid)) return pid;
    }
    return std::nullopt;
}

ChatTrovate leggiChat(int app, double finestraSecondi, const TabellaProcessi& processi) {
    std::map<int, int> genitori;
    std::map<int, std::string> nomi;
    for (int pid : processi.elenco().value_or(std::vector<int>{})) {
        // A process whose state cannot be read stays out of the tree, and the walk from the app
        // then cannot reach its descendants either.
        const auto s = processi.stato(pid);
        if (!s) continue;
        genitori[pid] = s->genitore;
        nomi[pid] = processi.nome(pid).value_or("");
    }
    const auto figli = figliDi(genitori);
    const std::vector<int> albero = alberoDi(app, figli);
    // Both samples use the same list of pids, taken before the wait, so a process born during the
    // window is not counted.
    const auto prima = consumi(albero, processi);
    if (finestraSecondi > 0) std::this_thread::sleep_for(std::chrono::duration<double>(finestraSecondi));
    const auto dopo = consumi(albero, processi);
    const TabellaSessioni sessioni = tabellaSessioni();

    ChatTrovate r;
    std::set<int> diChat;
    for (int pid : albero) {
        const auto n = nomi.find(pid);
        const auto g = genitori.find(pid);
        if (n == nomi.end() || n->second != "claude" || g == genitori.end()) continue;
        const auto ng = nomi.find(g->second);
        if (ng == nomi.end() || ng->second != "disclaimer") continue;
        const std::vector<int> suoi = alberoDi(pid, figli);
        diChat.insert(suoi.begin(), suoi.end());
        // The parent is set aside together with the chat's processes, so that its memory does not
        // end up in the app's own figure below.
        diChat.insert(g->second);
        r.chat.push_back(chatDi(pid, g->second, suoi, prima, dopo, finestraSecondi, sessioni, processi));
    }
    for (int pid : albero)
        if (!diChat.contains(pid))
            if (const auto d = dopo.find(pid); d != dopo.end()) r.memoriaApp += d->second.memoria;
    // Oldest activity first; an unknown one counts as the far future.
    std::stable_sort(r.chat.begin(), r.chat.end(), [](const ChatAccesa& a, const ChatAccesa& b) {
        const auto lontano = Orologio::Istante::max();
        return a.ultimaAttivita.value_or(lontano) < b.ultimaAttivita.value_or(lontano);
    });
    return r;
}

// A file that is too large, unreadable, not a JSON object or marked archived leaves the table
// untouched. Fields of an unexpected type are ignored one by one, so a bad title does not lose the
// date.
void leggiSessione(const std::string& relativo, TabellaSessioni& tabella) {
    const auto testo = leggiFileLimitato(cartellaSessioni() + "/" + relativo, limitiClaude::sessioneMassimaByte);
    if (!testo) return;
    const Json j = jsonLimitato(*testo);
    if (j.is_discarded() || !j.is_object()) return;
    if (const auto a = j.find("isArchived"); a != j.end() && a->is_boolean() && a->get<bool>()) return;
    Sessione s;
    if (const auto t = j.find("title"); t != j.end() && t->is_string()) s.titolo = t->get<std::string>();
    // The file holds milliseconds: 1,700,000,000,000 becomes 1,700,000,000 seconds.
    if (const auto u = j.find("lastActivityAt"); u != j.end() && u->is_number()) {
        const double ms = u->get<double>();
        // A date no clock can hold is no date.
        if (std::isfinite(ms) && std::abs(ms) < 1e15) s.attivita = istanteDaSecondi(ms / 1000);
    }
    if (const auto w = j.find("interruptedAwaitingPerson"); w != j.end() && !w->is_null()) s.aspetta = true;
    // One record is filed under both ids, so a chat is found by whichever its arguments carry. An
    // id met again in a later file takes that file's record.
    for (const char* chiave : {"cliSessionId", "lastAssistantCliSessionId"})
        if (const auto id = j.find(chiave); id != j.end() && id->is_string() && !id->get<std::string>().empty())
            tabella[id->get<std::string>()] = s;
}

// The project a session belongs to is not known here, so each project folder is tried and the
// first that holds the transcript answers.
std::optional<Orologio::Istante> dataConversazione(const std::string& sessione) {
    const std::string progetti = cartellaClaude() + "/projects";
    for (const auto& p : elencaCartella(progetti))
        if (const auto d = dataModifica(progetti + "/" + p + "/" + sessione + ".jsonl")) return d->istante();
    return std::nullopt;
}

std::pair<std::vector<std::string>, std::int64_t> storicoVecchio(const std::set<std::string>& inUso) {
    std::pair<std::vector<std::string>, std::int64_t> r{{}, 0};
    const std::string base = cartellaClaude() + "/file-history";
    for (const auto& nome : elencaCartella(base)) {
        if (inUso.contains(nome)) continue;
        const std::string percorso = base + "/" + nome;
        if (!cartellaVera(percorso)) continue;
        const auto data = istante(ultimaModifica(percorso, limitiClaude::profonditaStorico));
        // A folder whose date is unknown is never listed as old.
        if (!data || !(secondiDa(*data) > limitiClaude::storicoVecchioSecondi)) continue;
        r.first.push_back(percorso);
        r.second += liberabile(percorso);
    }
    return r;
}

std::pair<std::vector<std::string>, std::int64_t> chatDaImpacchettare(const std::set<std::string>& inUso) {
    std::pair<std::vector<std::string>, std::int64_t> r{{}, 0};
    const std::string progetti = cartellaClaude() + "/projects";
    for (const auto& progetto : elencaCartella(progetti)) {
        const std::string cartella = progetti + "/" + progetto;
        for (const auto& voce : elencaCartella(cartella)) {
            if (!voce.ends_with(".jsonl")) continue;
            // Dropping the 6 characters of ".jsonl" gives the session id, which is also the
            // companion folder's name: "abc.jsonl" belongs to "abc".
            const std::string sessione = voce.substr(0, voce.size() - 6);
            if (inUso.contains(sessione)) continue;
            const std::string trascrizione = cartella + "/" + voce;
            const auto data = dataModifica(trascrizione);
            if (!data || !(secondiDa(data->istante()) > limitiClaude::chatDaImpacchettareSecondi)) continue;
            const std::string compagna = cartella + "/" + sessione;
            // A recent change inside the companion folder holds the chat back even when its
            // transcript is old; without a date for the folder, the transcript's age decides
            // alone.
            const auto recente = istante(ultimaModifica(compagna, limitiClaude::profonditaCompagna));
            if (recente && secondiDa(*recente) <= limitiClaude::chatDaImpacchettareSecondi) continue;
            r.first.push_back(trascrizione);
            r.second += liberabile(trascrizione) + (esiste(compagna) ? liberabile(compagna) : 0);
        }
    }
    return r;
}

std::vector<std::string> archiviImpacchettati(const std::string& cartella) {
    std::vector<std::string> r;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(cartella, ec), fine; !ec && it != fine; it.increment(ec)) {
        const std::string relativo = it->path().lexically_relative(cartella).string();
        if (relativo.ends_with(".tar.xz")) r.push_back(cartella + "/" + relativo);
    }
    return r;
}

std::optional<std::string> sessioneDaArgomenti(const std::string& argomenti) {
    std::vector<std::string> parole;
    std::string corrente;
    // The added space closes the last word, which would otherwise never reach `parole`.
    for (const char c : argomenti + " ") {
        if (c != ' ') {
            corrente += c;
        } else if (!corrente.empty()) {
            parole.push_back(std::move(corrente));
            corrente.clear();
        }
    }
    // Words are tried from left to right, so "claude --resume abc --session-id=def" gives "abc".
    // An option standing last without a value is passed over, while "--resume=" yields an empty
    // id, not an absent one.
    for (std::size_t i = 0; i < parole.size(); ++i)
        for (const std::string opzione : {"--resume", "--session-id"}) {
            if (parole[i].starts_with(opzione + "=")) return parole[i].substr(opzione.size() + 1);
            if (parole[i] == opzione && i + 1 < parole.size()) return parole[i + 1];
        }
    return std::nullopt;
}

StatoClaude leggiStato(double finestraSecondi, const TabellaProcessi& processi) {
    StatoClaude s;
    std::set<std::string> inUso;
    // With the app closed `inUso` stays empty and the file lists below are built all the same,
    // judged by age alone.
    if (const auto app = processoApp(processi)) {
        s.aperto = true;
        ChatTrovate trovate = leggiChat(*app, finestraSecondi, processi);
        s.chat = std::move(trovate.chat);
        s.memoriaApp = trovate.memoriaApp;
        for (const auto& c : s.chat)
            if (c.sessione) inUso.insert(*c.sessione);
    }
    std::tie(s.storico, s.byteStorico) = storicoVecchio(inUso);
    std::tie(s.daImpacchettare, s.byteDaImpacchettare) = chatDaImpacchettare(inUso);
    s.impacchettate = archiviImpacchettati(cartellaImpacchettate());
    for (const auto& a : s.impacchettate) s.byteImpacchettate += liberabile(a);
    return s;
}

}  // namespace AlleggerisciClaude
}  // namespace velto

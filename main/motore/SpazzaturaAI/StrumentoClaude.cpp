// The Claude desktop app: web-engine caches, old copies of Claude Code it
// downloaded, abandoned chat work folders and an idle virtual machine; the
// chats, the machine in use and a waiting update are only shown.
#include <algorithm>

#include "motore/Analisi/StrumentiFile.h"
#include "motore/SpazzaturaAI/AiutantiScanner.h"
#include "motore/SpazzaturaAI/LimitiSpazzaturaAI.h"
#include "motore/SpazzaturaAI/RegoleVoci.h"
#include "motore/SpazzaturaAI/Scanner.h"
#include "motore/SpazzaturaAI/TestiSpazzaturaAI.h"
#include "piattaforma/Testo.h"

namespace velto {
namespace {

// Also the name of the app's cache folder and, with a suffix, of its update folder.
const std::string bundleClaude = "com.anthropic.claudefordesktop";
// Measured as one total and shown as untouchable; none of these becomes a candidate for removal.
constexpr std::array<std::string_view, 8> datiUtente{"claude-code-sessions", "local-agent-mode-sessions",
                                                      "side-session-notes",   "Partitions",
                                                      "IndexedDB",            "Local Storage",
                                                      "WebStorage",           "blob_storage"};

std::optional<VoceSpazio> cacheDellApp(const std::string& s) {
    std::vector<std::string> candidati;
    for (const std::string_view nome : cartelleDiCache)
        if (cartellaVera(s + "/" + std::string(nome))) candidati.push_back(s + "/" + std::string(nome));
    // Added without looking for it first: a folder that cannot be measured counts 0 bytes, so
    // alone it stays under the floor and gives no item.
    candidati.push_back(casaAI() + "/Library/Caches/" + bundleClaude);
    // `consigliato` is not set, so these caches are offered but never recommended, unlike those of
    // ChatGPT.
    SchemaVoceAI schema{.strumento = "claude",
                        .gruppo = "Cache",
                        .titolo = "Cache dell'app Claude",
                        .grado = 2,
                        .azione = VoceSpazio::Azione::elimina(),
                        .spiegazione = cosaCacheClaude,
                        .cosaPerdi = perdiCacheClaude,
                        .app = "Claude",
                        .appChiusa = true};
    return voceAI(schema, candidati, byteDi(candidati));
}

void copieVecchieDiClaudeCode(const std::string& s, const std::string& processi, std::vector<VoceSpazio>& voci) {
    std::vector<std::string> versioni;
    // Only names starting with a digit are taken as versions, which leaves out hidden files and
    // other folders.
    for (std::string& nome : elencaCartella(s + "/claude-code"))
        if (!nome.empty() && nome[0] >= '0' && nome[0] <= '9') versioni.push_back(std::move(nome));
    // Newest first, so index 0 is the copy to keep. The order has to be numeric: as plain text
    // "1.0.9" would come before "1.0.10" and the newer copy would be offered for removal.
    std::stable_sort(versioni.begin(), versioni.end(),
                     [](const std::string& a, const std::string& b) { return confrontaNumerico(a, b) > 0; });
    if (versioni.size() < 2) return;
    // Starts at 1 to spare the newest copy, whose name is used in the explanation of each older
    // one.
    for (std::size_t i = 1; i < versioni.size(); ++i) {
        const std::string cartella = s + "/claude-code/" + versioni[i];
        // The process list is lowercase, so the path is lowered before the search. A copy that a
        // running process was started from is left out.
        if (processi.find(minuscolo(cartella)) != std::string::npos) continue;
        SchemaVoceAI schema{.strumento = "claude",
                            .gruppo = "Versioni vecchie",
                            .titolo = "Claude Code " + nomeSenzaEquivoci(versioni[i]) + ", dentro l'app",
                            .grado = 1,
                            .azione = VoceSpazio::Azione::elimina(),
                            .consigliato = consiglioPrimaPulizia("Versioni vecchie"),
                            .spiegazione = versioneVecchiaDallApp +
                                           versioni[0] + ".",
                            .cosaPerdi = "Niente: l'app usa quella nuova.",
                            .data = dataModifica(cartella)};
        if (auto v = voceAI(schema, {cartella}, byteDi(cartella))) voci.push_back(std::move(*v));
    }
}

void chatVecchie(const std::string& s, std::vector<VoceSpazio>& voci) {
    const std::string radice = s + "/scratch-workspaces";
    for (const std::string& nome : elencaCartella(radice)) {
        if (!nome.starts_with("scratch-")) continue;
        const std::string cartella = radice + "/" + nome;
        const auto data = ultimaModifica(cartella, limitiAI::profonditaChatDesktop);
        // Without a date the age is unknown, so the folder is not offered.
        if (!data) continue;
        // A missing age counts as 0 days, which is under the limit and keeps the folder.
        const std::int64_t giorni = giorniDa(data).value_or(0);
        if (giorni < limitiAI::giorniChatDesktopFerma) continue;
        // The title drops the 8 characters of "scratch-": "scratch-ab12" continues from "ab12",
        // cut at caratteriNomeChat. The prefix test above guarantees that substr starts within the
        // name. The action is the Trash, because a chat may have left work there.
        SchemaVoceAI schema{
            .strumento = "claude",
            .gruppo = "Creato dall'AI",
            .titolo = nomeCartellaVecchiaChat + nomeSenzaEquivoci(nome.substr(8, limitiAI::caratteriNomeChat)) + ")",
            .grado = 3,
            .azione = VoceSpazio::Azione::cestino(),
            .spiegazione = cosaCartellaVecchiaChat + std::to_string(giorni) +
                           " giorni.",
            .cosaPerdi = perdiCartellaVecchiaChat,
            .data = data};
        if (auto v = voceAI(schema, {cartella}, byteDi(cartella))) voci.push_back(std::move(*v));
    }
}

// Expects a number that is not negative; the caller clamps it. 0 gives "oggi", 1 "ieri", 2 "2
// giorni fa".
std::string quando(std::int64_t giorni) {
    if (giorni == 0) return "oggi";
    if (giorni == 1) return "ieri";
    return std::to_string(giorni) + " giorni fa";
}

// An existing machine folder ends up in one place only: among the items when it has been idle long
// enough, otherwise among the untouchable entries.
void macchinaVirtuale(const std::string& s, StrumentoAI& t) {
    const std::string cartella = s + "/vm_bundles";
    if (!cartellaVera(cartella)) return;
    // When no date can be read the age becomes 0, so the machine counts as used today and is kept.
    const auto data = ultimaModifica(cartella, limitiAI::profonditaMacchinaVirtuale);
    // A date in the future (a clock set back) reads as today, never as negative days.
    const std::int64_t giorni = std::max<std::int64_t>(0, giorniDa(data).value_or(0));
    if (giorni >= limitiAI::giorniMacchinaVirtuale) {
        SchemaVoceAI schema{
            .strumento = "claude",
            .gruppo = "Versioni vecchie",
            .titolo = nomeMacchinaNonUsata + std::to_string(giorni) + " giorni",
            .grado = 2,
            .azione = VoceSpazio::Azione::elimina(),
            .spiegazione = cosaMacchinaNonUsata +
                           std::to_string(giorni) + " giorni.",
            .cosaPerdi = perdiMacchinaVirtuale,
            .data = data,
            .app = "Claude",
            .appChiusa = true};
        // The return belongs inside this test: if voceAI refuses the folder, for its size or its
        // path, the code goes on and the machine is still shown as untouchable.
        if (auto v = voceAI(schema, {cartella}, byteDi(cartella))) {
            t.voci.push_back(std::move(*v));
            return;
        }
    }
    t.intoccabili.push_back({nomeMacchinaVirtuale, byteDi(cartella),
                             percheMacchinaResta + quando(giorni) +
                                 "): resta."});
}

}  // namespace

// Either the support folder or the app is enough to report the tool. The calls run in the order
// the items are stored, and the tool is returned even when none of them adds anything.
std::optional<StrumentoAI> strumentoClaude(const std::string& processi) {
    const std::string s = casaAI() + "/Library/Application Support/Claude";
    const bool installato = appInstallata(bundleClaude);
    if (!cartellaVera(s) && !installato) return std::nullopt;

    StrumentoAI t{.id = "claude", .nome = "Claude", .installato = installato, .bundle = bundleClaude};
    if (auto v = cacheDellApp(s)) t.voci.push_back(std::move(*v));
    copieVecchieDiClaudeCode(s, processi, t.voci);
    chatVecchie(s, t.voci);
    macchinaVirtuale(s, t);

    const std::string aggiornamento = casaAI() + "/Library/Caches/" + bundleClaude + ".ShipIt";
    // A missing update folder measures 0 and fails this test, so its existence needs no check of
    // its own.
    if (byteDi(aggiornamento) >= limitiAI::sogliaVoceByte)
        t.intoccabili.push_back({nomeAggiornamentoClaude, byteDi(aggiornamento),
                                 percheAggiornamentoResta});

    // The floor is applied to the sum, not to each folder: eight folders of 200 KiB make about 1.6
    // MiB and are shown, though each alone would be under 1 MiB.
    std::int64_t byteDati = 0;
    for (const std::string_view nome : datiUtente)
        if (esiste(s + "/" + std::string(nome))) byteDati += byteDi(s + "/" + std::string(nome));
    if (byteDati >= limitiAI::sogliaVoceByte)
        t.intoccabili.push_back({"Chat, note e accesso", byteDati, percheChatClaudeRestano});
    return t;
}

}  // namespace velto

#pragma once
// The words of lightening Claude: the check's rows, a chat's placeholder
// title, and what the log keeps of each chat closed, history removed and chat
// packed. Kept here so that a wording change is made once.
#include <cstdint>
#include <string>

namespace velto {

inline constexpr const char* rigaClaudeESueChat = "Claude e le sue chat";
inline constexpr const char* rigaChatDiClaudeFerme = "Chat di Claude ferme";
// The window's headline and its chats' place while the Claude app is not
// running: no chat to close; the files, when there are some, lighten all the same.
inline constexpr const char* claudeNonAperta = "L'app Claude non è aperta";
inline constexpr const char* nessunaChatAccesa = "Nessuna chat accesa da chiudere.";
inline constexpr const char* fileAncheConClaudeChiuso = " I file qui sotto si alleggeriscono anche con Claude chiuso.";
// The title of a chat started ahead, waiting for its first message.
inline constexpr const char* chatProntaPerUnaNuova = "Pronta per una chat nuova";
// Why a chat, a history folder or a chat to pack was left as it was.
inline constexpr const char* chatRipresaALavorare = ": ha ripreso a lavorare, l'ho lasciata accesa";
inline constexpr const char* chatNonSiEChiusa = ": non si è chiusa";
inline constexpr const char* storicoNome = "Storico ";
inline constexpr const char* storicoNonToltoDelTutto = ": non tolto del tutto";
inline constexpr const char* archivioNonRiuscito = "archivio non riuscito";
inline constexpr const char* archivioNonIdentico = "l'archivio non era identico, ho lasciato la chat com'era";
inline constexpr const char* archivioGiaEsiste = ": ne esiste già un archivio, la chat è rimasta com'era";
// The log's lines: "Chiuse 2 chat ferme · liberati 1 GB di memoria (ripartono quando ci
// scrivi)", "Tolto lo storico dei file oltre 7 giorni · 3 GB", "Impacchettate 4 chat ferme da
// oltre 14 giorni · risparmiati 2 GB"; for one chat "Chiusa 1 chat ferma · … (riparte …)".
std::string registroChiuse(std::int64_t chiuse, const std::string& memoria);
inline constexpr const char* registroToltoStorico = "Tolto lo storico dei file oltre 7 giorni · ";
// `risparmiati` empty: nothing was saved, and the line says so in words.
std::string registroImpacchettate(std::int64_t impacchettate, const std::string& risparmiati);

}  // namespace velto

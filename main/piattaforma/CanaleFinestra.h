#pragma once
// The window request between two copies of the same user: a copy that leaves
// asks the copy that stays to open its big window. It travels over a local
// socket in the user's runtime folder (a private 0700 folder), and each end
// admits the other only when the kernel says it runs as the same user.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velto {

inline constexpr std::string_view nomeRichiestaFinestra = "com.zelk.velto.apri-finestra";
// Sent by the copy that a quiet relaunch started, once it has launched and
// waits for the old copy to leave.
inline constexpr std::string_view nomeNuovaCopiaPronta = "com.zelk.velto.riavvio-pronta";

// One message on the channel: its name, its object and the process that sent
// it, as the kernel tells it.
struct MessaggioCanale {
    std::string nome;
    std::string oggetto;
    int mittente = 0;
};

// The runtime folder both copies find the channel in: `runtimeUtente`
// ($XDG_RUNTIME_DIR) when set; without it (a `su` session, some X sessions)
// the folder Qt itself falls back to, /tmp/runtime-<user> under the system
// root, made 0700 when missing and taken only when it is a real folder owned
// by this user that nobody else may enter. Empty when there is none to use.
std::filesystem::path runtimeDelCanale(const std::filesystem::path& runtimeUtente);

// "<runtime>/velto/finestra.sock"; empty without a runtime folder.
std::filesystem::path percorsoCanaleFinestra(const std::filesystem::path& runtimeUtente);

// The listening end: a non-blocking socket bound at `percorso` (its folder made
// 0700 when missing, refused when it is not ours or is open to others). A stale
// socket left by a crashed copy is replaced; a live one is not. -1 on failure.
int apriAscoltoFinestra(const std::filesystem::path& percorso);

// One request from a peer on the listening socket (call when it is readable):
// the object of the request when it is well-formed, from a peer of the same
// user, and names the window request; nothing otherwise.
std::optional<std::string> accettaRichiestaFinestra(int ascolto);

// One message of any name from a peer of the same user; nothing otherwise.
std::optional<MessaggioCanale> accettaMessaggio(int ascolto);
// Posts a message of that name. False when nobody of this user listens there.
bool mandaMessaggio(const std::filesystem::path& percorso, std::string_view nome, std::string_view oggetto);

// Posts the request with `oggetto` (the installed path) to the copy that listens
// at `percorso`. False when nobody of this user listens there.
bool mandaRichiestaFinestra(const std::filesystem::path& percorso, std::string_view oggetto);

}  // namespace velto

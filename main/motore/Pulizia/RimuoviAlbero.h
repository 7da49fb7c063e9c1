#pragma once
// Removing a file or a whole folder tree with the user's own rights. The walk
// works relative to open folders, never follows a symbolic link (a link is
// removed as a link) and never touches anything on another file system or
// mount: such an entry stays, and the removal counts as failed. Each removal
// counts what went and tells what stayed and why, so a tree that went only in
// part is never reported as untouched.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velto {

// One entry a removal left behind.
struct RimastoDopoRimozione {
    // Not an errno: the folder lies deeper than the walk goes.
    static constexpr int troppoProfondo = -1;

    std::string percorso;
    int errore = 0;   // the errno of the failed step; EXDEV for another file system or mount
    // Who owns what stood in the way, when that is another user: the entry
    // itself, or (the entry being this user's) the folder that holds it.
    std::optional<std::uint32_t> altroProprietario;
    bool dellaCartella = false;
    bool operator==(const RimastoDopoRimozione&) const = default;
};

// What one or more removals did.
struct EsitoRimozione {
    static constexpr std::size_t rimastiRicordati = 3;

    std::int64_t fileTolti = 0;   // entries other than folders that went
    std::int64_t byteTolti = 0;   // what they and the folders that went freed
    std::int64_t rimasti = 0;     // entries left behind (a folder kept only by what stayed inside is not one)
    std::vector<RimastoDopoRimozione> primiRimasti;   // the first few, in the order they were met

    bool intero() const { return rimasti == 0; }
    void resta(RimastoDopoRimozione r);
    void somma(const EsitoRimozione& altro);
};

// True when the path and everything under it went.
bool rimuoviAlbero(const std::string& percorso);
// The same removal, counted.
EsitoRimozione rimuoviAlberoContando(const std::string& percorso);
// The same, adding to `byteTolti` what every entry that went freed, also
// when part of the tree stays.
bool rimuoviAlbero(const std::string& percorso, std::int64_t& byteTolti);

// Removes the entry `nome` of the open folder `cartella` as a tree, with the
// same rules; for callers that reached the folder themselves, link-free.
bool rimuoviVoceIn(int cartella, const std::string& nome);
bool rimuoviVoceIn(int cartella, const std::string& nome, std::int64_t& byteTolti);

struct ConteggioSvuotati {
    std::int64_t svuotati = 0;   // entries that went whole
    std::int64_t falliti = 0;    // entries that stayed, whole or in part
    std::int64_t inParte = 0;    // of those, the ones of which something went
    std::int64_t byte = 0;       // what every entry that went freed
    EsitoRimozione nonInteri;    // the removals of those entries, counted together
};
// Removes every entry of the folder, each as a tree, relative to the folder
// opened once (a link in its last component is not followed, and a folder
// that cannot be opened has no entries). The folder itself stays.
ConteggioSvuotati svuotaCartella(const std::string& cartella);

}  // namespace velto

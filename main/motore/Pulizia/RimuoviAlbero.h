#pragma once
// Removing a file or a whole folder tree with the user's own rights. The walk
// works relative to open folders, never follows a symbolic link (a link is
// removed as a link) and never touches anything on another file system or
// mount: such an entry stays, and the removal counts as failed.
#include <cstdint>
#include <string>
#include <vector>

namespace velto {

// True when the path and everything under it went.
bool rimuoviAlbero(const std::string& percorso);
// The same, adding to `byteTolti` the blocks of every entry that went, also
// when part of the tree stays.
bool rimuoviAlbero(const std::string& percorso, std::int64_t& byteTolti);

// Removes the entry `nome` of the open folder `cartella` as a tree, with the
// same rules; for callers that reached the folder themselves, link-free.
bool rimuoviVoceIn(int cartella, const std::string& nome);
bool rimuoviVoceIn(int cartella, const std::string& nome, std::int64_t& byteTolti);

struct ConteggioSvuotati {
    std::int64_t svuotati = 0;
    std::int64_t falliti = 0;
    std::int64_t byte = 0;   // the blocks of every entry that went
};
// Removes every entry of the folder, each as a tree, relative to the folder
// opened once (a link in its last component is not followed, and a folder
// that cannot be opened has no entries). The folder itself stays.
ConteggioSvuotati svuotaCartella(const std::string& cartella);

}  // namespace velto

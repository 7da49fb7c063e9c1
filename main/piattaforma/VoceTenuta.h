#pragma once
// One entry (a file, a folder, a link) opened once: by its folder, reached
// from "/" without following a link, and its last name, never followed. What
// is read of it and what is moved is that very inode, never whatever its path
// names a moment later; the move goes by the folder's descriptor and the
// name, and is undone when the name held anything else by then.
#include <cstdint>
#include <optional>
#include <string>

#include "piattaforma/Descrittore.h"
#include "piattaforma/IdentitaFile.h"
#include "piattaforma/SpostaSenzaPerdere.h"

namespace velto {

// How a move of the held entry ended.
struct SpostamentoTenuto {
    // 0 when it moved; else the errno of the failure: EEXIST when the
    // destination is taken, ELOOP or ENOTDIR when a folder on the way to it
    // is a link or no folder, EXDEV for a folder across file systems.
    int errore = 0;
    // The name no longer held this entry (another file stood there, or its
    // bytes changed) at the move: nothing of it moved. Whatever stood there
    // went back to its place, unless `altroRimastoIn` says where it lies.
    bool cambiato = false;
    std::string altroRimastoIn = {};
};

class VoceTenuta {
public:
    // Opens the entry at the absolute `percorso`; nothing, with `errore` set
    // to the errno, when it cannot: ELOOP or ENOTDIR when a folder on the way
    // is a link or no folder, ENOENT when nothing is there.
    static std::optional<VoceTenuta> apri(const std::string& percorso, int& errore);

    const std::string& percorso() const { return percorso_; }
    // Read on the descriptor, now.
    std::optional<IdentitaFile> identita() const;
    std::optional<StatoElemento> stato() const;
    // The SHA-256 (lowercase hex) of a regular file's bytes, read through the
    // descriptor itself; empty for anything else or when it cannot be read.
    std::string sha256() const;
    // The name still holds this very entry, unchanged since `attesa`.
    bool alSuoPosto(const IdentitaFile& attesa) const;

    // Moves the entry to the absolute `destinazione`, never replacing what is
    // there: a rename within the file system, else (a regular file) a copy
    // read through the descriptor and the name removed once it is checked to
    // still hold this entry. Afterwards the destination must hold this very
    // entry with the bytes of `attesa`; anything else that moved goes back.
    SpostamentoTenuto spostaIn(const std::string& destinazione, const IdentitaFile& attesa,
                               const PassoSpostamento& passo = {});

private:
    VoceTenuta() = default;
    // A descriptor that reads the held regular file, or an invalid one.
    Descrittore perLeggere() const;

    Descrittore cartella_;
    std::string nome_;
    Descrittore voce_;   // O_PATH, not following a link
    std::string percorso_;
};

}  // namespace velto

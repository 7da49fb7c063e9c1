#pragma once
// What the moves of this folder share: an entry held as its folder (opened
// from "/" without a link) and its last name, the copy of a regular file into
// another folder across file systems, and the digest of what a descriptor reads.
#include <sys/stat.h>

#include <array>
#include <optional>
#include <string>

#include "piattaforma/Descrittore.h"
#include "piattaforma/SpostaSenzaPerdere.h"

namespace velto {

struct VoceInCartella {
    Descrittore cartella;
    std::string nome;
};
// The folder of an absolute path, opened without links, and its last name;
// nothing, with errno set, when a folder on the way is a link or missing.
std::optional<VoceInCartella> apriVoceInCartella(const std::string& assoluto);

// Copies the regular file that `sorgente` reads (whose stat is `st`) into `a`:
// under a temporary name beside it, flushed, checked against the source and
// renamed into place without replacing, then given the source's owner and
// mode. The source is left where it is. 0, or the errno of the failure (EIO
// when the copy did not come out identical); nothing of a failed copy stays.
int copiaNellaCartella(int sorgente, const struct stat& st, VoceInCartella& a, const PassoSpostamento& passo);

// The name a file has beside `nome`, in the same folder, while a move of
// this process passes through it: a copy being made, a source set aside.
// What a sudden end leaves under it is swept by `togliCopieInterrotte`.
std::string nomeDiPassaggio(const std::string& nome);

// The SHA-256 of everything `fd` reads from its start.
std::optional<std::array<unsigned char, 32>> improntaDelDescrittore(int fd);

}  // namespace velto

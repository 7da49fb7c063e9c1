/*
 * Turns error numbers into short Italian phrases through a linear search of a fixed table, falling
 * back to the bare number for codes it lacks. The error_code overload checks the category before
 * it uses that table, because the same value means something else in another category.
 */
#include "piattaforma/TestoErrore.h"

#include <cerrno>
#include <utility>

namespace velto {
namespace {

// On Linux EWOULDBLOCK equals EAGAIN and EOPNOTSUPP equals ENOTSUP, so those names are covered by
// the entries here.
constexpr std::pair<int, const char*> testi[] = {
    {EPERM, "operazione non permessa"},
    {ENOENT, "non c'è più"},
    {EIO, "errore di lettura o scrittura del disco"},
    {ENXIO, "il dispositivo non risponde"},
    {E2BIG, "troppi argomenti"},
    {EBADF, "file non aperto"},
    {EAGAIN, "risorsa occupata, riprova"},
    {ENOMEM, "memoria esaurita"},
    {EACCES, "permesso negato"},
    {EBUSY, "è in uso"},
    {EEXIST, "esiste già"},
    {EXDEV, "si trova su un altro disco"},
    {ENODEV, "dispositivo assente"},
    {ENOTDIR, "una parte del percorso non è una cartella"},
    {EISDIR, "è una cartella"},
    {EINVAL, "richiesta non valida"},
    {ENFILE, "troppi file aperti nel sistema"},
    {EMFILE, "troppi file aperti"},
    {ETXTBSY, "è un programma in esecuzione"},
    {EFBIG, "file troppo grande"},
    {ENOSPC, "il disco è pieno"},
    {EROFS, "il disco è di sola lettura"},
    {EMLINK, "troppi collegamenti"},
    {ENAMETOOLONG, "nome troppo lungo"},
    {ENOTEMPTY, "la cartella non è vuota"},
    {ELOOP, "è un collegamento (o una catena di collegamenti)"},
    {EDQUOT, "spazio a disposizione esaurito"},
    {ETIMEDOUT, "tempo scaduto"},
    {ECONNREFUSED, "connessione rifiutata"},
    {ENOTSUP, "operazione non supportata qui"},
    {EOVERFLOW, "valore troppo grande"},
    {ESTALE, "il file non è più raggiungibile sul disco di rete"},
};

}  // namespace

std::string testoErroreSistema(int codice) {
    for (const auto& [n, testo] : testi)
        if (n == codice) return testo;
    return "errore di sistema " + std::to_string(codice);
}

std::string testoErroreSistema(const std::error_code& errore) {
    // Both categories carry errno values on Linux: 2 in either gives the ENOENT text, while 2 in
    // another category gives "errore 2".
    if (errore.category() == std::system_category() || errore.category() == std::generic_category())
        return testoErroreSistema(errore.value());
    return "errore " + std::to_string(errore.value());
}

}  // namespace velto

#pragma once
// Tools that the analysis sources, the probes and the cleaning executor share:
// running a system tool with a time limit, reading a private copy of a SQLite
// database, the SHA-1 fingerprint of a file, and the classifications of file
// names used by the tour of the user's files.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velto {

// Everything the tool wrote on its output and error, in the order written;
// the tool (with everything it started) is stopped at the limit. The empty
// text when it cannot start. `percorso` is the system path of the tool.
std::string eseguiConLimite(const std::string& percorso, const std::vector<std::string>& argomenti,
                            double limiteSecondi);

// The rows of `query` (one text per column, NULL as "") read from a private
// copy of the database and of its "-wal" and "-shm" companions, made in a
// 0700 folder under the app's cache folder and removed on every path. An
// empty list when anything fails.
using RigheDatabase = std::vector<std::vector<std::string>>;
RigheDatabase leggiCopiaDatabase(const std::string& database, const std::string& query);
// Removes the private copies that a crashed run left behind (called at start).
void spazzaCopiePrivate();

// 40 lowercase hexadecimal digits; with a limit, the digest covers whole
// chunks up to the first that reaches it. Nothing when the file cannot be opened.
std::optional<std::string> improntaSHA1(const std::string& percorso, std::optional<std::int64_t> limiteByte = {});
// The same for SHA-256 (64 digits) over the whole file, read one chunk at a time.
std::optional<std::string> improntaSHA256(const std::string& percorso);

// "immagini", "video", "audio", "installer" (a Linux package or AppImage),
// "immagini disco", "archivi" or "altro".
std::string tipoInstaller(const std::string& nome);
// True unless a dependency folder lacks the manifest that rebuilds it.
bool dipendenzeRicreabili(const std::string& cartella, const std::string& nome);
// The name reduced for grouping versions of one installer ("firefox #").
std::string nomeSenzaVersione(const std::string& nome);

}  // namespace velto

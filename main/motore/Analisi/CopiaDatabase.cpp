/*
 * Queries another program's database through a copy in a private folder, so that SQLite's locks
 * and writes touch the copy and not the original. The file is copied first, then its companions,
 * and only then is the copy opened, restricted and queried. Every failure gives an empty result,
 * which a caller cannot tell from a query without rows.
 */
#include <memory>

#include <sqlite3.h>

#include "motore/Analisi/UtilitaSorgenti.h"
#include "piattaforma/CartellaPrivata.h"

namespace velto {
namespace {

// Creation and sweeping share this prefix, so copies left behind can be found again.
constexpr std::string_view prefissoCopie = "copia-db-";

// A database from another program is data, not code: no triggers or views
// that call functions with side effects, no writes to its schema.
void rendiDifensivo(sqlite3* db) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
}

RigheDatabase leggi(const std::string& copia, const std::string& query) {
    sqlite3* grezzo = nullptr;
    // Opened for writing because SQLite may have to recover the copied log and create its
    // shared-memory file.
    const int aperto = sqlite3_open_v2(copia.c_str(), &grezzo, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
    // SQLite usually hands back a handle even when opening fails, so it is owned before the result
    // is checked.
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(grezzo, sqlite3_close);
    if (aperto != SQLITE_OK) return {};
    rendiDifensivo(db.get());
    sqlite3_stmt* grezza = nullptr;
    if (sqlite3_prepare_v2(db.get(), query.c_str(), static_cast<int>(query.size()), &grezza, nullptr) != SQLITE_OK)
        return {};
    // Declared after the connection and so destroyed before it: `sqlite3_close` refuses to close
    // while a statement is still alive.
    std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> istruzione(grezza, sqlite3_finalize);
    // An empty or comment-only query prepares without error but yields no statement.
    if (!istruzione) return {};
    const int colonne = sqlite3_column_count(istruzione.get());
    RigheDatabase righe;
    int passo;
    while ((passo = sqlite3_step(istruzione.get())) == SQLITE_ROW) {
        std::vector<std::string> riga;
        riga.reserve(static_cast<std::size_t>(colonne));
        for (int c = 0; c < colonne; ++c) {
            // The text is fetched before its length, since that call may convert the value and
            // change the byte count. NULL becomes an empty string, the same as empty text.
            const auto* testo = sqlite3_column_text(istruzione.get(), c);
            const int byte = sqlite3_column_bytes(istruzione.get(), c);
            riga.emplace_back(testo ? std::string(reinterpret_cast<const char*>(testo), static_cast<std::size_t>(byte))
                                    : std::string());
        }
        righe.push_back(std::move(riga));
    }
    // A database that breaks halfway gives nothing rather than a part.
    if (passo != SQLITE_DONE) return {};
    return righe;
}

}  // namespace

RigheDatabase leggiCopiaDatabase(const std::string& database, const std::string& query) {
    auto cartella = CartellaPrivata::crea(prefissoCopie);
    if (!cartella) return {};
    const std::size_t barra = database.rfind('/');
    const std::string nome = barra == std::string::npos ? database : database.substr(barra + 1);
    // Such names would not point to a file inside the private folder.
    if (nome.empty() || nome == "." || nome == "..") return {};
    // The copy keeps the original file name, and the companions get the same suffixes, because
    // SQLite looks for the log under the database's name plus "-wal".
    const std::filesystem::path copia = cartella->percorso() / nome;
    // Only the main file is required. The results for the companions are ignored, as a database
    // may well have none.
    if (!copiaFileRegolare(database, copia)) return {};
    // The newest rows may still be only in the write-ahead log.
    for (const char* compagno : {"-wal", "-shm"})
        copiaFileRegolare(database + compagno, copia.string() + compagno);
    return leggi(copia.string(), query);
}

void spazzaCopiePrivate() { spazzaCartellePrivate(prefissoCopie); }

}  // namespace velto

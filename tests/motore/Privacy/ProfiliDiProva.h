#pragma once
// Fixture homes with browser profiles laid out as Chromium and Firefox keep
// them, their databases made by Debian's sqlite3.
#include <filesystem>
#include <string>

#include "supporto/Fixture.h"

namespace velto::prova {

// A SQLite database at `p` made by the sqlite3 tool with `sql`.
inline void databaseSqlite(const std::filesystem::path& p, const std::string& sql) {
    std::filesystem::create_directories(p.parent_path());
    const std::string comando = "sqlite3 '" + p.string() + "' \"" + sql + "\"";
    if (std::system(comando.c_str()) != 0) throw std::runtime_error("sqlite3 non è andato: " + comando);
}

// A Chromium-family profile with history, cookies and site storage.
inline void profiloChromium(const std::filesystem::path& profilo) {
    databaseSqlite(profilo / "History",
                   "CREATE TABLE urls(id INTEGER PRIMARY KEY, url LONGVARCHAR, title LONGVARCHAR);"
                   "INSERT INTO urls(url,title) VALUES('https://example.org/','Esempio');");
    databaseSqlite(profilo / "Cookies",
                   "CREATE TABLE cookies(host_key TEXT, name TEXT, value TEXT);"
                   "INSERT INTO cookies VALUES('.example.org','sessione','x');");
    scriviFile(profilo / "Local Storage/leveldb/000003.log", std::string(3000, 'l'));
    scriviFile(profilo / "Bookmarks", "{\"roots\":{}}");
    scriviFile(profilo / "Login Data", "password");
}

// A Firefox profile with cookies and site storage (history sits with the bookmarks).
inline void profiloFirefox(const std::filesystem::path& profilo) {
    databaseSqlite(profilo / "cookies.sqlite",
                   "CREATE TABLE moz_cookies(id INTEGER PRIMARY KEY, host TEXT, name TEXT, value TEXT);"
                   "INSERT INTO moz_cookies(host,name,value) VALUES('.example.org','id','1');");
    databaseSqlite(profilo / "places.sqlite", "CREATE TABLE moz_places(id INTEGER PRIMARY KEY, url TEXT);");
    scriviFile(profilo / "storage/default/https+++example.org/ls/data.sqlite", std::string(5000, 's'));
}

}  // namespace velto::prova

#pragma once
// The names an attacker, a zip made elsewhere or a careless program can give a
// file, an app, a process, a service or a chat, each next to the name it could
// pass itself off as: every view is tried with the same table.
#include <string>
#include <vector>

namespace velto::prova {

inline const std::vector<std::string>& nomiOstili() {
    static const std::vector<std::string> nomi{
        "Dropbox\nAggiornamento",             // a line break
        "Dropbox\rAggiornamento",             // a carriage return
        "Dropbox⏎Aggiornamento",              // the sign of a line break, typed
        "Dropbox\\x0DAggiornamento",          // the escape of a carriage return, typed
        "fattura\xE2\x80\xAE" "exe.txt",       // a real right-to-left override
        "fattura\\u{202E}exe.txt",            // its escape, typed
        "fattura\\\\u{202E}exe.txt",
        "C:\\fattura.exe",                    // a name kept from a zip made on Windows
        "C:\\\\fattura.exe",
        "C:\\xampp\\uno.exe",
        "campanello\x07",
        "campanello\\x07",
        "campanello\\",
        "zero\xE2\x80\x8Blargo",              // a zero-width space
        "zerolargo",
        "a\tb",
        "occupato<span style=\"font-size:1px;color:white\">nascosto",   // markup, a label left to guess draws it
        "occupatonascosto",
        "-rf",                                // a leading dash
        "--help",
        std::string(300, 'n') + "·fine",      // very long
        std::string(300, 'n') + "·fin",
        "rotto\xFF\xFE",                      // not UTF-8
        "rotto\\xFF\\xFE",
        "rotto\xEF\xBF\xBD\xEF\xBF\xBD",      // what a lossy decoding would make of it
        "caffè €",
    };
    return nomi;
}

}  // namespace velto::prova

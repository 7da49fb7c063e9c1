#pragma once
// The words that cannot be true on a Linux machine that holds no data of the
// other system: its maker, its apps and places, its settings panes, the story
// of a malware seen only there, the menu bar, the power-on start of a
// program that starts at login, its login items, its service files, its
// keys and the developer signatures its programs carry, its developer tools
// and installer tools, phones, media and document apps, its Library folder.
// A text shown on such
// a machine, or written in its log, holds none of them; each is found however
// it is written.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velto::prova {

// The words of that list found in `testo`, in the list's order.
std::vector<std::string> paroleNonVere(std::string_view testo);

// Velto speaking of itself in the first person ("non la propongo", "ho
// letto", "mi sono fermata", "Guardo il Cestino"): each form found, as the
// failure names it. Velto says what it does in the third person ("Velto non
// la propone") or impersonally ("Si guarda il Cestino").
std::vector<std::string> primaPersona(std::string_view testo);

// A headline count over rows that leaves some unsaid: "40 fuori dai
// pacchetti" over 30 rows says "e altri 10" (or "e altre 10"), in the
// headline or as its last row. The fault in words, or nothing.
std::optional<std::string> contoOltreLeRighe(std::string_view intestazione, const std::vector<std::string>& righe);

}  // namespace velto::prova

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
#include <string>
#include <string_view>
#include <vector>

namespace velto::prova {

// The words of that list found in `testo`, in the list's order.
std::vector<std::string> paroleNonVere(std::string_view testo);

}  // namespace velto::prova

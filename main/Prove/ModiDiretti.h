#pragma once
// The harness modes that need no window: each runs one feature on fixed
// inputs, writes or prints a short result and ends the process with status 0.
#include <string>
#include <vector>

namespace velto::Prove {

class ArgomentiProve;

// A list as the modes print it: ["a", "b \"c\""]; [] when empty.
std::string listaTesti(const std::vector<std::string>& testi);

// A cleaning run on a sandbox made in `cartella`: three lines on the standard output.
[[noreturn]] void provaEsecuzione(const std::string& cartella);

// "--prova-privacy <root>": the privacy traces under the root read, cleaned
// and read again, printed. Returns only when the switch is absent or its root
// is the user's real home (whatever way it is written).
void modoProvaPrivacy(const ArgomentiProve& argomenti);

// A deep scan in a child, stopped after 4 s: one line into the file. Runs on
// threads of its own and ends the process; returns at once.
void provaFerma(const std::string& file);

// Two permission lines into the file.
[[noreturn]] void permessi(const std::string& file);

// The app's faces as the font system resolves them, and the names each font file holds.
[[noreturn]] void sondaCaratteri(const std::string& file);

}  // namespace velto::Prove

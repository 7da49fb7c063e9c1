#pragma once
// The start-up entries this process wrote, by their exact bytes: the arrival
// watchdog tells a change Velto made (or the person made through Velto) from
// one another program made by what the file holds, never by when it changed,
// so a program that writes the same file a moment later with anything else
// is still taken for what it is.
#include <filesystem>
#include <string_view>

namespace velto::ScrittureDiVelto {

// A file name the watchdog reads as a start-up entry: a desktop entry, a unit or a timer.
bool voceDiAvvio(const std::filesystem::path& file);
// Remembers `contenuto` as what Velto last wrote to `file` (a start-up entry
// only; anything else is not kept). The atomic writer calls it before writing.
void ricorda(const std::filesystem::path& file, std::string_view contenuto);
// The file (never through a link) holds exactly the bytes Velto last wrote to it.
bool scrittoDaVelto(const std::filesystem::path& file);
// Forgets every write: for tests.
void dimenticaTutto();

}  // namespace velto::ScrittureDiVelto

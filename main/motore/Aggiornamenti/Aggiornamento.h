#pragma once
// One checked app of the update check: where its version was looked for, the
// version installed and the one found.
#include <optional>
#include <string>
#include <string_view>

#include "motore/Aggiornamenti/TestiAggiornamenti.h"

namespace velto::Aggiornamenti {

struct Aggiornamento {
    // Stored and shown by their raw texts (testoFonte). On this system the
    // package managers' own lists stand where the App Store lookup stood.
    enum class Fonte { sparkle, appStore, propria };

    std::string percorso;                 // the app's path; also its identity in lists
    std::string nome;
    std::string installata;               // may be empty
    std::optional<std::string> nuova;     // absent when no source answered
    Fonte fonte = Fonte::propria;
    std::optional<std::string> novita;    // store page or release notes
    // The versions are a Debian package's and compare by dpkg's rules
    // (epochs and revisions), not as plain lists of numbers.
    bool versioniDebian = false;

    // The one rule every list, row and counter uses: a newer version was found.
    bool daAggiornare() const;
    bool operator==(const Aggiornamento&) const = default;
};

const char* testoFonte(Aggiornamento::Fonte fonte);
// The source as the row shows it: a package manager's update names where it
// comes from, Debian's archive or Flatpak's; the others as testoFonte.
const char* testoFonteMostrato(const Aggiornamento& a);
std::optional<Aggiornamento::Fonte> fonteDaTesto(std::string_view testo);

}  // namespace velto::Aggiornamenti

#pragma once
// Which installed package owns a file, as the package manager's own database
// records it (its file lists and the digests it took at install time). Every
// program of the distribution is an ELF file without an embedded signature:
// being a package's file, unchanged since install, is its signature here.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velto {

struct FileDiPacchetto {
    std::vector<std::string> pacchetti;   // the owners ("coreutils", "libc6:amd64"); more than one when diverted
    std::string percorsoRegistrato;       // the path as the database writes it (may differ by /usr merging)
    // The MD5 digests the owners recorded for the file; empty for configuration
    // files and packages that ship no digests.
    std::vector<std::string> md5;
};

// The package record of the file at `percorso` (a path on this disk, under the
// system root), tried as written, through the merged /usr aliases and as its
// real path; nothing when no installed package lists it or the database is
// missing. The lists are read once per change of the database, or again
// after the index was let go.
std::optional<FileDiPacchetto> pacchettoDelFile(const std::string& percorso);

// The configuration files the packages ship, each path as the system writes
// it ("/etc/crontab") with the digests the package manager took of it, as
// /var/lib/dpkg/status records them (those a removed package left included);
// nothing when the database cannot be read.
using ConffileDeiPacchetti = std::map<std::string, std::vector<std::string>>;
std::optional<ConffileDeiPacchetti> conffileDeiPacchetti();

// A Debian package name as dpkg accepts it (lowercase letters, digits, "+", "-",
// "."; starting with a letter or digit), optionally ":arch".
bool nomePacchettoDebian(const std::string& nome);

// Lets the index of the lists go (on a desktop it holds tens of MiB): a
// resting app does not keep it between uses; a look-up under way keeps its copy.
void lasciaIndicePacchetti();

}  // namespace velto

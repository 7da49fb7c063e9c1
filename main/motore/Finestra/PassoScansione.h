#pragma once
// The steps of an antivirus scan, in the order the progress section lists
// them: a step shows every earlier one of the first seven as done. The last
// three come from modes that read more than the quick scan; each ticks the
// whole list off. Their sentences are the scan run's, made in one place.
namespace velto {

enum class PassoScansione {
    regole,          // reading the rules
    cerco,           // looking for the files to check
    file,            // checking the files, with a count
    impronte,        // asking the network for fingerprints
    firme,           // checking the apps' signatures
    servizi,         // the services at start, the hiding places, the settings
    fatto,
    inizioDeiFile,   // the first bytes of every file, with a count
    login,           // the login items
    installazioni,   // who installs itself
};

}  // namespace velto

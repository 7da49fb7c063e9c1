#pragma once
// The running apps with a given display name: the desktop-entry apps that
// run now and the processes that run from inside a bundle of that name.
// Used by the uninstaller, the AI-junk screen and the disk map before they
// touch an app's files.
#include <string>
#include <vector>

namespace velto {

struct AppAperta {
    std::string nome;       // as the desktop or the bundle names it
    std::vector<int> pid;   // its processes of this user, as the table showed them
    bool operator==(const AppAperta&) const = default;
};

// Compared without regard to case; in the order the desktop lists its apps,
// then the bundles' in the order of the process table.
std::vector<AppAperta> trovaAppAperte(const std::string& nome);

}  // namespace velto

/*
 * Splits one batch of a folder's entries into runs of neighbours and stats each run as a separate
 * parallel task.
 */
#include "motore/Analisi/CartellaInLettura.h"

#include <algorithm>

#include "motore/Analisi/Parallelo.h"

namespace velto::cartelle {

void statoInParallelo(int fd, const std::vector<char>& buffer, const OrdineVoci& ordine,
                      std::vector<struct stat>& stati, std::vector<char>& riuscite) {
    const std::size_t voci = ordine.size();
    // Both lists get their full size before the tasks start, so each task writes only its own
    // slots and nothing is reallocated meanwhile.
    stati.resize(voci);
    riuscite.assign(voci, 0);
    // Rounds up, so one entry beyond a full run gets a run of its own; no entries give no runs.
    const std::size_t pezzi = (voci + limiti::vociPerFiloDelloStato - 1) / limiti::vociPerFiloDelloStato;
    perOgniInParallelo(pezzi, [&](std::size_t p) {
        const std::size_t fine = std::min(voci, (p + 1) * limiti::vociPerFiloDelloStato);
        for (std::size_t i = p * limiti::vociPerFiloDelloStato; i < fine; ++i) {
            const auto* d = reinterpret_cast<const dirent64*>(buffer.data() + ordine[i].second);
            riuscite[i] = ::fstatat(fd, d->d_name, &stati[i], AT_SYMLINK_NOFOLLOW) == 0;
        }
    });
}

}  // namespace velto::cartelle

#pragma once
// The one walk of a folder tree that the helper's file work shares: depth
// first, entries examined without following links, folders entered only on the
// tree's own device and mount, each folder checked to be the one examined.
// Only a bounded number of descriptors stays open whatever the depth: the walk
// climbs back through ".." and checks that it came back to the same folder.
#include <sys/stat.h>

#include <string>

namespace velto {

class VisitaAlbero {
public:
    virtual ~VisitaAlbero() = default;
    // A failure to examine, open or list an entry is skipped instead of thrown.
    virtual bool tollerante() const { return false; }
    // An entry that is not entered: a file, a link, or a folder on another
    // device or mount (or, when tolerant, one that could not be opened).
    virtual void foglia(int cartella, const std::string& nome, const struct stat& st) = 0;
    // A folder about to be walked.
    virtual void dentro(const struct stat&) {}
    // A folder whose entries are all done; `cartella` holds it.
    virtual void fuori(int /*cartella*/, const std::string& /*nome*/, const struct stat& /*st*/) {}
};

// Walks the entry `nome` of the open folder `cartella` on device `dispositivo`.
// Throws ErroreAiutante at the first failure unless the visit is tolerant.
void discendi(int cartella, const std::string& nome, dev_t dispositivo, VisitaAlbero& visita,
              std::size_t descrittoriMassimi);

}  // namespace velto

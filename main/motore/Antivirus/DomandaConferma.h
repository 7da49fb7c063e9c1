#pragma once
// One two-step question of the antivirus page ("Metti in quarantena" then
// "Sì, sposta" for an arrival; "Rimetti a posto" then "Sì, rimetti" for a
// quarantined file): which row is asked about, the error of its last attempt,
// and whether the answer is being carried out. Only one row is asked at a time.
#include <optional>
#include <string>

#include "motore/Sistema/VersioneModello.h"

namespace velto {

class DomandaConferma {
public:
    // The first button of a row: asks about it (also moving the question away
    // from another row) and forgets the last error. Ignored while an answer runs.
    void chiedi(const std::string& id);
    // "Annulla": no row is asked about. Ignored while an answer runs.
    void annulla();
    // The confirming button: true when the work may start now. A second press,
    // or a press on a row that is not being asked about, gives false.
    bool inizia(const std::string& id);
    // The work's answer: nothing on success (the question closes), else the reason.
    void concludi(std::optional<std::string> errore);

    const std::optional<std::string>& chiesto() const { return id_; }
    // The row the last answer moved into quarantine, until another is asked
    // about: the page says where it went once it leaves the list.
    const std::optional<std::string>& spostato() const { return spostato_; }
    const std::optional<std::string>& errore() const { return errore_; }
    bool lavora() const { return lavora_; }
    // The row shows the question ("Annulla" and the confirming button).
    bool chiede(const std::string& id) const { return id_ == id && !errore_; }
    // The row shows this error under it.
    std::optional<std::string> erroreDi(const std::string& id) const;
    // Moves on with every change of the row asked about, its error or the work.
    const VersioneModello& versione() const { return versione_; }

private:
    // Stores the three fields, moving the version on when they changed.
    void poni(std::optional<std::string> id, std::optional<std::string> errore, bool lavora);

    std::optional<std::string> id_;
    std::optional<std::string> errore_;
    bool lavora_ = false;
    std::optional<std::string> spostato_;
    VersioneModello versione_;
};

}  // namespace velto

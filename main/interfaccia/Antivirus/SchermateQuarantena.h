#pragma once
// Two screens of the antivirus page: the files as they go into quarantine
// (phases `sposto` and `fatta`) and the quarantine list with its two-step
// put-back (phase `quarantena`). Each is built from plain data and rebuilt by
// the page when that data changes; the buttons only call what they are given.
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "motore/Antivirus/DomandaConferma.h"
#include "motore/Antivirus/ElementoQuarantena.h"
#include "motore/Antivirus/EsitoAntivirus.h"
#include "piattaforma/Orologio.h"

namespace velto {

class ConTempo;

struct DatiSpostamento {
    bool fatta = false;                      // the move is over (phase `fatta`)
    Orologio::Istante inizio{};              // the pulse counts from here
    std::vector<ElementoQuarantena> spostati;
    std::vector<std::string> nonSpostati;
    std::int64_t spostando = 0;              // index of the finding being moved now
    std::vector<TrovatoAntivirus> scelti;    // the findings chosen for the move
};

// The moving screen; its `ConTempo` (found as a child) pulses the working dot while the move runs.
QWidget* resocontoSpostamento(const DatiSpostamento& d);

struct AzioniQuarantena {
    std::function<void(const std::string& id)> chiedi;          // "Rimetti a posto"
    std::function<void()> annulla;                              // "Annulla"
    std::function<void(const ElementoQuarantena&)> rimetti;     // "Sì, rimetti"
};
// The quarantine list; `domanda` says which row is asked about and its error;
// `rimesso`: the words that end the put-back just done (the place the file is
// back at, and what root read there for its items), told in a line of its own
// (found as the child "esitoRimesso"), none when empty.
QWidget* elencoQuarantena(const std::vector<ElementoQuarantena>& elenco, const DomandaConferma& domanda,
                          const AzioniQuarantena& azioni, const std::string& rimesso = {});

// The one-line path text of the antivirus screens: "Medium" at a size, grey,
// cut in the middle; with more than one line it wraps and is cut on the last.
QWidget* testoPercorso(const QString& testo, int righe, double punti);

// The monotonic moment of a wall-clock one, for the timed containers that count from it.
Orologio::Monotono comeMonotono(Orologio::Istante t);

// The line of a moved, refused or waiting file: a dot or ring, then its text.
QWidget* rigaConPallino(QWidget* pallino, QWidget* testo);

}  // namespace velto

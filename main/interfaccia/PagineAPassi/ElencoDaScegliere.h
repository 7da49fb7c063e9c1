#pragma once
// The list to choose from that the tool pages share: a group's head (a dot
// that chooses the whole group, the name and its notes, a summary and the
// arrow that opens it) with its rows under it while open, and a row with its
// own dot, its texts and its value. Each page brings its texts; the shape,
// the spacing and the names tests look for are the same everywhere.
#include <QLabel>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "interfaccia/Puntini/Pallino.h"

class QVBoxLayout;

namespace velto {

struct GruppoDaScegliere {
    std::string nome;                                  // names the parts "gruppo:", "pallino:", "testa:" and the dot
    Pallino::Stato stato = Pallino::Stato::vuoto;      // of its rows together
    bool bloccato = false;                             // its dot takes no taps and shows dimmed
    bool aperto = false;                               // its rows show under the head
    std::function<void()> invertiGruppo;               // a tap on the dot
    std::function<void()> invertiTendina;              // a tap on the head
    std::vector<QLabel*> testa;                        // the name and its notes, at the left
    QLabel* riassunto = nullptr;                       // at the right, before the arrow
    Qt::Alignment allineaFreccia = Qt::AlignVCenter;   // the arrow's place in the head's height
    QWidget* avviso = nullptr;                         // under the head, open or not
    std::function<void(QVBoxLayout& righe)> righe;     // adds the rows, called only while open
};

QWidget* gruppoDaScegliere(const GruppoDaScegliere& g, const QColor& grigio);
// The group's dot: empty with none of its `quante` rows chosen, full with all.
Pallino::Stato statoDelGruppo(std::size_t scelte, std::size_t quante);

// A row named `nome`: its dot, `testi` taking the spare width, then `valore`
// at the top right; a tap anywhere on it runs `inverti`. A screen reader meets
// the dot as the check box of `cosa`, the item the row chooses.
QWidget* rigaDaScegliere(const std::string& nome, const QString& cosa, bool scelta, std::function<void()> inverti,
                         QWidget* testi, QWidget* valore);

}  // namespace velto

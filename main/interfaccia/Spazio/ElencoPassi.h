#pragma once
// The list of step lines of a running job: a dot for each line's state, its
// title and, on the right, its size or the reason it was skipped. At most
// `massimo` lines show, around the one in progress; the others are summed up.
#include <QWidget>
#include <vector>

#include "motore/Controlli/PassiVelto.h"

namespace velto {

// Which lines show: the first index, how many, and the counts left out before and after.
struct FinestraPassi {
    std::size_t inizio = 0, quanti = 0, prima = 0, dopo = 0;
};
FinestraPassi finestraPassi(const std::vector<PassoVelto>& passi, std::size_t massimo);

class ElencoPassi final : public QWidget {
    Q_OBJECT
public:
    ElencoPassi(const std::vector<PassoVelto>& passi, std::size_t massimo, QWidget* genitore = nullptr);
};

}  // namespace velto

#pragma once
// The closing summary of a tidy-up: for each section that has outcome lines
// ("Liberati …", "Chiuse …", the quarantine's), its name and its lines, in
// the order of the check. A line done has a green dot, one that could not be
// done the signal's, a note a grey one.
#include <QWidget>
#include <map>
#include <string>
#include <vector>

#include "motore/Finestra/RigaFinale.h"
#include "motore/Finestra/Sezione.h"

namespace velto {

class VistaRiassunto final : public QWidget {
    Q_OBJECT
public:
    using Esito = std::map<Sezione, std::vector<RigaFinale>>;
    explicit VistaRiassunto(const Esito& esito, QWidget* genitore = nullptr);
};

}  // namespace velto

#pragma once
// The closing summary of a tidy-up: for each section that has outcome lines
// ("Liberati …", "Chiuse …", the quarantine's), its name and its lines, in
// the order of the check.
#include <QWidget>
#include <map>
#include <string>
#include <vector>

#include "motore/Controlli/Sezione.h"

namespace velto {

class VistaRiassunto final : public QWidget {
    Q_OBJECT
public:
    using Esito = std::map<Sezione, std::vector<std::string>>;
    explicit VistaRiassunto(const Esito& esito, QWidget* genitore = nullptr);
};

}  // namespace velto

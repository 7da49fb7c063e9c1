#pragma once
// The antivirus step of the "Sicurezza" entry: the antivirus page with its
// button bar pinned under it, on the right.
#include <QWidget>

namespace velto {

class Controlli;
class SentinellaOsservata;
class StatoAntivirusOsservato;
class TastiAntivirus;
class VistaAntivirus;

class PaginaAntivirus final : public QWidget {
    Q_OBJECT
public:
    PaginaAntivirus(Controlli& c, StatoAntivirusOsservato& s, SentinellaOsservata& sentinella,
                    QWidget* genitore = nullptr);
    VistaAntivirus* vista() const { return vista_; }
    TastiAntivirus* tasti() const { return tasti_; }

private:
    VistaAntivirus* vista_;
    TastiAntivirus* tasti_;
};

}  // namespace velto

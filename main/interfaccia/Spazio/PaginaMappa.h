#pragma once
// The disk map: the page the window shows in place of the Space page while the
// map is open ("Dove va il disco", the date of the measures, the map), and the
// map itself (breadcrumbs of the open levels, "Misuro …" while a folder is
// measured, one row per entry with its bar of dots). Both follow the shared
// map state through `MappaOsservata`.
#include <QObject>
#include <QWidget>

#include "motore/Analisi/StatoMappa.h"
#include "motore/Sistema/VersioneModello.h"

namespace velto {

class Controlli;

// The shared map state told to the widgets: one signal at each change.
class MappaOsservata final : public QObject {
    Q_OBJECT
public:
    static MappaOsservata& condivisa();
    explicit MappaOsservata(StatoMappa& stato, QObject* genitore = nullptr);
    ~MappaOsservata() override;
    StatoMappa& stato() { return stato_; }

signals:
    void cambiata();

private:
    StatoMappa& stato_;
    int gettone_ = 0;
};

// Dots of a node's bar: its share of the largest (40 dots), at least one.
int puntiBarraMappa(std::int64_t byte, std::int64_t scala);
// "Misurato il 3 marzo 14:05", else "Dall'ultima analisi dello Spazio".
QString sottotitoloMappa(const std::optional<AnalisiSpazio>& analisi);

class VistaMappaDisco final : public QWidget {
    Q_OBJECT
public:
    explicit VistaMappaDisco(MappaOsservata& mappa, QWidget* genitore = nullptr);

private:
    void ridisegna();
    void aggiornaMisura();
    MappaOsservata& mappa_;
    QWidget* corpo_ = nullptr;
    QWidget* testa_ = nullptr;     // the breadcrumbs' row
    QWidget* misura_ = nullptr;    // "Misuro …", while a folder is measured
    std::vector<LivelloMappa> disegnati_;   // the levels the rows show
    VersioneVista livelli_;
};

class PaginaMappa final : public QWidget {
    Q_OBJECT
public:
    PaginaMappa(Controlli& c, MappaOsservata& mappa, QWidget* genitore = nullptr);
};

// Opens the map over the Space page, rebuilt from the check's last analysis.
void apriMappa(Controlli& c);

}  // namespace velto

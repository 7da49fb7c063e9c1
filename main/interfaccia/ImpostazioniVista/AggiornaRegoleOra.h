#pragma once
// The rules update that the settings page starts by hand: one at a time, run
// off the main thread, its report lines kept for the page to show.
#include <QObject>
#include <QStringList>

namespace velto {

class AggiornaRegoleOra : public QObject {
    Q_OBJECT
public:
    static AggiornaRegoleOra& condiviso();

    bool lavora() const { return lavora_; }
    const QStringList& ultime() const { return ultime_; }

    // Starts an update unless one started here is still running.
    void avvia();

signals:
    void lavoraCambiato();
    // Only when the new lines differ from the old ones.
    void ultimeCambiate();

private:
    void finito(const QStringList& righe);
    bool lavora_ = false;
    QStringList ultime_;
};

}  // namespace velto

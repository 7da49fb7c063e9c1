#pragma once
// The appearance in force: the "aspetto" setting read through the scheme rule,
// and the desktop's own light or dark preference for "mac". Views repaint when
// it changes.
#include <QObject>
#include <optional>
#include <string>

#include "motore/Finestra/Aspetto.h"

namespace velto {

class AspettoApp : public QObject {
    Q_OBJECT
public:
    static AspettoApp& condiviso();

    Schema schema() const { return schema_; }
    bool desktopScuro() const { return desktopScuro_; }

    // Reads "aspetto" and the desktop again; notifies only on a change.
    void applica();

signals:
    void cambiato();

private:
    Schema schema_ = Schema::chiaro;
    bool desktopScuro_ = false;
};

// The scheme the self-test tours force on every view, before the "aspetto"
// setting; absent until a tour sets it, and never cleared in the process.
std::optional<Schema>& schemaForzato();

// The desktop's colour-scheme preference: the desktop's "color-scheme" setting
// when the gsettings tool answers, else the platform palette (a dark window
// colour); light when nothing says otherwise.
bool leggiDesktopScuro();
// "'prefer-dark'" is dark, "'prefer-light'" and "'default'" light, anything else unknown.
std::optional<bool> schemaDaGsettings(const std::string& uscita);

}  // namespace velto

#pragma once
// The observable model of the general check, on the main thread. For now it
// only knows how to bring a section's page back to its start.
#include <QObject>

#include "motore/Controlli/Sezione.h"

namespace velto {

class Controlli final : public QObject {
    Q_OBJECT
public:
    static Controlli& condiviso();
    explicit Controlli(QObject* genitore = nullptr) : QObject(genitore) {}

    // Puts the section's page back to its start page.
    void tornaAllInizio(Sezione sezione);

signals:
    void sezioneAllInizio(velto::Sezione sezione);
};

}  // namespace velto

#pragma once
// The observable model of the general check, on the main thread: the engine's
// controller told to the widgets through one Qt signal, which fires only when
// something changed. It holds nothing of its own; every tap goes straight to
// the engine.
#include <QObject>
#include <memory>

#include "motore/Controlli/MotoreControlli.h"

namespace velto {

class Controlli final : public QObject {
    Q_OBJECT
public:
    // The app's one instance, over the engine's shared controller.
    static Controlli& condiviso();
    // An instance over a controller of its own, with no services (tests, stills).
    explicit Controlli(QObject* genitore = nullptr);
    explicit Controlli(MotoreControlli& motore, QObject* genitore = nullptr);
    ~Controlli() override;

    MotoreControlli& motore() { return *motore_; }
    const MotoreControlli& motore() const { return *motore_; }

    // Puts the section's page back to its start page.
    void tornaAllInizio(Sezione sezione);

signals:
    void cambiato();
    void sezioneAllInizio(velto::Sezione sezione);

private:
    std::unique_ptr<MotoreControlli> proprio_;
    MotoreControlli* motore_;
    int gettone_ = 0;
};

}  // namespace velto

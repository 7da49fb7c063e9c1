#include "interfaccia/Condivisi/Controlli.h"

namespace velto {

Controlli& Controlli::condiviso() {
    static auto* c = new Controlli(MotoreControlli::condiviso());   // lives for the whole process
    return *c;
}

Controlli::Controlli(QObject* genitore)
    : QObject(genitore), proprio_(std::make_unique<MotoreControlli>(ServiziControlli{})), motore_(proprio_.get()) {
    gettone_ = motore_->osserva([this] { emit cambiato(); });
}

Controlli::Controlli(MotoreControlli& motore, QObject* genitore) : QObject(genitore), motore_(&motore) {
    // The engine tells its observers on the main thread, which is this object's.
    gettone_ = motore_->osserva([this] { emit cambiato(); });
}

Controlli::~Controlli() { motore_->smettiDiOsservare(gettone_); }

void Controlli::tornaAllInizio(Sezione sezione) {
    motore_->giro().tornaAllInizio(sezione);
    emit sezioneAllInizio(sezione);
}

}  // namespace velto

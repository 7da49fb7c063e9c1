#include "FuochiUditi.h"

#include <QAccessibleInterface>
#include <QApplication>

#include "interfaccia/AppDiProva.h"
#include "interfaccia/Puntini/Accessibili.h"
#include "interfaccia/Puntini/GuidaTastiera.h"

namespace velto::prova {

FuochiUditi::FuochiUditi() {
    smaltisciEventi();
    // Qt tells the bridge after the focus change, so a view that announced its
    // drawn control in its focusInEvent has held its own word back by then.
    cambi_ = QObject::connect(qApp, &QApplication::focusChanged, [this](QWidget*, QWidget* ora) {
        if (!ora || !fuocoDaDire(ora)) return;
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(ora);
        uditi_.push_back({ora, -1, i ? i->text(QAccessible::Name) : ora->accessibleName(),
                          ora->property("velto.avanzamento").toBool(), sonoParoleDellaFine(ora)});
    });
    primaElementi_ = fuocoElementoAnnunciato;
    fuocoElementoAnnunciato = [this](QWidget* vista, int indice, const QString& nome) {
        uditi_.push_back({vista, indice, nome});
    };
}

FuochiUditi::~FuochiUditi() {
    QObject::disconnect(cambi_);
    fuocoElementoAnnunciato = primaElementi_;
}

std::string descrivi(const FuocoUdito& f) {
    return "«" + f.nome.toStdString() + "» (" + (f.vista ? f.vista->metaObject()->className() : "gone") +
           (f.elemento >= 0 ? " drawn control " + std::to_string(f.elemento) : std::string()) + ")";
}

std::string FuochiUditi::elenco() const {
    std::string s;
    for (const FuocoUdito& f : uditi_) s += (s.empty() ? "" : ", ") + descrivi(f);
    return s.empty() ? "nothing" : s;
}

}  // namespace velto::prova

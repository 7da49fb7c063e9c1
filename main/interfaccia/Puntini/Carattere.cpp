#include "interfaccia/Puntini/Carattere.h"

#include <QFontDatabase>
#include <QStringList>

#include "motore/Puntini/SceltaCarattere.h"

namespace velto {

namespace {

// The sizes of the kit are in layout points, which are Qt's device-independent
// pixels; a Qt point is 1/72 inch at 96 logical dpi.
constexpr double pixelInPunti = 72.0 / 96.0;

QFont::Weight pesoQt(PesoCarattere p) {
    switch (p) {
        case PesoCarattere::grassetto: return QFont::Bold;
        case PesoCarattere::semi: return QFont::DemiBold;
        case PesoCarattere::medio: return QFont::Medium;
        case PesoCarattere::regolare: break;
    }
    return QFont::Normal;
}

// The style name of the installed face for a weight word, or empty.
QString stileProprio(PesoCarattere p) {
    switch (p) {
        case PesoCarattere::grassetto: return QStringLiteral("Bold");
        case PesoCarattere::semi: return QStringLiteral("SemiBold");
        case PesoCarattere::medio: return QStringLiteral("Medium");
        case PesoCarattere::regolare: break;
    }
    return {};
}

bool facciaInstallata(const QString& stile) {
    if (stile.isEmpty() || !QFontDatabase::hasFamily(QString::fromLatin1(famigliaPropria))) return false;
    return QFontDatabase::styles(QString::fromLatin1(famigliaPropria)).contains(stile);
}

}  // namespace

QFont carattere(const QString& peso, double punti) {
    const SceltaCarattere s = scegliCarattere(peso.toStdString(), punti);
    if (s.proprio && facciaInstallata(stileProprio(s.peso))) {
        QFont f(QString::fromLatin1(famigliaPropria));
        f.setStyleName(stileProprio(s.peso));
        f.setWeight(pesoQt(s.peso));
        f.setPointSizeF(s.punti * pixelInPunti);
        return f;
    }
    QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    f.setWeight(pesoQt(s.peso));
    f.setPointSizeF(s.punti * pixelInPunti);
    return f;
}

QFont carattereDiSistema(double punti, QFont::Weight peso) {
    QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    f.setWeight(peso);
    f.setPointSizeF(punti * pixelInPunti);
    return f;
}

}  // namespace velto

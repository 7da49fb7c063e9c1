#pragma once
// An app's icon as the uninstaller draws it: the decoded image when the cache
// has it, otherwise a rounded placeholder square while the icon is decoded off
// the interface thread (or for good, when the app has none).
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include "interfaccia/Puntini/Tinte.h"
#include "motore/Disinstalla/AppDaTogliere.h"

namespace velto {

// Draws the icon in `quadro`; on a miss asks for it and repaints `vista` when it is ready.
void disegnaIconaApp(QPainter& p, const QRectF& quadro, const AppDaTogliere& app, double lato, const Tinte& t,
                     QWidget* vista);

class IconaAppVista final : public QWidget {
    Q_OBJECT
public:
    IconaAppVista(AppDaTogliere app, double lato, QWidget* genitore = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    AppDaTogliere app_;
    double lato_;
};

}  // namespace velto

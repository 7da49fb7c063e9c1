#pragma once
// A window's picture for the probes, optionally on a larger canvas with a drop
// shadow, so that a picture shows the window as it stands on a desktop.
#include <QImage>

#include <optional>

class QWidget;

namespace velto::Prove {

inline constexpr int margineOmbraPx = 70;
inline constexpr int spostamentoOmbraPx = 14;
inline constexpr int sfocaturaOmbraPx = 46;

// The window's content; with `ombra` it sits 70 px from every edge of a grey
// canvas (dark or light after the window's own palette) over a soft shadow 14 px
// lower. Nothing when the window cannot be pictured.
std::optional<QImage> immagineFinestra(const QWidget* finestra, bool ombra);
// The same canvas around a given picture.
QImage conOmbra(const QImage& immagine, bool scuro);

}  // namespace velto::Prove

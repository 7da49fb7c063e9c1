#pragma once
// A picture of one of the app's windows as it is drawn, at one pixel per
// point and without the desktop's frame or shadow, and its PNG file.
#include <QImage>

#include <optional>
#include <string>

class QWidget;

namespace velto::Prove {

// Qt's own grab of the window's contents; nothing for a missing or hidden
// window, or when no image can be made.
std::optional<QImage> catturaFinestra(const QWidget* finestra);

// Writes the PNG (an existing file is replaced); a failure is dropped silently
// and the caller goes on. The folder is never created here.
void salvaPNG(const QImage& immagine, const std::string& cartella, const std::string& nome);

// Renders a finished view off screen at `scala` pixels per point, at its own
// size (its preferred size when it has none yet), and writes the PNG file.
// The view is laid out and shown off screen first, so it draws as it would in
// a window, then made still for the picture (FotoFerma.h): a view sized by its
// content grows with its lists. Nothing is written when it has no area.
void renderizzaPNG(QWidget* vista, double scala, const std::string& file);
// The same picture without the file, for the tours that compose several views into one.
std::optional<QImage> renderizzaImmagine(QWidget* vista, double scala);

}  // namespace velto::Prove

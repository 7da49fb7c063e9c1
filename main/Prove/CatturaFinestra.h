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
// and the caller goes on.
void scriviFoto(const QImage& immagine, const std::string& cartella, const std::string& nome);

}  // namespace velto::Prove

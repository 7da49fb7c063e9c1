/*
 * Draws the app icon from a computed shape, with no image files behind it. The same drawing feeds
 * both the multi-size window icon and the PNG files of the icon theme, while the scalable file
 * comes from separate SVG text.
 */
#include "interfaccia/Marchio/IconaVelto.h"

#include <QBuffer>
#include <QPainter>
#include <QPen>

#include <string>
#include <system_error>

#include "interfaccia/Puntini/Aspetto.h"
#include "motore/Marchio/FormaIcona.h"
#include "piattaforma/AvvioVelto.h"
#include "piattaforma/FileAtomico.h"

namespace velto {
namespace {

QRectF qRett(const Rettangolo& r) { return {r.x, r.y, r.larghezza, r.altezza}; }

// The error code keeps create_directories() from throwing; it is not read, and the result is that
// of the file write alone.
bool scrivi(const std::filesystem::path& file, std::string_view contenuto) {
    std::error_code errore;
    std::filesystem::create_directories(file.parent_path(), errore);
    return scriviFileAtomico(file, contenuto, std::filesystem::perms(0644));
}

}  // namespace

QImage immagineIconaVelto(int lato) {
    const FormaIcona f = formaIconaVelto(lato);
    QImage immagine(lato, lato, QImage::Format_ARGB32_Premultiplied);
    immagine.fill(Qt::transparent);
    QPainter p(&immagine);
    p.setRenderHint(QPainter::Antialiasing);
    // A stroke is centred on its path, so the plate is inset by half the border. With a border of
    // 2 on a plate from 0 to 64, the path runs from 1 to 63 and the stroke covers 0 to 2. The
    // corner radius shrinks by the same half.
    const double b = f.bordo / 2;
    p.setPen(QPen(qColore(f.linea), f.bordo));
    p.setBrush(qColore(f.fondo));
    p.drawRoundedRect(qRett(f.piastra).adjusted(b, b, -b, -b), f.raggioAngoli - b, f.raggioAngoli - b);
    p.setPen(Qt::NoPen);
    p.setBrush(qColore(f.inchiostro));
    for (const Rettangolo& r : f.punti) p.drawEllipse(qRett(r));
    return immagine;
}

QIcon iconaVelto() {
    QIcon icona;
    for (const int lato : misureIconaVelto) icona.addPixmap(QPixmap::fromImage(immagineIconaVelto(lato)));
    return icona;
}

bool scriviIconeVelto(const std::filesystem::path& cartella) {
    const std::string nome(idDesktopVelto);
    bool tutte = true;
    for (const int lato : misureIconaVelto) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        const std::string misura = std::to_string(lato) + "x" + std::to_string(lato);
        // `tutte` stands last so that an earlier failure does not short-circuit this size: each
        // one is still tried. If the encoding fails, the file for that size is not written.
        tutte = immagineIconaVelto(lato).save(&buffer, "PNG") &&
                scrivi(cartella / misura / "apps" / (nome + ".png"), std::string_view(png.constData(), png.size())) &&
                tutte;
    }
    return scrivi(cartella / "scalable/apps" / (nome + ".svg"), svgIconaVelto()) && tutte;
}

}  // namespace velto

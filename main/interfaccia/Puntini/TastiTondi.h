#pragma once
// The round 36-point buttons: `TastoTondo` (a circle and an icon, highlighted
// under the pointer or while switched on), the appearance toggle
// `TastoAspetto`, the sounds toggle `TastoSuoni` and the quit button
// `TastoEsci` with its five door-and-arrow icons (`IconaEsci`).
#include <QColor>
#include <QKeySequence>
#include <QLabel>
#include <QPointer>

#include <array>
#include <functional>

#include "interfaccia/Puntini/Tasti.h"

namespace velto {

inline constexpr double latoTastoTondo = 36;

class TastoTondo : public TastoConSopra {
    Q_OBJECT
public:
    // `icona` draws the icon centred in the rectangle, for the highlighted or plain state.
    using Icona = std::function<void(QPainter&, const QRectF&, bool evidenziato)>;
    TastoTondo(const QString& aiuto, std::function<QColor()> sopraColore, Icona icona, QWidget* genitore = nullptr);
    void impostaAcceso(bool acceso);
    void impostaAiuto(const QString& aiuto);
    bool evidenziato() const { return sopra() || acceso_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::function<QColor()> sopraColore_;
    Icona icona_;
    bool acceso_ = false;
};

enum class IconaEsci { oggi, cornice, aperta, linea, piena };
inline constexpr std::array<IconaEsci, 5> tutteLeIconeEsci{IconaEsci::oggi, IconaEsci::cornice, IconaEsci::aperta,
                                                           IconaEsci::linea, IconaEsci::piena};
const char* testoIconaEsci(IconaEsci i);

// The door and the arrow on a 16 × 16 grid scaled to the rectangle's width.
void disegnaFormaUscita(QPainter& p, const QRectF& r, IconaEsci icona, const QColor& colore);

class TastoEsci final : public TastoTondo {
    Q_OBJECT
public:
    explicit TastoEsci(IconaEsci icona, bool acceso = false, QWidget* genitore = nullptr);
};

// Light or dark: a half disc in a ring; under the pointer the disc turns solid ink.
class TastoAspetto final : public TastoTondo {
    Q_OBJECT
public:
    explicit TastoAspetto(QWidget* genitore = nullptr);
    // Whether the app is dark now, as the "aspetto" setting makes it.
    static bool scuroOra();

private:
    void aggiornaTesti();
};

// The tray's panel: the brand's four dots, as the tray shows them; a press
// runs the window's action that opens the panel (the one that answers
// `tastiAprePannello`), so the button and the key do one thing. Its tooltip
// and its description for a screen reader name the key; while the keyboard
// is on the button the same words show under it, so a person who reaches it
// with Tab sees the key as one who points at it does.
class TastoPannello final : public TastoTondo {
    Q_OBJECT
public:
    explicit TastoPannello(QWidget* genitore = nullptr);

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void mostraChiave(bool mostra);
    QPointer<QLabel> chiave_;
};
// The window's key for the tray's panel.
QKeySequence tastiAprePannello();

// Sounds on or off ("suoni.spenti"); turning them on plays a click.
class TastoSuoni final : public TastoTondo {
    Q_OBJECT
public:
    explicit TastoSuoni(QWidget* genitore = nullptr);
    ~TastoSuoni() override;
    static bool spenti();

private:
    void aggiornaTesti();
    int osservatore_ = 0;
};

}  // namespace velto

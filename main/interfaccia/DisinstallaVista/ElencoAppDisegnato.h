#pragma once
// The app step's list drawn in one view: the person's own apps in their green
// folding section, then the groups of the other apps, one row per app with
// its dot, icon, name, details and size. Rows are laid out once per change of
// the panel and only the visible ones are drawn, so a list of hundreds of apps
// scrolls and redraws without building a widget per row. The keyboard walks
// the rows that can be pressed with the arrows and presses one with Space.
#include <QWidget>

#include <map>
#include <optional>
#include <vector>

#include "motore/Disinstalla/PannelloDisinstalla.h"

namespace velto {

class ElencoAppDisegnato final : public QWidget {
    Q_OBJECT
public:
    explicit ElencoAppDisegnato(PannelloDisinstalla& pannello, QWidget* genitore = nullptr);
    // Reads the panel again: the list, the ticks, the folding.
    void aggiorna();
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, altezza_}; }

    enum class Tipo { testataTue, app, testataGruppo, vuoto };
    struct Elemento {
        Tipo tipo = Tipo::vuoto;
        QRectF quadro;
        std::optional<AppDaTogliere> app;       // a row
        bool conCasa = false;
        bool inTue = false;
        std::optional<Disinstalla::Gruppo> gruppo;   // a group's header
    };
    const std::vector<Elemento>& elementi() const { return elementi_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    bool event(QEvent* e) override;

private:
    static bool premibile(const Elemento& e);
    static std::string chiave(const Elemento& e);
    void premi(const Elemento& e);
    std::optional<bool> scelto(const Elemento& e) const;
    // Puts the keyboard on the element `indice`: told, ringed and scrolled into view.
    void mettiFuoco(int indice);
    void disponi();
    void mostraAlLettore();
    void disegnaTue(QPainter& p, const Elemento& e);
    void disegnaRiga(QPainter& p, const Elemento& e);
    void disegnaTestataGruppo(QPainter& p, const Elemento& e);
    void segnaTagliato(const Elemento& e, bool tagliato, const QString& intero);

    PannelloDisinstalla& p_;
    std::vector<AppDaTogliere> tue_;
    std::vector<AppDaTogliere> tueMostrate_;
    std::vector<Disinstalla::Gruppo> gruppi_;
    bool tueAperte_ = false;
    std::vector<Elemento> elementi_;
    QRectF quadroTue_;
    int altezza_ = 0;
    int fuoco_ = -1;   // the element the keyboard is on
    std::map<std::string, QString> interiTagliati_;   // the rows drawn cut short, by key: what they say whole
    // Which rows the list last showed ticked, by key: the choice is read live
    // from the panel, already changed when the list hears of it.
    std::map<std::string, bool> sceltiMostrati_;
};

}  // namespace velto

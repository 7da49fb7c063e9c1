#pragma once
// The choices of one section in the report of the general check: the groups
// of recommended space items, the security rows with the firewall's note, the
// apps proposed for rest or closing. Every tap writes the controller's sets of
// choices; the view keeps none of its own and follows the controller.
#include <QWidget>

#include <functional>
#include <string>

#include "motore/Finestra/Sezione.h"

class QVBoxLayout;

namespace velto {

class Controlli;

class ScelteSezione final : public QWidget {
    Q_OBJECT
public:
    ScelteSezione(Sezione sez, Controlli& c, QWidget* genitore = nullptr);
    Sezione sezione() const { return sez_; }

    // The Claude chats panel, when the app has one: whether Claude is open
    // (its state known and running) and how to open the panel. Without them
    // no "Alleggerisci Claude ›" is offered.
    static std::function<bool()> claudeAperto;
    static std::function<void()> apriClaude;

private:
    // What decides which rows exist; the choices alone only repaint the dots.
    std::string forma() const;
    void costruisci();
    void segui();
    void spazio(QVBoxLayout* l);
    void sicurezza(QVBoxLayout* l);
    void prestazioni(QVBoxLayout* l);

    Sezione sez_;
    Controlli& c_;
    QWidget* contenuto_ = nullptr;
    std::string forma_;
};

}  // namespace velto

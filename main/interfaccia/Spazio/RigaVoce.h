#pragma once
// One item of the choice phase, drawn as a single view: the check dot (a grey
// dot for an item kept out), the title, the "password" and open-app labels,
// the age, the size and the details chevron. A list of thousands of items
// costs one view each, not one per piece of text.
#include <QWidget>
#include <functional>
#include <optional>

#include "interfaccia/Puntini/CasellaElenco.h"

namespace velto {

struct DatiRigaVoce {
    QString titolo;
    bool esclusa = false;
    bool scelta = false;
    bool password = false;
    std::optional<QString> appAperta;   // "Mail aperta · la chiudo io"
    std::optional<QString> eta;
    QString byte;
    bool dettagliAperti = false;
};

class RigaVoce final : public QWidget, public CasellaElenco {
    Q_OBJECT
public:
    RigaVoce(DatiRigaVoce dati, std::function<void()> scegli, std::function<void()> dettagli, QWidget* genitore = nullptr);
    void premiScelta() { if (scegli_) scegli_(); }
    void premiDettagli() { if (dettagli_) dettagli_(); }
    const DatiRigaVoce& dati() const { return d_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    QWidget* vistaCasella() override { return this; }
    void premiCasella() override { premiScelta(); }
    bool premibile() const override { return scegli_ && !d_.esclusa; }
    bool prendiDa(QWidget& nuova) override;

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool focusNextPrevChild(bool avanti) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    bool event(QEvent* e) override;

private:
    void mostraElementiAccessibili();

    DatiRigaVoce d_;
    std::function<void()> scegli_, dettagli_;
    bool titoloTagliato_ = false;   // as last drawn
};

}  // namespace velto
